/*
 * Keeps key/value pairs in a hash where a pair hashes and compares by its key alone, so a bare key
 * can find its pair.
 */
#include "framework/core/Dictionary.h"

Assoc::~Assoc() {
  delete pKey;
  delete pValue;
}

int Assoc::compare(Object* probe) {
  if (auto* other = dynamic_cast<Assoc*>(probe)) return pKey->compare(other->pKey);
  return pKey->compare(probe);
}

unsigned int Assoc::hash() { return pKey->hash(); }

Container* Dictionary::newContainer() { return new Dictionary; }

void Dictionary::insertAssoc(Object* key, Object* value) {
  if (!key || findLike(key)) return;
  auto* pair = new Assoc(key, value);
  if (pair) insert(pair);
}

Object* Dictionary::lookupAssoc(Object* key) {
  auto* pair = static_cast<Assoc*>(findLike(key));
  return pair ? pair->pValue : nullptr;
}

void Dictionary::deleteAssoc(Object* key) {
  auto* pair = static_cast<Assoc*>(findLike(key));
  if (!pair) return;
  // Taken out first, since deleting the pair also deletes its key.
  remove(pair);
  delete pair;
}

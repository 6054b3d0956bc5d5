#pragma once

#include "framework/core/Hash.h"

// A key/value pair that owns both: deleting it deletes its key and value.
class KVO_API Assoc : public Object {
 public:
  Assoc(Object* key, Object* value) : pKey(key), pValue(value) {}
  Assoc(const Assoc&) = delete;
  Assoc& operator=(const Assoc&) = delete;
  ~Assoc() override;

  int compare(Object* probe) override;
  unsigned int hash() override;

  Object* pKey;
  Object* pValue;
};

// A Hash of Assoc pairs found by their key.
class KVO_API Dictionary : public Hash {
 public:
  explicit Dictionary(int autoDelete = 1) : Hash(autoDelete) {}
  Dictionary(const Dictionary& other) = default;
  Dictionary& operator=(const Dictionary& other) = default;
  ~Dictionary() override = default;

  Container* newContainer() override;

  // Nothing changes when the key is present already: the caller keeps the
  // key and value it passed.
  void insertAssoc(Object* key, Object* value);
  Object* lookupAssoc(Object* key);
  void deleteAssoc(Object* key);
};

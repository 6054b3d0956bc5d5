/*
 * Reads, writes, compares and copies rows of fields, testing each field's run-time type before
 * using it. A setter clamps the position, separates the row from any other holder of the body
 * through replicate, then overwrites a field of the right type or hands a new one to placeAt.
 * Blankness, ordering and hashing read field 0 through getString, so a number there counts as
 * empty text.
 */
#include "framework/core/Record.h"

#include <cstring>

namespace {

String* asString(Object* field) { return field && field->isA(ctString) ? static_cast<String*>(field) : nullptr; }

Long* asLong(Object* field) { return field && field->isA(ctLong) ? static_cast<Long*>(field) : nullptr; }

}  // namespace

// Puts a fresh field in place of whatever stood at n, which goes; a field
// the record could not take goes instead.
void Record::placeAt(Object* fresh, int n) {
  if (!fresh) return;
  Object* old = pObjectAt(n);
  insertAt(fresh, n);
  // Reading the slot back shows whether the insert took. The old field is deleted only once the
  // slot holds the new one, so the slot is not left pointing at a deleted object.
  if (pObjectAt(n) != fresh) {
    delete fresh;
    return;
  }
  delete old;
}

String Record::getString(int n) {
  String* text = asString(pObjectAt(n));
  return text ? *text : String();
}

long Record::getLong(int n) {
  Long* number = asLong(pObjectAt(n));
  return number ? number->value : 0;
}

void Record::setString(const String& text, int n) {
  if (n < 0) return;
  if (n > kLastPosition) n = kLastPosition;
  // Has to come before the lookup: replicate may swap the body, and a field pointer taken earlier
  // would belong to the other holders too.
  replicate();
  if (String* field = asString(pObjectAt(n))) {
    *field = text;
    return;
  }
  placeAt(new String(text), n);
}

void Record::setLong(long value, int n) {
  if (n < 0) return;
  if (n > kLastPosition) n = kLastPosition;
  replicate();
  if (Long* field = asLong(pObjectAt(n))) {
    field->value = static_cast<std::int32_t>(value);
    return;
  }
  placeAt(new Long(value), n);
}

int Record::isBlank() { return getString(0).length() == 0 ? 1 : 0; }

int Record::compare(Object* other) {
  if (!other || !other->isA(ctRecord)) return -1;
  String mine = getString(0);
  String theirs = static_cast<Record*>(other)->getString(0);
  return mine.compare(&theirs);
}

unsigned int Record::hash() { return getString(0).hash(); }

int Record::isA(ClassType t) { return t == ctRecord ? 1 : 0; }

Container* Record::newContainer() { return new Record; }

int Record::changed(Record* other) {
  const int blank = isBlank();
  if (!other) return blank ? 0 : 1;
  if (blank != other->isBlank()) return 1;
  // Two blank records count as unchanged, whatever their other fields hold.
  if (blank) return 0;
  const int n = used();
  for (int i = 0; i < n; ++i) {
    Object* mine = pObjectAt(i);
    Object* theirs = other->pObjectAt(i);
    if (!mine && !theirs) continue;
    if (!mine || !theirs) return 1;
    if (Long* number = asLong(mine)) {
      Long* otherNumber = asLong(theirs);
      if (!otherNumber || otherNumber->value != number->value) return 1;
      continue;
    }
    if (String* text = asString(mine)) {
      // compare gives -1 for a field that is not a String, so a text replaced by a number counts
      // as a change.
      if (text->compare(theirs) != 0) return 1;
    }
  }
  return 0;
}

// A shared body is replaced by one whose field objects are this record's
// own: texts share their bodies, numbers are copied.
void Record::replicate() {
  if (!pRep || pRep->refCount <= 1) return;
  ArrayRep* old = body();
  auto* fresh = new ArrayRep;
  if (!fresh) return;
  if (old->used > 0) {
    fresh->grow(old->used);
    if (fresh->capacity < old->used) {
      delete fresh;
      return;
    }
    for (int i = 0; i < old->used; ++i) {
      Object* field = old->slots[i];
      Object* copy = nullptr;
      if (String* text = asString(field))
        copy = new String(*text);
      else if (Long* number = asLong(field))
        copy = new Long(number->value);
      if (copy) fresh->storeAt(copy, i);
    }
    // Set outright because empty slots are skipped above; trailing empty fields still count.
    fresh->used = old->used;
  }
  // The count was above 1, so another holder remains and the old body is not deleted here.
  --old->refCount;
  pRep = fresh;
}

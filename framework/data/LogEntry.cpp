/*
 * Finds a field's type by walking the list from its start; a position beyond the end counts as
 * text.
 */
#include "framework/data/LogEntry.h"

#include "framework/core/Iter.h"
#include "framework/core/Long.h"

int LogEntry::fieldType(int n) {
  IterList iter;
  iter.pContainer = &fieldTypes;
  iter.init(1);
  int i = 0;
  while (Object* type = iter.getpObjectPostIterate(1)) {
    if (i++ == n) return static_cast<int>(static_cast<Long*>(type)->value);
  }
  return typeText;
}

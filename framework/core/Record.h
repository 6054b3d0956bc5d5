#pragma once

#include "framework/core/Array.h"
#include "framework/core/Long.h"
#include "framework/core/String.h"

// One row of data: field n at position n, each a String, a Long or empty.
// Field 0 is the key: it decides blankness, ordering and hashing. A copy
// shares the fields until either record changes; the record that changes
// then gets field objects of its own (sharing the text bodies).
class KVO_API Record : public Array {
 public:
  Record() = default;
  Record(const Record& other) = default;
  Record& operator=(const Record& other) = default;
  ~Record() override = default;

  // A copy of the text at n; empty when the field is empty, missing or a number.
  String getString(int n);
  // The number at n; 0 when the field is empty, missing or a text.
  long getLong(int n);
  void setString(const String& text, int n);
  void setLong(long value, int n);
  // 1 when field 0 is empty, missing or a number.
  int isBlank();
  // 1 when this record differs from other (null: when this one is not blank).
  int changed(Record* other);

  int compare(Object* other) override;
  unsigned int hash() override;
  int isA(ClassType t) override;
  void replicate() override;
  Container* newContainer() override;

 private:
  void placeAt(Object* fresh, int n);
};

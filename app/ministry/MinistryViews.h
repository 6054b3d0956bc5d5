#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "framework/core/List.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

// Small steps the Ministry's engines share to build their views over the
// tables the frame names and to carry the received files' values into
// records.
namespace ministryviews {

// Fields of the DOCTOR views of the remittance run.
struct DoctorField {
  static constexpr int kKey = 0;
  static constexpr int kSurname = 1;
  static constexpr int kFirstName = 2;
  static constexpr int kProvider = 4;
  static constexpr int kGroup = 5;
};

void addLink(List& links, int field, long flags, int column, int table, int extra = 0);
// The view over the tables (by id), walking `index`: the tables of the data
// directory `folder` (ending with a backslash), or the frame's when empty.
void openView(Vue& view, List& links, std::initializer_list<int> tableIds, int index, const String& folder = String());
// The number of columns of a catalogue table.
int columnCount(int tableId);
String text(const std::string& s);
// A YYYYMMDD number as a framework day number; the blank date for 0.
long dayOf(std::int64_t yyyymmdd);

}  // namespace ministryviews

#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "framework/core/List.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

// Small steps the engines and windows share to build their views over the
// tables the frame names and to carry received files' values into records.
namespace tableviews {

void addLink(List& links, int field, long flags, int column, int table, int extra = 0);
// The view over the tables (by id), walking `index`: the tables of the data
// directory `folder` (ending with a backslash), or the frame's when empty.
void openView(Vue& view, List& links, std::initializer_list<int> tableIds, int index, const String& folder = String());
// The number of columns of a catalogue table.
int columnCount(int tableId);
String text(const std::string& s);
// A YYYYMMDD number as a framework day number; the blank date for 0.
long dayOf(std::int64_t yyyymmdd);

}  // namespace tableviews

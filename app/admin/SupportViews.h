#pragma once

#include <initializer_list>
#include <utility>

#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

// The repairs' temporary views: each column linked to the record field of
// its own number, so that a row's field n is the table's column n.
namespace supportviews {

// A column and its link flags (Link::linkCharacter and the others).
using Column = std::pair<int, long>;

// Opens the view over the table in the order of the tag; the node column,
// when given (>= 0), limits the walk to the rows that setNode names.
void openTable(Vue& view, int tableId, std::initializer_list<Column> columns, int index, int nodeColumn = -1);
// Only the rows whose node column holds the value are walked.
void setNode(Vue& view, int nodeColumn, const String& value);
// The row after the row; blank when there is none.
Record next(Vue& view, Record& row);
// Deletes the row and answers the row after it; blank when it was the
// last.
Record removeAndNext(Vue& view, Record& row);
// Deletes the view's rows from the first; stops at a row that stays.
void removeAll(Vue& view);
// The row of the exact key (the view's order must be its tag 0); blank
// when no row has it.
Record find(Vue& view, const String& key);
// Writes the row; 1 when the data layer took it. A row with a blank key is
// numbered, and key tells the key it was written under.
int write(Vue& view, Record& row);
int write(Vue& view, Record& row, String& key);
// Adds the row under the given key; 1 when the data layer took it.
int add(Vue& view, Record& row, const String& key);
// The text trimmed on both sides.
String trimmed(const String& text);

}  // namespace supportviews

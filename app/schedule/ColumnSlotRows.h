#pragma once

#include <vector>

#include "app/schedule/rules/ColumnRows.h"
#include "framework/core/Date.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

// What the weekly and multi-doctor views share over the tables: their rows
// as display records (field 0 the display key, 3 shown, 4 the time, then a
// key field and a text field per column), the blocked days, and the answer
// to a double click on a slot.
namespace columnslots {

struct Layout {
  int firstKey;
  int firstText;
  int columns;
};

std::vector<Record> rowRecords(const kvo::schedule::ColumnRows& rows, const Layout& layout);
void openDisplayView(Vue& display, const Layout& layout);

// The blocked days of DOCTBLOC: the record of a row (key 0, provider 1,
// date 2 as a day, text 4) and a view over them in the (doctor, date)
// order.
namespace block {
constexpr int kKey = 0;
constexpr int kDoctor = 1;
constexpr int kDate = 2;
constexpr int kText = 4;
}  // namespace block
void addBlockLinks(List& links);
void openBlockView(Vue& view);
// The block row of the doctor's day; blank when the day is not blocked.
Record blockRow(Vue& view, const String& provider, const Date& day);

// A double click on a slot: with an appointment there, add another or view
// it; without, add one at the slot's time.
void openFromSlot(const String& key, const String& time);
// The rows with the program's filler outside the office hours and its
// name of an appointment without a patient.
kvo::schedule::ColumnRows makeColumnRows();

}  // namespace columnslots

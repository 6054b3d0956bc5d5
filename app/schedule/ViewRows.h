#pragma once

#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

// The small steps the schedule's windows take over the rows of their views.
namespace viewrows {

// The text without its trailing blanks.
String trimmed(const String& s);
// The row step rows on from row in the view (-1 back); blank past either end.
Record nextRow(Vue& view, Record& row, int step = 1);

}  // namespace viewrows

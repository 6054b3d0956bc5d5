#pragma once

#include "framework/core/List.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

// The views over the requested tests (LABREQTE, record field = column + 2).
namespace labviews {

// Node groups of the test rows: all of a requisition's rows, and its grid
// rows (box "00").
constexpr int kNodeRequisition = 0;
constexpr int kNodeGrid = 1;

// The links of a test row, with both node groups.
void addTestRowLinks(List& links);
// The view over the test rows of the data directory `folder` (ending with
// a backslash; the frame's tables when empty), walking all of one
// requisition's rows in box and grid order.
void openTestRows(Vue& view, const String& folder = String());
// Puts the view on the requisition's rows; answers the first (blank when
// there is none).
Record firstTestOf(Vue& view, const String& requisitionKey);

}  // namespace labviews

/*
 * Two small forms that each edit the code and description of one table row. They share the helpers
 * for the boxes and labels, and differ in table, code width, lookups and whether a code must be
 * unique. Each form describes itself through its overrides: the table, the index, the boxes on
 * screen and the links between record fields and columns.
 */
#include "app/schedule/ScheduleCodeWindows.h"

#include "app/documents/DocumentFind.h"
#include "app/reference/CodeTableForm.h"
#include "app/schedule/ScheduleTexts.h"
#include "framework/core/Long.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"

using namespace codeform;

namespace {

constexpr int kCodeBox = 20;
constexpr int kDescriptionBox = 21;
constexpr int kReasonPanel = 2;
constexpr int kGroupPanel = 12;
constexpr int kGroupButton = 4;

// The two lookup arguments are not alike: codeLookUp is a bare number that is wrapped by lookUp
// here, while descriptionLookUp is used as ready flags. A caller therefore passes lookUp(0x16) for
// a description with a lookup and 0 for one without.
void codeAndDescription(Array& fields, int codeWidth, unsigned codeLookUp, unsigned long descriptionLookUp) {
  group(fields, kCodeBox, 4, 4, 314, 25);
  edit(fields, kCodeBox, 1, 60, 3, codeWidth, 19, kUpper, lookUp(codeLookUp) | kFocus);
  group(fields, kDescriptionBox, 4, 32, 314, 25);
  edit(fields, kDescriptionBox, 2, 60, 3, 250, 19, kScroll, descriptionLookUp);
}

// Each label sits 6 below the top of its box (4 and 10, 32 and 38), so moving a box in
// codeAndDescription means moving its label here too.
void paintCodeLabels(Window* form, Event& e) { paintLabels(form, e, {{"Code", 8, 10}, {"Description", 8, 38}}); }

}  // namespace

// ---- ReapptCodeWindow ----------------------------------------------------

ReapptCodeWindow::ReapptCodeWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 328, 155), scheduletext::kReapptTitle, kReasonPanel, 0, initial, hidden) {
  // Called from this constructor's body, where virtual calls reach this class's overrides; from
  // the base constructor they would not.
  initDocument(1);
}

// Add goes to the window's opener, which finds this window open: the shown
// row is saved and a blank one shown.
void ReapptCodeWindow::add(Event&) { findDocument(kTypeId, 1); }

void ReapptCodeWindow::paintHeader(Event& e) { paintCodeLabels(dialog, e); }

long ReapptCodeWindow::buttonSet() { return kButtons; }

void ReapptCodeWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kReappt))); }

void ReapptCodeWindow::indexNumber(int& index) { index = tag::reappt::kCode; }

void ReapptCodeWindow::makeFields(Array& fields) { codeAndDescription(fields, 48, 0x16, lookUp(0x16)); }

void ReapptCodeWindow::makeLinks(List& links) {
  // The column numbers serve as the record's field numbers as well, so each link names the same
  // constant twice.
  link(links, col::reappt::kKey, kKeyLink, col::reappt::kKey);
  link(links, col::reappt::kCode, kRequired, col::reappt::kCode);
  link(links, col::reappt::kDescriptio, kRequired, col::reappt::kDescriptio);
}

// ---- ScheduleGroupWindow -------------------------------------------------

ScheduleGroupWindow::ScheduleGroupWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 328, 155), scheduletext::kScheduleGroupTitle, kGroupPanel, kGroupButton, initial,
                   hidden) {
  initDocument(1);
}

void ScheduleGroupWindow::add(Event&) { findDocument(kTypeId, 1); }

void ScheduleGroupWindow::paintHeader(Event& e) { paintCodeLabels(dialog, e); }

long ScheduleGroupWindow::buttonSet() { return kButtonsWithoutPanel; }

void ScheduleGroupWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kSchedgrp))); }

void ScheduleGroupWindow::indexNumber(int& index) { index = tag::schedgrp::kCode; }

void ScheduleGroupWindow::makeFields(Array& fields) { codeAndDescription(fields, 90, 0x11, 0); }

void ScheduleGroupWindow::makeLinks(List& links) {
  link(links, col::schedgrp::kKey, kKeyLink, col::schedgrp::kKey);
  // Unlike a reason code, a group code must be unique as well as filled in. uniqueIndexes names
  // the index on the code that goes with this flag.
  link(links, col::schedgrp::kCode, kUniqueRequired, col::schedgrp::kCode);
  link(links, col::schedgrp::kDescriptio, kRequired, col::schedgrp::kDescriptio);
}

void ScheduleGroupWindow::uniqueIndexes(List& indexes) { indexes.insert(new Long(tag::schedgrp::kCode)); }

/*
 * Edits the stored default texts of one location. The constructor takes the location key from the
 * opening record, and the node, lookup and new-record handlers all write that same key, which
 * keeps browsing, searching and adding within the location. The table is read through its location
 * index.
 */
#include "app/reference/DefaultWindow.h"

#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentFrame.h"
#include "app/reference/CodeTableForm.h"
#include "app/reference/ReferenceTexts.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

using namespace codeform;
namespace c = col::defaults;

namespace {
constexpr unsigned kDefaultsLookUp = 0x40;
}  // namespace

DefaultWindow::DefaultWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 420, 343), texts::kDefaultTitle, 16, 0, initial, hidden),
      locationKey(initial.getString(c::kLocation)) {
  // Runs after locationKey has its value, so an override reached from here can already use the
  // key.
  initDocument(1);
}

void DefaultWindow::nodeRecord(Record& node, int& fragment) {
  node.setString(locationKey, c::kLocation);
  fragment = 0;
}

// The whole code must match, here 0x40000000; for any other lookup the node stays as it came.
void DefaultWindow::lookUpNode(long lookUpCode, Record& node) {
  if (static_cast<unsigned long>(lookUpCode) == lookUp(kDefaultsLookUp)) node.setString(locationKey, c::kLocation);
}

// The opener asks for the supervisor's password again, then finds this
// window open: a blank record of the same location after the shown one was
// saved.
void DefaultWindow::add(Event&) {
  if (DocumentFrame::get().requireSupervisor()) findDocument(kTypeId, 1);
}

// Without the key a new text would not belong to the location that the window walks.
void DefaultWindow::initRecord(Event&) {
  Record rec = dialog->getRecord();
  rec.setString(locationKey, c::kLocation);
  dialog->setRecord(rec, 0, 1, 0, 0);
}

void DefaultWindow::paintHeader(Event& e) { paintLabels(dialog, e, {{"Description", 8, 10}}); }

Rect DefaultWindow::gridInsets() { return Rect(-4, 32, 6, 34); }

long DefaultWindow::buttonSet() { return kButtonsWithoutPanel; }

void DefaultWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kDefault))); }

void DefaultWindow::indexNumber(int& index) { index = tag::defaults::kLocation; }

void DefaultWindow::makeFields(Array& fields) {
  group(fields, 20, 4, 4, 406, 25);
  edit(fields, 20, c::kDesc, 63, 3, 230, 19, kUpper, lookUp(kDefaultsLookUp) | kFocus);
  CallBack none;
  Attr text(nullptr, Rect(0, 0, 0, 0), String());
  // The note gets an empty rectangle and no box; it is tied to the gridTable member of
  // DataDocument.
  fields.insert(new Field(text, none, Field::kindTextAlt, c::kText, ctNote, 0, 0, this,
                          static_cast<Window* Object::*>(&DataDocument::gridTable)));
}

void DefaultWindow::makeLinks(List& links) {
  link(links, c::kKey, kKeyLink, c::kKey);
  // The node link is on the location, the same field that nodeRecord fills.
  link(links, c::kLocation, kNode, c::kLocation);
  link(links, c::kDesc, kChar, c::kDesc);
  link(links, c::kText, kChar, c::kText);
}

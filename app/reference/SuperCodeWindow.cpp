/*
 * Edits one SUPERCOD row on a form and, in a buffered grid below it, the SERVICE rows that carry
 * its key as their owner. Showing a super code points the grid at that key, and grid edits stay in
 * the buffer until writeRecord stamps the saved key on each item and commits them. Two lookup
 * views, opened by the constructor, serve the checks made when a fee code or diagnostic code cell
 * is left. A passed fee code check also copies the fee's requirement and rule flags into the item
 * row.
 */
#include "app/reference/SuperCodeWindow.h"

#include <windows.h>

#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/RecordGrid.h"
#include "app/reference/CodeTableForm.h"
#include "app/reference/DiagCodeCell.h"
#include "app/reference/ServiceItemLayout.h"
#include "framework/core/CallBack.h"
#include "framework/core/VueCode.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Edit.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

using namespace codeform;

namespace {

namespace ir = itemrec;
namespace fc = col::feecode;

constexpr int kTitle = 913;
constexpr int kReferencePanel = 2;
constexpr int kNoPanelItem = -1;
constexpr int kCodeBox = 20;
constexpr int kDescriptionBox = 21;
// Holds in its top byte the 0x67 that makeGridFields passes to lookUp for the fee code cell, so
// the two must change together.
constexpr long kFeeCodePick = 0x67000000L;
// The owner key of no super code: a new super code's grid is empty.
constexpr const char* kNoOwner = "9999999999";
constexpr const char* kOneUnit = "1";
constexpr const char* kNoPercent = "0";
// A typed fee code is padded to this width before the seek on the code index.
constexpr int kFeeCodeWidth = 4;
// The fee-code view's record fields of the four requirement flags and the
// rule flag.
constexpr int kFeeNeedFlags = 6;
constexpr int kFeeRuleFlag = 18;

constexpr unsigned long kTextCell = Field::kindTextAlt;

using Member = Window* SuperCodeWindow::*;
// The field builders take members of Object, so a member of this class is cast down to that base.
// The result may only be applied to a SuperCodeWindow, which is why each use passes this beside
// it.
Window* Object::* member(Member m) { return static_cast<Window* Object::*>(m); }

}  // namespace

SuperCodeWindow::SuperCodeWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 250, 211), kTitle, kReferencePanel, kNoPanelItem, initial, hidden) {
  // Grid edits must be held back until the super code is saved; writeRecord and compareRecord both
  // work on this buffer.
  gridVue.body()->isBuffered = 1;
  // Called from here and not left to the base constructor, because virtual calls reach this
  // class's overrides only once the base part is complete.
  initDocument(1);
  // The cell pointers are filled in through the handles given in makeGridFields, so callbacks can
  // be attached only after initDocument, and only to cells that exist.
  if (diagCell) diagCell->insertCallBack(CallBack(&SuperCodeWindow::onDiagKillFocus, this, evOkKillFocus));
  if (feeCell) feeCell->insertCallBack(CallBack(&SuperCodeWindow::onFeeKillFocus, this, evOkKillFocus));
  openDiagCodeView();
  openFeeCodeView();
}

SuperCodeWindow::~SuperCodeWindow() = default;

void SuperCodeWindow::openDiagCodeView() {
  List links(1);
  link(links, 0, kChar, col::diagcode::kKey);
  link(links, 1, kChar, col::diagcode::kCode);
  diagCodeVue.setLinks(links);
  List paths(1);
  paths.insert(new String(tablePath(tbl::kDiagcode)));
  diagCodeVue.setDataBases(paths);
  diagCodeVue.body()->indexNumber = tag::diagcode::kCode;
}

void SuperCodeWindow::openFeeCodeView() {
  List links(1);
  link(links, 0, kChar, fc::kKey);
  link(links, 1, kChar, fc::kCode);
  link(links, 3, kNumeric, fc::kFeetype);
  link(links, 4, kChar, fc::kBaseassist);
  link(links, 5, kChar, fc::kBaseanesth);
  // Takes four neighbouring columns from kNeedrefer on into record fields 6 to 9, so it relies on
  // the schema keeping those columns together.
  for (int n = 0; n < 4; ++n) link(links, kFeeNeedFlags + n, kLogical, fc::kNeedrefer + n);
  link(links, kFeeRuleFlag, kLogical, fc::kRulecheck);
  feeCodeVue.setLinks(links);
  List paths(1);
  paths.insert(new String(tablePath(tbl::kFeecode)));
  feeCodeVue.setDataBases(paths);
  feeCodeVue.body()->indexNumber = tag::feecode::kCode;
}

// Starts the grid on the owner key of no super code, so it shows no items until afterShowRecord
// sets a real key.
void SuperCodeWindow::gridNodeRecord(Record& node, int& fragment) {
  fragment = 0;
  node.setString(String(kNoOwner), ir::kClaimKey);
}

void SuperCodeWindow::acceptLookUp(long lookUpCode, Record&) {
  // A fee code picked from the list goes through the same check as a typed one, so its flags reach
  // the row too.
  if (lookUpCode == kFeeCodePick) checkFeeCode();
}

void SuperCodeWindow::add(Event&) { findDocument(kTypeId, 1); }

void SuperCodeWindow::find(Event& e) {
  if (codeEdit) codeEdit->setFocus();
  DataDocument::find(e);
}

// Answers through handled whether the items were edited; the super code's own fields are not
// looked at here.
void SuperCodeWindow::compareRecord(Event& e) { e.handled = gridVue.body()->isBufferChanged ? 1 : 0; }

void SuperCodeWindow::setItemNode(const String& key) {
  Record node;
  node.setString(key, ir::kClaimKey);
  gridVue.body()->nodeFragment = 0;
  gridVue.setNodeRecord(node);
}

void SuperCodeWindow::afterShowRecord(Event& e) {
  e.handled = 0;
  Record shown = getRecord();
  const String key = shown.getString(col::supercod::kKey);
  // A new super code has an empty key and gets kNoOwner instead, so its grid starts empty.
  setItemNode(key.length() ? key : String(kNoOwner));
  if (gridTable) gridTable->refresh();
}

void SuperCodeWindow::writeRecord(Event& e) {
  e.handled = 1;
  // With no edited items there is nothing to store, and the event still counts as handled.
  if (!gridVue.body()->isBufferChanged) return;
  Record written = getRecord();
  const String key = written.getString(col::supercod::kKey);
  for (Record item = gridVue.goBeg(); !item.isBlank();) {
    // Items entered for a new super code were buffered before it had a key, so every row is
    // stamped with the saved one.
    item.setString(key, ir::kClaimKey);
    String noKey;
    gridVue.write(item, noKey);
    int one = 1;
    item = gridVue.goOffSet(item, one, 0);
    // The offset is passed by reference and reports the distance moved. Anything but 1 means there
    // was no next row, and without this test the last item could be written again and again.
    if (one != 1) break;
  }
  // The commit comes before the node is set and the rows are loaded again, so the grid then shows
  // the stored items under the saved key.
  gridVue.commitBuffered();
  setItemNode(key);
  gridVue.bufferedLoadRecords(1);
  if (gridTable) gridTable->refresh();
}

// Puts defaults in the current grid row: the suffix and diagnostic code of the frame's doctor, one
// unit and zero percent. The row is read first, so its other fields keep their values.
void SuperCodeWindow::gridSetRecord(Event& e) {
  e.handled = 0;
  if (!gridTable) return;
  Record doctor = DocumentFrame::get().doctorRecord();
  Record row = gridTable->getRecord();
  row.setString(doctor.getString(logondoctor::kSuffix), ir::kSuffix);
  row.setString(doctor.getString(logondoctor::kDiagCode), ir::kDiagCode);
  row.setString(String(kOneUnit), ir::kUnits);
  row.setString(String(kNoPercent), ir::kPercent);
  gridTable->setRecord(row, 0, 1, 0, 0);
}

int SuperCodeWindow::checkFeeCode() {
  if (!feeCell || !gridTable) return 1;
  String code = feeCell->getWindowText();
  if (!code.length()) return 1;
  code.pad(kFeeCodeWidth);
  int found = 0;
  Record fee = feeCodeVue.seek(code, found);
  Record row = gridTable->getRecord();
  // An unknown code is cleared from the cell and reported against the fee code field, and the
  // answer 0 marks the kill-focus event as handled.
  if (!found) {
    feeCell->setWindowText("");
    gridTable->doSaveRecordReport(row, vcRelated, ir::kFeeCode);
    return 0;
  }
  // Needs both sets of four flags in the same order: for n = 2, fee field 8 goes to kNeedRefer +
  // 2.
  for (int n = 0; n < 4; ++n) row.setLong(fee.getLong(kFeeNeedFlags + n), ir::kNeedRefer + n);
  row.setLong(fee.getLong(kFeeRuleFlag), ir::kRuleFlag);
  gridTable->setRecord(row, 0, 0, 0, 0);
  return 1;
}

int SuperCodeWindow::checkDiagCode() {
  return checkDiagCodeCell(diagCell, diagCodeVue, gridTable, ir::kDiagCode);
}

void SuperCodeWindow::onFeeKillFocus(Event& e) { e.handled = checkFeeCode() ? 0 : 1; }
void SuperCodeWindow::onDiagKillFocus(Event& e) { e.handled = checkDiagCode() ? 0 : 1; }

void SuperCodeWindow::paintHeader(Event& e) { paintLabels(dialog, e, {{"Code", 8, 10}, {"Description", 8, 38}}); }

Rect SuperCodeWindow::gridInsets() { return Rect(-4, 60, 6, 63); }

long SuperCodeWindow::buttonSet() { return kButtons; }

// Names the SERVICE rows found by owner key as dependents and asks for a cascade, so the items go
// with their super code.
void SuperCodeWindow::dependentCheck(String& table, int& index, int& messageId, int& cascade) {
  table = tablePath(tbl::kService);
  index = tag::service::kClaimkey;
  messageId = 0;
  cascade = 1;
}

void SuperCodeWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kSupercod))); }

void SuperCodeWindow::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = col::supercod::kEditdate;
  timeField = col::supercod::kEdittime;
}

void SuperCodeWindow::indexNumber(int& index) { index = tag::supercod::kCode; }

void SuperCodeWindow::makeFields(Array& fields) {
  group(fields, kCodeBox, 4, 4, 236, 25);
  edit(fields, kCodeBox, col::supercod::kCode, 62, 3, 60, 19, kUpper, lookUp(0x54) | kFocus, this,
       member(&SuperCodeWindow::codeEdit));
  group(fields, kDescriptionBox, 4, 32, 236, 25);
  edit(fields, kDescriptionBox, col::supercod::kDesc, 62, 3, 170, 19, kScroll, lookUp(0x54));
  addRecordGrid(fields, this, Rect(0, 0, 0, 0), Table::kFramed | Table::kTopTitles | Table::kEditMode, 0x00040001);
}

void SuperCodeWindow::makeLinks(List& links) {
  link(links, col::supercod::kKey, kKeyLink, col::supercod::kKey);
  link(links, col::supercod::kCode, kRequired, col::supercod::kCode);
  link(links, col::supercod::kDesc, kRequired, col::supercod::kDesc);
  link(links, col::supercod::kEditdate, kDate, col::supercod::kEditdate);
  link(links, col::supercod::kEdittime, kNumeric, col::supercod::kEdittime);
}

void SuperCodeWindow::gridTableList(List& tables) { tables.insert(new String(tablePath(tbl::kService))); }

void SuperCodeWindow::gridIndexNumber(int& index) { index = tag::service::kClaimkey; }

void SuperCodeWindow::makeGridFields(Array& columns) {
  CallBack none;
  const struct {
    int title;
    int width;
    int field;
    unsigned long editStyle;
    unsigned long fieldStyle;
    Member handle;
  } cells[] = {
      {2064, 42, ir::kFeeCode, kUpper | Edit::kReplaceOnFirstKey, lookUp(0x67) | kTextCell, &SuperCodeWindow::feeCell},
      {2065, 20, ir::kSuffix, Edit::kAbcp | kUpper | Edit::kReplaceOnFirstKey, kTextCell, &SuperCodeWindow::suffixCell},
      {2066, 47, ir::kDiagCode, kUpper | Edit::kReplaceOnFirstKey, lookUp(0x68) | kTextCell, &SuperCodeWindow::diagCell},
      {2067, 28, ir::kUnits, Edit::kNumber | Edit::kReplaceOnFirstKey | kScroll, kTextCell, &SuperCodeWindow::unitsCell},
      {2101, 28, ir::kPercent, Edit::kNumber | Edit::kReplaceOnFirstKey | kScroll, kTextCell,
       &SuperCodeWindow::percentCell},
  };
  // The leading column is the delete marker; it has no title and is tied to no cell member.
  Attr marker(nullptr, Rect(0, 0, 25, 0), String(), 0, 0);
  columns.insert(new Field(marker, none, static_cast<long>(Table::kKindDelete), 0, ClassType(0), 0, 0));
  for (const auto& c : cells) {
    Attr attr(nullptr, Rect(0, 0, c.width, 0), String(c.title, 1), 0, static_cast<long>(c.editStyle));
    columns.insert(new Field(attr, none, static_cast<long>(c.fieldStyle), c.field, ctEdit, 0, 0, this, member(c.handle)));
  }
}

void SuperCodeWindow::makeGridLinks(List& links) {
  link(links, ir::kItemKey, kKeyLink, col::service::kItemkey);
  // The owner key is the node link: setItemNode selects the grid's rows by it and writeRecord
  // fills it in.
  link(links, ir::kClaimKey, kNode, col::service::kClaimkey);
  link(links, ir::kFeeCode, kRequired, col::service::kFeecode);
  link(links, ir::kSuffix, kChar, col::service::kSuffix);
  link(links, ir::kDiagCode, kChar, col::service::kDiagcode);
  link(links, ir::kUnits, kChar, col::service::kUnits);
  link(links, ir::kPercent, kChar, col::service::kPercent);
  // These flags have no grid column. checkFeeCode puts them in the row, and these links carry them
  // to SERVICE.
  link(links, ir::kNeedRefer, kLogical, col::service::kNeedrefer);
  link(links, ir::kNeedHosp, kLogical, col::service::kNeedhosp);
  link(links, ir::kNeedAdmit, kLogical, col::service::kNeedadmit);
  link(links, ir::kNeedDiag, kLogical, col::service::kNeeddiag);
  link(links, ir::kRuleFlag, kLogical, col::service::kRuleflag);
}

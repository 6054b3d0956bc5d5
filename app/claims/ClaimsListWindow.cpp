/*
 * Shows the logged-on doctor's claims of one status and payer in a grid, and moves whole sets of
 * claims to another status. A change of state, payer, insurer or doctor runs reselect, which puts
 * index, fragment and node on gridVue through gridNodeRecord, moves the grid to its first row and
 * starts a new idle count. The count and the Batch run both walk gridVue, so the count is stopped
 * before a batch. Archiving and correcting build views of their own. The loops that change claims
 * stop at a blank record or at the first failed write, and answer how many claims were written.
 */
#include "app/claims/ClaimsListWindow.h"

#include <windows.h>

#include <string>

#include "app/claims/ClaimDoc.h"
#include "app/claims/ClaimLayout.h"
#include "app/claims/ClaimsListText.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FrameMessage.h"
#include "app/documents/GridColumns.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/RecordGrid.h"
#include "app/reference/InsurerChoice.h"
#include "framework/core/Date.h"
#include "framework/core/Long.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

namespace {

namespace cc = col::claim;
namespace r = claimrec;

constexpr int kSideBarPanel = 1;
constexpr int kPayerGroup = 20;
constexpr int kCountGroup = 21;
constexpr int kInsurerGroup = 22;
// Both insurer edits carry this code in their style, and acceptLookUp compares the returned
// look-up code with it, so the two uses must keep the same value.
constexpr unsigned long kInsurerLookUp = 0x51000000UL;
// Compared in docuNumber with payerFilter, which holds the chosen insurer's key while Insured is
// checked.
constexpr const char* kWorkplaceInsurer = "1111111111";
constexpr long kBlack = 0;
constexpr long kWhite = 0xFFFFFF;
constexpr char kArchivedLetter[] = "A";
constexpr char kRemittedMark[] = "R";

// Fields of the list's grid record.
namespace listrec {
// The grid's links, the node record and the status field given to moveNodeClaims share these
// numbers. correctBatchedClaims links its own view with them too, so a changed number has to suit
// both views.
constexpr int kClaimKey = 0;
constexpr int kPatient = 1;
constexpr int kDoctor = 2;
constexpr int kPayer = 3;
constexpr int kStatus = 4;
constexpr int kClaimDate = 5;
constexpr int kClaimNo = 6;
constexpr int kMohClaimNo = 7;
constexpr int kSurname = 9;
constexpr int kFirstName = 10;
constexpr int kEligibility = 11;
}  // namespace listrec

// Fields of the form's record: the count and the insurer chosen.
namespace formrec {
constexpr int kCount = 30;
constexpr int kInsurerCode = 31;
constexpr int kInsurerName = 32;
constexpr int kBatch = 33;
}  // namespace formrec

// The states' window titles, in state order.
constexpr int kStateTitles[] = {liststext::kCompletedClaims, liststext::kIncompletedClaims, liststext::kErrorClaims,
                                liststext::kRejectedClaims,  liststext::kBatchedClaims,     liststext::kCorrectedClaims,
                                liststext::kReconciledClaims, liststext::kArchivedClaims};

// Turns a pointer to a member of this class into one of its base Object, the type Field takes. The
// result may only be applied to an object that really is a ClaimListWindow, which is why
// makeFields passes it together with this.
Window* Object::* member(Window* ClaimListWindow::* m) { return static_cast<Window* Object::*>(m); }

String doctorKey() { return DocumentFrame::get().doctorRecord().getString(logondoctor::kKey); }

String letterText(char letter) {
  const char text[] = {letter, 0};
  return String(text);
}

String numberText(long n) { return String(std::to_string(n).c_str()); }

void showEditText(Window* edit, const String& text) {
  if (edit) edit->setWindowText(text.pText());
}

// What extra means depends on the flags: with linkCopyFrom it names the field to copy from, and
// with 0x10000000 it numbers the fields that the node record fills, as in doctor 0 and status 1.
void link(List& links, int field, long flags, int column, int table, int extra = 0) {
  links.insert(new Link(field, flags, column, table, extra));
}

// Tells how far a loop got before a write stopped it.
void reportStopped(int textId, int titleId, int done) {
  // The count is appended to the end of the text, so the string resource has to be worded to end
  // where the number belongs.
  String text(textId, 1);
  text += numberText(done);
  MessageBeep(0);
  Record answers;
  Message::make(text.pText(), titleId, Message::kOk, frame::kExclamation, 1, answers);
}

// Tells the outcome of the view's last write, so it has to be asked straight after write and
// before the view writes again.
bool written(Vue& view) { return view.writeCode() == vcOk; }

// Steps one record on from rec in the view's node. The callers take a blank record as the end of
// the walk.
Record nextOf(Vue& view, Record& rec) {
  int step = 1;
  return view.goOffSet(rec, step, 0);
}

// The archiving pass's claims: the doctor's claims of one status with their
// statement items.
void makeArchiveClaimView(Vue& view) {
  constexpr long kChar = Link::linkCharacter;
  List links(1);
  link(links, r::kClaimKey, kChar, cc::kClaimkey, 0);
  link(links, r::kDoctor, 0x10000000L | kChar, cc::kDoctor, 0, 0);
  link(links, r::kStatus, 0x10000000L | kChar, cc::kStatus, 0, 1);
  // The claim's statement key is copied from the key of the statement item, r::kStmtKey, which
  // table 1 supplies further down.
  link(links, r::kStatementKey, Link::linkCopyFrom | kChar, cc::kStmtkey, 0, r::kStmtKey);
  link(links, r::kStatementKey, 0x00400000L | Link::linkNoExistCheck | Link::linkNoColumn | kChar, cc::kStmtkey, 0);
  link(links, r::kClaimDate, Link::linkDate, cc::kClaimdate, 0);
  link(links, r::kClaimNo, kChar, cc::kClaimno, 0);
  link(links, r::kAmount, kChar, cc::kAmount, 0);
  link(links, r::kAdjust, kChar, cc::kAdjust, 0);
  link(links, r::kStmtKey, Link::linkAutoKey | kChar, col::payxclai::kStmtkey, 1);
  // Takes its value from the claim's r::kAdjust, so the adjustment that archiveStaleDatedClaims
  // sets on the claim reaches the statement item in the same write.
  link(links, r::kStmtAdjust, Link::linkCopyFrom | kChar, col::payxclai::kAdjust, 1, r::kAdjust);
  view.setLinks(links);
  List paths(1);
  // The order of the paths gives the table numbers used in the links above: 0 is the claim, 1 the
  // statement item.
  paths.insert(new String(DataDocument::tablePath(tbl::kClaim)));
  paths.insert(new String(DataDocument::tablePath(tbl::kPayxclai)));
  view.setDataBases(paths);
  view.body()->indexNumber = tag::claim::kDrstatus;
  view.body()->nodeFragment = 0;
}

// A claim's service items, for their remittance mark.
void makeItemMarkView(Vue& view) {
  List links(1);
  link(links, itemrec::kItemKey, Link::linkCharacter, col::service::kItemkey, 0);
  link(links, itemrec::kClaimKey, 0x10000000L | Link::linkCharacter, col::service::kClaimkey, 0);
  link(links, itemrec::kRMark, Link::linkCharacter, col::service::kRflag, 0);
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(DataDocument::tablePath(tbl::kService)));
  view.setDataBases(paths);
  view.body()->indexNumber = tag::service::kClaimkey;
}

// Marks every item of the claim "R"; false when one could not be written.
bool markItems(Vue& items, const String& claimKey) {
  // The view is reused from claim to claim, so each call puts its own claim key on it first. A
  // claim without items skips the loop and counts as marked.
  Record node;
  node.setString(claimKey, itemrec::kClaimKey);
  items.setNodeRecord(node);
  for (Record item = items.goBeg(); !item.isBlank(); item = nextOf(items, item)) {
    item.setString(String(kRemittedMark), itemrec::kRMark);
    String key;
    // The write changes the mark but not the claim key that the node selects on, so the item keeps
    // its place and the loop can step on from it.
    items.write(item, key);
    if (!written(items)) return false;
  }
  return true;
}

}  // namespace

// The caller must have put the node on the view, and the letter must differ from the status in
// that node; otherwise a written claim would stay first and be taken again without end.
int moveNodeClaims(Vue& view, int statusField, char letter, int& failed) {
  failed = 0;
  int done = 0;
  // With claims A, B and C in the node, A is written and leaves, so goBeg next gives B, then C,
  // then a blank record, and the answer is 3. If B cannot be written the answer is 1 and failed is
  // 1.
  for (Record claim = view.goBeg(); !claim.isBlank(); claim = view.goBeg()) {
    claim.setString(letterText(letter), statusField);
    String key;
    view.write(claim, key);
    if (!written(view)) {
      failed = 1;
      break;
    }
    ++done;
  }
  return done;
}

ClaimListWindow::ClaimListWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 510, 343), liststext::kCompletedClaims, kSideBarPanel, stateCompleted, initial, hidden),
      payerFilter(claimpayer::kMinistry) {
  initDocument(1);
  if (batchButton) batchButton->insertCallBack(CallBack(&ClaimListWindow::batchCompletedClaims, this, evClicked));
  if (payerGroup) payerGroup->insertCallBack(CallBack(&ClaimListWindow::payerChanged, this, evClicked));
  if (dialog) dialog->insertCallBack(CallBack(&ClaimListWindow::keyDown, this, evKeyDown));
  // Checks the radio button that agrees with the starting payerIndex and payerFilter, both of
  // which stand for the Ministry.
  if (payerGroup) payerGroup->setCheckAt(payerIndex, 1);
  reselect();
}

// The idle callback is held by the application's window and points at this object, so it has to be
// disarmed before the object goes.
ClaimListWindow::~ClaimListWindow() { stopCounting(); }

int ClaimListWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

// The report number follows the payer. Under Insured it also depends on the insurer: 20230 when
// the filter equals kWorkplaceInsurer, 20240 for another insurer or when none is chosen yet.
int ClaimListWindow::docuNumber() {
  switch (payerIndex) {
    case payerAll: return 20200;
    case payerMinistry: return 20210;
    case payerPrivate: return 20220;
    default: return payerFilter == kWorkplaceInsurer ? 20230 : 20240;
  }
}

// The parameters of a report on the list: every claim date up to today,
// the status, the payer and the doctor.
List ClaimListWindow::reportRecords() {
  // The values carry no names, so their order is what tells them apart: first day, last day,
  // status, payer, an empty string and the doctor's key.
  List values(1);
  values.insert(new Long(Date::kBlank));
  values.insert(new Long(Date().today().dayNumber));
  values.insert(new String(letterText(statusLetter())));
  values.insert(new String(payerFilter));
  values.insert(new String());
  values.insert(new String(doctorKey()));
  return values;
}

// Fills the key fields and also sets node and fragment on gridVue itself, so that reselect can
// call it just for that effect. The doctor is read afresh on each call.
void ClaimListWindow::gridNodeRecord(Record& node, int& fragment) {
  fragment = gridFragment;
  node.setString(doctorKey(), listrec::kDoctor);
  node.setString(payerFilter, listrec::kPayer);
  node.setString(letterText(statusLetter()), listrec::kStatus);
  gridVue.body()->nodeFragment = fragment;
  gridVue.setNodeRecord(node);
}

void ClaimListWindow::acceptLookUp(long lookUpCode, Record& chosen) {
  if (static_cast<unsigned long>(lookUpCode) != kInsurerLookUp) return;
  insurerchoice::take(chosen, insurerKey, insurerCode, insurerName, insurerCodeEdit, insurerNameEdit);
  // The insurer's key becomes the payer filter at once. The key, code and name stay in the window,
  // so payerChanged can restore them when Insured is checked again.
  payerFilter = insurerKey;
  reselect();
}

// Nothing of the doctor is kept in the window; gridNodeRecord reads the new key while reselect
// runs.
void ClaimListWindow::doctorChanged() { reselect(); }

void ClaimListWindow::setState(int state) {
  if (state < 0 || state >= stateCount) return;
  // Has to be set before reselect, which reads it through statusLetter, for the Batch button and
  // to decide whether to count.
  sideBarItem = static_cast<std::int16_t>(state);
  // Titles are picked by state number, so kStateTitles must keep the order of the State values:
  // Batched is 4 and Archived 7 in both.
  if (dialog) dialog->setWindowText(String(kStateTitles[state], 1).pText());
  reselect();
}

char ClaimListWindow::statusLetter() const {
  // A side-bar item outside 0 to 7 is treated as Completed, which keeps the index within
  // kStatusOfMode.
  const int state = sideBarItem >= 0 && sideBarItem < stateCount ? sideBarItem : static_cast<int>(stateCompleted);
  return kStatusOfMode[state];
}

void ClaimListWindow::add(Event& e) {
  Record blank;
  DocumentFrame::get().openDocument(doc::kClaim, blank, claimwalk::kByDoctor, ClaimDoc::kNoStatus);
  e.handled = 1;
}

void ClaimListWindow::gridDoubleClick(Event& e) {
  e.handled = 1;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  // A row without a claim key is an empty one and opens nothing, though the event still counts as
  // handled.
  if (row.getString(listrec::kClaimKey).length() == 0) return;
  // Hands over the list's own index and state along with the row, where add passes kByDoctor and
  // kNoStatus for a new claim.
  DocumentFrame::get().openDocument(doc::kClaim, row, gridIndex, sideBarItem);
}

// Return acts as a double click on the current row. Other keys are left unhandled.
void ClaimListWindow::keyDown(Event& e) {
  if (e.key != VK_RETURN) {
    e.handled = 0;
    return;
  }
  gridDoubleClick(e);
  e.handled = 1;
}

void ClaimListWindow::paintHeader(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  Point at(304, 10);
  // The label is drawn whatever the payer, and only its colour follows the choice: black under
  // Insured, white otherwise. Black is set again afterwards so that later text does not come out
  // white.
  dialog->textColor(payerIndex == payerInsured ? kBlack : kWhite);
  dialog->labelOut(at, "Insurer");
  dialog->textColor(kBlack);
}

Rect ClaimListWindow::gridInsets() { return Rect(-3, 31, 5, 34); }

// Cancel, Add, First, Prior, Next and Last, on the button bar.
long ClaimListWindow::buttonSet() { return static_cast<long>(0x5007A000UL); }

void ClaimListWindow::makeFields(Array& fields) {
  CallBack none;
  Attr payers(nullptr, Rect(4, 4, 244, 25), String());
  fields.insert(new Field(payers, none, static_cast<long>(Field::kindNone) | static_cast<long>(Field::flagRegionFocus), 0, ctGroup, 0,
                          kPayerGroup, this, member(&ClaimListWindow::payerGroup)));
  // The buttons must stand in the order of the Payer values, because payerChanged uses the checked
  // position as payerIndex. A Rect is left, top, width and height: the second button starts at 34
  // and is 100 wide, so the third starts at 134.
  const struct {
    const char* caption;
    Rect rect;
  } radios[] = {{"All", Rect(4, 6, 30, 17)},
                {"HCP/WCB/RMB", Rect(34, 6, 100, 17)},
                {"Private", Rect(134, 6, 53, 17)},
                {"Insured", Rect(187, 6, 53, 17)}};
  for (const auto& radio : radios) {
    Attr attr(nullptr, radio.rect, String(radio.caption));
    fields.insert(new Field(attr, none, Field::kindNone, 0, ctRadioButton, kPayerGroup));
  }
  Attr countBox(nullptr, Rect(251, 4, 47, 25), String());
  fields.insert(new Field(countBox, none, Field::kindNone, 0, ctGroup, 0, kCountGroup));
  Attr count(nullptr, Rect(3, 3, 41, 19), String());
  fields.insert(new Field(count, none, static_cast<long>(Field::flagDisabled) | static_cast<long>(Field::kindNone), formrec::kCount, ctEdit,
                          kCountGroup, 0, this, member(&ClaimListWindow::countEdit)));
  Attr insurerBox(nullptr, Rect(301, 4, 158, 25), String());
  fields.insert(new Field(insurerBox, none, Field::kindNone, 0, ctGroup, 0, kInsurerGroup, this,
                          member(&ClaimListWindow::insurerGroup)));
  // Both edits start disabled because the list opens on the Ministry; payerChanged passes 1 to
  // resetEdits only when Insured is checked.
  const long insurerStyle =
      static_cast<long>(kInsurerLookUp | Field::flagAutoLookUp | Field::flagDisabled | Field::kindNone);
  Attr code(nullptr, Rect(40, 3, 37, 19), String(), 0, ES_AUTOHSCROLL);
  fields.insert(new Field(code, none, insurerStyle, formrec::kInsurerCode, ctEdit, kInsurerGroup, 0, this,
                          member(&ClaimListWindow::insurerCodeEdit)));
  Attr name(nullptr, Rect(80, 3, 74, 19), String(), 0, ES_AUTOHSCROLL);
  fields.insert(new Field(name, none, insurerStyle, formrec::kInsurerName, ctEdit, kInsurerGroup, 0, this,
                          member(&ClaimListWindow::insurerNameEdit)));
  Attr batch(nullptr, Rect(462, 6, 38, 21), String("Batch"));
  fields.insert(new Field(batch, none, static_cast<long>(Field::flagDisabled) | static_cast<long>(Field::kindNone), formrec::kBatch,
                          ctPushButton, 0, 0, this, member(&ClaimListWindow::batchButton)));
  addRecordGrid(fields, this, Rect(4, 32, 496, 240), 0xE8000000UL, Field::kindNone);
}

// The order gives the table numbers in makeGridLinks: 0 is the claim, 1 the patient. Swapping them
// would make the surname be looked for among the claims.
void ClaimListWindow::gridTableList(List& tables) {
  tables.insert(new String(tablePath(tbl::kClaim)));
  tables.insert(new String(tablePath(tbl::kPatient)));
}

void ClaimListWindow::makeGridFields(Array& columns) {
  addGridColumns(columns, listrec::kClaimKey, {
      {"Date", listrec::kClaimDate, 62, Field::kindDate},
      {"Claim #", listrec::kClaimNo, 70, static_cast<long>(Field::flagSearchEdit | Field::flagOrderButton | Field::kindTextAlt)},
      {"Payer #", listrec::kMohClaimNo, 88, Field::kindTextAlt},
      {"Surname", listrec::kSurname, 100, Field::kindTextAlt},
      {"First", listrec::kFirstName, 81, Field::kindTextAlt},
      {"EC", listrec::kEligibility, 22, Field::kindTextAlt},
  });
}

void ClaimListWindow::makeGridLinks(List& links) {
  constexpr long kChar = Link::linkCharacter;
  link(links, listrec::kClaimKey, Link::linkAutoKey | kChar, cc::kClaimkey, 0);
  link(links, listrec::kPatient, 0x00400000L | kChar, cc::kPatkey, 0);
  // The node selects on the doctor, payer and status links, so their field numbers must be the
  // ones that gridNodeRecord fills.
  link(links, listrec::kDoctor, 0x10000000L | kChar, cc::kDoctor, 0, 0);
  link(links, listrec::kDoctor, 0x08000000L | Link::linkNoColumn | kChar, cc::kDoctor, 0, 0);
  link(links, listrec::kPayer, 0x10000000L | kChar, cc::kPayer, 0, 2);
  link(links, listrec::kStatus, 0x10000000L | kChar, cc::kStatus, 0, 1);
  link(links, listrec::kStatus, 0x08000000L | Link::linkNoColumn | kChar, cc::kStatus, 0, 1);
  link(links, listrec::kClaimDate, Link::linkDate, cc::kClaimdate, 0);
  link(links, listrec::kClaimNo, kChar, cc::kClaimno, 0);
  link(links, listrec::kMohClaimNo, kChar, cc::kMohclaimno, 0);
  // The patient's columns are read only, so a batch run that writes claims through this view does
  // not write them back to the patient.
  link(links, listrec::kSurname, Link::linkReadOnly | kChar, col::patient::kSurname, 1);
  link(links, listrec::kFirstName, Link::linkReadOnly | kChar, col::patient::kFirstname, 1);
  link(links, listrec::kEligibility, Link::linkReadOnly | kChar, col::patient::kObecresp, 1);
}

void ClaimListWindow::reselect() {
  if (batchButton) {
    // Batch is offered only for completed claims under Private or Insured, so it stays disabled
    // under All and under the Ministry.
    const bool batchable = sideBarItem == stateCompleted && (payerIndex == payerPrivate || payerIndex == payerInsured);
    batchButton->enableWindow(batchable ? 1 : 0);
  }
  gridVue.body()->indexNumber = gridIndex;
  Record node;
  int fragment = gridFragment;
  // Index, fragment and node must all be on gridVue before the table moves to its beginning, or it
  // would show rows of the former selection. The local node and fragment are not needed
  // afterwards.
  gridNodeRecord(node, fragment);
  if (gridTable) {
    gridTable->clearSelectRecords();
    gridTable->doTableMove(Table::kMoveBegin);
    gridTable->updateWindow(nullptr, 1, 1);
  }
  claimCount = 0;
  showEditText(countEdit, String());
  // Ends a count still running for the former selection, so that at most one idle callback of this
  // window is armed.
  stopCounting();
  // Archived claims are not counted, and the count box stays empty.
  if (sideBarItem == stateArchived) return;
  countCursor = gridVue.goBeg();
  if (Window* frame = *Qel::pApplic()) {
    countCallBack = frame->insertCallBack(CallBack(&ClaimListWindow::countStep, this, evIdle));
  }
  Qel::onIdle = 1;
}

// Counts one claim per idle event, so a long list does not hold up the window. With three claims,
// three steps show 1, 2 and 3, and the fourth finds a blank cursor and stops. An empty list shows
// 0 after its first step.
void ClaimListWindow::countStep(Event& e) {
  e.handled = 0;
  if (countCursor.isBlank()) {
    stopCounting();
  } else {
    ++claimCount;
    countCursor = nextOf(gridVue, countCursor);
    e.handled = 1;
  }
  showCount();
}

void ClaimListWindow::showCount() { showEditText(countEdit, numberText(claimCount)); }

void ClaimListWindow::stopCounting() {
  if (!countCallBack) return;
  // The callback was inserted in the application's window, so it is emptied rather than deleted
  // here, and the window just forgets it. A second call finds a null pointer and does nothing.
  countCallBack->pObject = nullptr;
  countCallBack->memberFunction = nullptr;
  countCallBack = nullptr;
}

void ClaimListWindow::payerChanged(Event& e) {
  e.handled = 0;
  payerIndex = payerGroup ? payerGroup->getCheckAt() : payerMinistry;
  insurerchoice::resetEdits(insurerCodeEdit, insurerNameEdit, payerIndex == payerInsured ? 1 : 0, insurerGroup, dialog);
  // Set for the payers that filter by payer; All then changes both to the index without a payer,
  // and fragment and index have to change together.
  gridFragment = 0;
  gridIndex = claimwalk::kByStatusPayer;
  switch (payerIndex) {
    case payerAll:
      gridFragment = 1;
      gridIndex = claimwalk::kByStatus;
      payerFilter = String();
      break;
    case payerMinistry: payerFilter = String(claimpayer::kMinistry); break;
    case payerPrivate: payerFilter = String(claimpayer::kPrivate); break;
    default:
      // Puts back the insurer chosen earlier, as resetEdits has just run on both edits.
      showEditText(insurerCodeEdit, insurerCode);
      showEditText(insurerNameEdit, insurerName);
      payerFilter = insurerKey;
      if (insurerCode.length() == 0 && insurerCodeEdit) {
        insurerCodeEdit->setFocus();
        // Without an insurer the list is reselected on the empty key before the look-up opens, so
        // it no longer shows the former payer's claims. acceptLookUp reselects once an insurer is
        // chosen, hence the return.
        reselect();
        Event request;
        DocumentFrame::get().lookUp(request);
        return;
      }
  }
  reselect();
}

void ClaimListWindow::batchCompletedClaims(Event& e) {
  e.handled = 1;
  if (frame::message(liststext::kBatchQuestion, liststext::kBatchTitle, Message::kYes | Message::kNo,
                     frame::kQuestion) != Message::kAnswerYes) {
    return;
  }
  // The count steps through gridVue from a claim that the run below is about to move out of the
  // node, so it must end first. The reselect at the end starts a new one.
  stopCounting();
  int failed = 0;
  // Works on the node that the last reselect put on gridVue, which is the set of claims listed,
  // including rows scrolled out of sight.
  const int done = moveNodeClaims(gridVue, listrec::kStatus, claimstatus::kBatched, failed);
  if (failed) reportStopped(liststext::kBatchStopped, liststext::kBatchTitle, done);
  reselect();
}

void ClaimListWindow::archiveStaleClaims() {
  if (payerIndex != payerMinistry) {
    frame::message(liststext::kSelectMinistry, liststext::kArchiveTitle, Message::kOk, frame::kExclamation, true);
    return;
  }
  if (frame::message(liststext::kArchiveQuestion, liststext::kArchiveTitle, Message::kYes | Message::kNo,
                     frame::kExclamation) != Message::kAnswerYes) {
    return;
  }
  // The pass runs to its end within this call, so the frame and the progress box are updated by
  // hand before it starts.
  if (Window* frame = *Qel::pApplic()) frame->updateWindow(nullptr, 1, 1);
  const String text(liststext::kArchiving, 1);
  const String title(liststext::kArchiveTitle, 1);
  Message* progress = Message::make(Message::kOk, Message::kStop, text.pText(), title.pText());
  if (progress) progress->updateWindow(nullptr, 1, 1);
  int failed = 0;
  const int done = archiveStaleDatedClaims(progress, failed);
  if (progress) progress->close();
  if (failed) {
    reportStopped(liststext::kArchiveStopped, liststext::kArchiveTitle, done);
  } else {
    frame::message(liststext::kArchiveDone, liststext::kArchiveTitle, Message::kOk, frame::kExclamation, true);
  }
  reselect();
}

int ClaimListWindow::archiveStaleDatedClaims(Window* progress, int& failed) {
  failed = 0;
  Vue claims;
  makeArchiveClaimView(claims);
  Vue items;
  makeItemMarkView(items);
  Record node;
  node.setString(doctorKey(), r::kDoctor);
  // The status comes from the state shown in the list, so the side-bar item decides which claims
  // are examined.
  node.setString(letterText(statusLetter()), r::kStatus);
  claims.setNodeRecord(node);
  int done = 0;
  Record claim = claims.goBeg();
  while (!claim.isBlank()) {
    if (!isStaleClaim(claim)) {
      // A claim that is not stale is left unwritten and keeps its place, so the walk can step on
      // from it directly.
      claim = nextOf(claims, claim);
      continue;
    }
    if (progress) progress->setWindowText(claim.getString(r::kClaimNo).pText());
    // The items are marked before the claim is written. If one fails, the claim keeps its status
    // and stays in the node, so a later run comes to it again.
    if (!markItems(items, claim.getString(r::kClaimKey))) {
      failed = 1;
      break;
    }
    claim.setString(String(kArchivedLetter), r::kStatus);
    // The whole amount becomes the adjustment: a claim of 50.00 gets an adjustment of 50.00, and
    // the view copies it to the statement item.
    claim.setString(claim.getString(r::kAmount), r::kAdjust);
    // Has to be read before the write: the new status takes the claim out of the node, and there
    // would be no place left to step from.
    Record following = nextOf(claims, claim);
    String key;
    claims.write(claim, key);
    if (!written(claims)) {
      failed = 1;
      break;
    }
    ++done;
    claim = following;
  }
  return done;
}

int ClaimListWindow::isStaleClaim(Record& claim) {
  // With today as day 1000 the limit is 820: a claim of day 819 is stale, while one of day 820,
  // exactly 180 days old, is not.
  return Date().today().dayNumber - kStaleDays > claim.getLong(r::kClaimDate) ? 1 : 0;
}

// Builds its own view by patient, payer and status, so it needs no list window. A failure is
// already reported to the user here; failed only tells the caller that claims may be left batched.
int correctBatchedClaims(const String& patientKey, int& failed) {
  constexpr long kChar = Link::linkCharacter;
  Vue view;
  List links(1);
  link(links, listrec::kClaimKey, kChar, cc::kClaimkey, 0);
  link(links, listrec::kPatient, 0x10000000L | kChar, cc::kPatkey, 0, 0);
  link(links, listrec::kPayer, 0x10000000L | kChar, cc::kPayer, 0, 1);
  link(links, listrec::kStatus, 0x10000000L | kChar, cc::kStatus, 0, 2);
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(DataDocument::tablePath(tbl::kClaim)));
  view.setDataBases(paths);
  view.body()->indexNumber = tag::claim::kPatpayst;
  view.body()->nodeFragment = 0;
  Record node;
  node.setString(patientKey, listrec::kPatient);
  node.setString(String(claimpayer::kMinistry), listrec::kPayer);
  node.setString(letterText(claimstatus::kBatched), listrec::kStatus);
  view.setNodeRecord(node);
  // Corrected differs from the Batched status in the node, so each written claim leaves it, as
  // moveNodeClaims requires.
  const int done = moveNodeClaims(view, listrec::kStatus, claimstatus::kCorrected, failed);
  if (failed) reportStopped(liststext::kCorrectStopped, liststext::kBatchedClaims, done);
  return done;
}

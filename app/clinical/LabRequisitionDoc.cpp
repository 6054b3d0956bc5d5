/*
 * Runs the requisition document: a form with numbered test boxes, and a grid for tests entered by
 * code. For a new requisition initRecord() fills in doctor, date and laboratory; for a shown one
 * afterShowRecord() loads the boxes from the test rows, points the grid at the requisition and
 * keeps what it loaded as the state compareRecord() measures changes against. Picks come back
 * through acceptLookUp(), which puts them into the record. The laboratory decides which code table
 * openLabCodeView() opens, so a change of laboratory clears the boxes and the grid.
 */
#include "app/clinical/LabRequisitionDoc.h"

#include <windows.h>

#include <string>

#include "app/clinical/LabRequisitionViews.h"
#include "app/clinical/LabTexts.h"
#include "app/clinical/rules/LabRequisitionStatus.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FrameHelpers.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/SetupLayout.h"
#include "app/documents/TableLocator.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Message.h"
#include "plugins/lab/LabRequisitionLayout.h"
#include "schema/Columns.h"

namespace {

namespace r = labreq;

constexpr int kWidth = 420;
constexpr int kHeight = 343;
constexpr int kNoteWidth = 540;
constexpr int kNoteHeight = 400;
constexpr int kNoSideBarPanel = -1;
constexpr long kPatientPick = 0x20000000L;
constexpr long kNotePick = 0x30000000L;
// The codes from 0x81000000 up do not fit the 32-bit signed long of Windows, hence the cast from
// unsigned. They turn negative there, so compare them for equality and not by size.
constexpr long kPatientPicks[] = {0x78000000L, static_cast<long>(0x81000000UL), static_cast<long>(0x82000000UL),
                                      static_cast<long>(0x83000000UL)};
constexpr long kDoctorPick = static_cast<long>(0x86000000UL);
constexpr long kLabPick = 0x62000000L;
constexpr long kGridCodePick = 0x65000000L;
constexpr long kTestBoxPick = 0x66000000L;
// Used in place of a requisition's key where there is none yet, so that the grid's node is never
// given an empty key.
constexpr const char* kNoNode = "9999999999";
constexpr const char* kNoteLocation = "9600";
constexpr const char* kHomeProvince = "ON";
constexpr int kCodeWidth = 6;
constexpr int kExclamation = 1;
// The doctor's laboratories' row: key, account, name, code table, plug-in.
constexpr int kChosenLabKey = 4;
constexpr int kChosenAccount = 5;
constexpr int kChosenName = 8;
constexpr int kChosenCodeTable = 10;
constexpr int kChosenPlugin = 11;

String letter(char c) {
  const char text[] = {c, '\0'};
  return String(text);
}

// Holds for 0 to 99: 7 gives "07" and 12 gives "12". From 100 on, the first character would no
// longer be a digit.
String twoDigits(int n) {
  const char text[] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10), '\0'};
  return String(text);
}

// Takes its text by value, so the caller's text is not trimmed with it.
String trimmed(String s) {
  s.trim();
  s.lTrim();
  return s;
}

void warn(int textId, int titleId) {
  MessageBeep(0);
  Record answers;
  Message::make(textId, titleId, Message::kOk, kExclamation, 1, answers);
}

// Both the outer pointer and the window it points to can be null, so callers have to allow for a
// null result.
Window* applicWindow() {
  Window** applic = Qel::pApplic();
  return applic ? *applic : nullptr;
}

}  // namespace

// The order matters: the grid's buffering and the view of the test rows are set up before
// initDocument(), while the box windows, the buttons and the edits are used after it.
LabRequisitionDoc::LabRequisitionDoc(int walk, int statusIndex, Record& initial, int hiddenFlag)
    : DoctorRecordDoc(Rect(0, 0, kWidth, kHeight), labtext::kTitle, kNoSideBarPanel, 0, initial, hiddenFlag, r::kCpp),
      mode(walk),
      state(statusIndex) {
  // Typed rows are held back in a buffer, whose changed flag compareRecord() reads.
  gridVue.body()->isBuffered = 1;
  labviews::openTestRows(testRowVue);
  initDocument(1);
  // A box without a field keeps a null window, which is why the loops over boxes test b.box.
  for (int n = 0; n < kBoxes; ++n) boxes[n].box = boxFields[n] ? boxFields[n]->pWin : nullptr;
  openProvinceView();
  if (noteButton) noteButton->insertCallBack(CallBack(&LabRequisitionDoc::editNote, this, evClicked));
  if (gridCodeEdit) gridCodeEdit->insertCallBack(CallBack(&LabRequisitionDoc::checkGridCode, this, evOkKillFocus));
  afterCreate();
  if (dialog) {
    // The record is set once more now that boxes[] knows its windows; afterShowRecord() passes
    // over a box that has none.
    Record shown = dialog->getRecord();
    dialog->setRecord(shown, 1, 1, 0, 0);
  }
}

LabRequisitionDoc::~LabRequisitionDoc() = default;

int LabRequisitionDoc::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

// A blank status gives ' ', which matches no case in statusText().
char LabRequisitionDoc::shownStatus() {
  const String status = trimmed(getRecord().getString(r::kStatus));
  return status.length() ? status.pText()[0] : ' ';
}

int LabRequisitionDoc::checkEditAccess() { return isShownDoctorAccepted(r::kDoctor); }

// Needs both an accepted doctor and a status that may still change; afterShowRecord() enables
// boxes and grid by it.
int LabRequisitionDoc::isChangeable() {
  return checkEditAccess() && kvo::clinical::isChangeableStatus(shownStatus()) ? 1 : 0;
}

List LabRequisitionDoc::reportRecords() {
  return patientReportRecords(r::kPatient, r::kKey);
}

// The mode picks the fragment and the fields to fill: provider and status for 3, patient for 1,
// provider for 2. The title's suffix follows the same choice.
void LabRequisitionDoc::nodeRecord(Record& node, int& fragment) {
  Record doctor = DocumentFrame::get().doctorRecord();
  int suffix = labtext::kByDoctor;
  switch (mode) {
    case kByStatus:
      fragment = 3;
      node.setString(doctor.getString(logondoctor::kProvider), r::kProvider);
      // An index outside 0 to 5 has no letter, and the status is then left unset.
      if (state >= 0 && state < 6) node.setString(letter(labstatus::kLetters[state]), r::kStatus);
      suffix = labtext::kByStatus;
      break;
    case kByPatient:
      fragment = 1;
      // The patient on show goes first; the one the document was opened with serves while the
      // record has none.
      node.setString(getRecord().getString(r::kPatient).length() ? getRecord().getString(r::kPatient)
                                                                 : initialRecord.getString(r::kPatient),
                     r::kPatient);
      suffix = labtext::kByPatient;
      break;
    default:
      fragment = 2;
      node.setString(doctor.getString(logondoctor::kProvider), r::kProvider);
      break;
  }
  showWalkTitle(labtext::kTitle, suffix);
}

// The grid starts on no requisition; afterShowRecord() moves it to the shown one through
// setGridNode().
void LabRequisitionDoc::gridNodeRecord(Record& node, int& fragment) {
  fragment = labviews::kNodeGrid;
  node.setString(String(kNoNode), labtest::kRequisition);
  node.setString(String(labtest::kGridBox), labtest::kBox);
}

void LabRequisitionDoc::setGridNode(const String& requisitionKey) {
  Record node;
  node.setString(requisitionKey.length() ? requisitionKey : String(kNoNode), labtest::kRequisition);
  node.setString(String(labtest::kGridBox), labtest::kBox);
  gridVue.body()->nodeFragment = labviews::kNodeGrid;
  gridVue.setNodeRecord(node);
}

// Answers 1 when the view is ready and 0 when the laboratory's table name is blank or not
// accepted. Callers must stop on 0, since the view may still be on another laboratory's table.
int LabRequisitionDoc::openLabCodeView() {
  const String name = trimmed(getRecord().getString(r::kCodeTable));
  if (!TableLocator::isSafeTableName(name)) return 0;
  // The same table stays open, but so does the node last set on it; whoever uses the view next
  // must set its own.
  if (labCodeVue.body() && name == labCodeTableOpen) return 1;
  Window* frame = applicWindow();
  std::string path = frame ? frame->tablePath(tbl::kLabcode0, 0).pText() : std::string();
  const std::size_t slash = path.find_last_of("\\/");
  // Keeps the directory of the standard code table and swaps the file name: "C:\data\" plus the
  // name. A path without a slash leaves the name alone.
  path = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + name.pText();
  List links(1);
  // Field numbers equal column numbers here, so records of this view are read with the
  // col::labcode0 constants.
  for (int c = col::labcode0::kKey; c <= col::labcode0::kExtra2; ++c) {
    long flags = Link::linkCharacter;
    if (c == col::labcode0::kEditdate) flags = Link::linkDate;
    if (c == col::labcode0::kEdittime) flags = Link::linkNumeric;
    // Relies on the columns from kPrivate to kExtra5 being one unbroken run of logical ones.
    if (c >= col::labcode0::kPrivate && c <= col::labcode0::kExtra5) flags = Link::linkLogical;
    if (c == col::labcode0::kReqtype) flags |= 0x10000000L;
    links.insert(new Link(c, flags, c, 0, 0));
  }
  labCodeVue = Vue();
  labCodeVue.setLinks(links);
  List paths(1);
  paths.insert(new String(path.c_str()));
  labCodeVue.setDataBases(paths);
  labCodeVue.body()->indexNumber = tag::labcode0::kTypecode;
  // Noted once the new view is set up, so the check above compares with the table that is really
  // open.
  labCodeTableOpen = name;
  return 1;
}

// Answers the box's number counted from 1, with 0 for none: boxes[0] is box 1. The test of focus
// keeps a null focus from matching a box without a window.
int LabRequisitionDoc::focusedBox() {
  Window* focus = Qel::pWinFocus;
  for (int n = 0; n < kBoxes; ++n) {
    if (focus && boxes[n].box == focus) return n + 1;
  }
  return 0;
}

// Takes the number counted from 1, as focusedBox() gives it. The box is emptied so that it does
// not stay ticked for a test the laboratory's table lacks.
void LabRequisitionDoc::refuseBox(int n) {
  if (Window* box = boxes[n - 1].box) {
    box->setWindowSubText("");
    box->setCheck(0, 1);
  }
  warn(labtext::kTestNotAvailable, labtext::kIncompleteCodeTable);
}

void LabRequisitionDoc::warnPrivateTest(Record& labCode) {
  if (labCode.getLong(col::labcode0::kPrivate)) warn(labtext::kPrivateWarning, labtext::kPrivateTitle);
}

// Goes by the trimmed length, so a note of blanks counts as no note.
void LabRequisitionDoc::showNoteMark(const String& note) {
  if (noteButton) noteButton->setWindowIndicia(static_cast<int>(trimmed(note).length()));
}

void LabRequisitionDoc::lookUpNode(long lookUpCode, Record& node) {
  if (lookUpCode == kPatientPick) {
    PatientDoc::lookUpNode(lookUpCode, node);
    return;
  }
  if (lookUpCode == kNotePick) {
    Record doctor = DocumentFrame::get().doctorRecord();
    // Location and provider are joined into one value: provider "123456" gives "9600123456".
    node.setString(String(kNoteLocation) + doctor.getString(logondoctor::kProvider), 0);
    return;
  }
  // For a test box the number of codes decides. None: the box is refused. One: there is nothing to
  // choose, so no node is set and at most the private warning appears. Several: the node is the
  // box's two-digit number, 7 becoming "07".
  if (lookUpCode != kTestBoxPick) return;
  const int n = focusedBox();
  if (!n || !openLabCodeView()) return;
  Record select;
  select.setString(twoDigits(n), col::labcode0::kReqtype);
  labCodeVue.body()->nodeFragment = 0;
  labCodeVue.setNodeRecord(select);
  Record first = labCodeVue.goBeg();
  if (first.isBlank()) {
    refuseBox(n);
    return;
  }
  int moved = 1;
  // moved goes in as the step wanted and comes back 0 when there is no second row.
  labCodeVue.goOffSet(first, moved, 0);
  if (!moved) {
    warnPrivateTest(first);
    return;
  }
  node.setString(twoDigits(n), 0);
}

Window* LabRequisitionDoc::lookUpTarget(long lookUpCode) { return lookUpCode == kNotePick ? noteEdit : nullptr; }

// Writes a pick into the record. Picks of the patient and the doctor are shown through
// showPicked(); those of the laboratory and the grid code have their own methods because they
// change more than a few fields.
void LabRequisitionDoc::acceptLookUp(long lookUpCode, Record& chosen) {
  if (!dialog) return;
  for (long pick : kPatientPicks) {
    if (lookUpCode != pick) continue;
    Record rec = dialog->getRecord();
    // Set before loadRecord(), whose result replaces the record. The card province is defaulted
    // after it, so that a province that was loaded is seen first.
    rec.setString(rec.getString(r::kPatientRefer), r::kRefer);
    rec = formVue.loadRecord(rec, 3, 3);
    defaultCardProvince(rec);
    showPicked(rec);
    return;
  }
  if (lookUpCode == kDoctorPick) {
    Record rec = dialog->getRecord();
    rec.setString(chosen.getString(0), r::kDoctor);
    rec.setString(chosen.getString(4), r::kProvider);
    showPicked(rec);
    return;
  }
  if (lookUpCode == kNotePick) {
    // Read from the edit that lookUpTarget() names for this pick, and not from the chosen row.
    showNoteMark(noteEdit ? noteEdit->getWindowText() : String());
    return;
  }
  if (lookUpCode == kLabPick) {
    takeLaboratory(chosen);
    return;
  }
  if (lookUpCode == kGridCodePick) {
    takeGridCode();
    return;
  }
  if (lookUpCode == kTestBoxPick) warnPrivateTest(chosen);
}

// A pick changes the requisition: it is shown without being begun anew, so
// that a new one's pick is a change that Save stores and closing asks about.
void LabRequisitionDoc::showPicked(Record& rec) {
  // Hands the dialog its own saveWhenBlank back, so a pick does not undo what initRecord()
  // decided.
  dialog->setRecord(rec, 0, 0, dialog->saveWhenBlank, 0);
  dialog->doShowRecord(0);
}

void LabRequisitionDoc::takeLaboratory(Record& chosen) {
  if (labEdit) labEdit->setWindowText(chosen.getString(kChosenName).pText());
  Record rec = dialog->getRecord();
  // The same laboratory picked again stops here, before the tests already entered would be
  // cleared.
  if (chosen.getString(kChosenLabKey) == rec.getString(r::kLab)) return;
  Record doctor = DocumentFrame::get().doctorRecord();
  // The choice is passed to the frame just when the laboratory has a name and the requisition is
  // the logged-on doctor's own; one written for another doctor leaves it alone.
  if (trimmed(chosen.getString(kChosenName)).length() &&
      rec.getString(r::kDoctor) == doctor.getString(logondoctor::kKey)) {
    DocumentFrame::get().takeLaboratory(chosen);
  }
  rec.setString(chosen.getString(kChosenLabKey), r::kLab);
  rec.setString(chosen.getString(kChosenAccount), r::kAccount);
  rec.setString(chosen.getString(kChosenName), r::kLabName);
  rec.setString(chosen.getString(kChosenCodeTable), r::kCodeTable);
  rec.setString(chosen.getString(kChosenPlugin), r::kPlugin);
  const int enabled = trimmed(chosen.getString(kChosenLabKey)).length() ? 1 : 0;
  for (TestBox& b : boxes) {
    if (!b.box) continue;
    // Ticks and codes were chosen from the old laboratory's table, so they go. Without a
    // laboratory key the boxes are disabled as well.
    b.box->setWindowSubText("");
    b.box->setCheck(0, 0);
    b.box->enableWindow(enabled);
  }
  gridVue.zap();
  // Forgotten so that the same code typed again is looked up in the new table; checkGridCode()
  // skips a text equal to gridCode.
  gridCode = String();
  if (gridTable) {
    // The row being typed belongs to the old laboratory too.
    Record none;
    gridTable->setRecord(none, 1, 1, 0, 0);
    gridTable->refresh();
    gridTable->enableWindow(enabled);
  }
  dialog->setRecord(rec, 1, 0, 0, 0);
}

// Answers 1 when the code is taken or the edit is empty, 0 when it is refused. The text is
// remembered before the lookup, so a code that fails is remembered too.
int LabRequisitionDoc::takeGridCode() {
  gridCode = gridCodeEdit ? trimmed(gridCodeEdit->getWindowText()) : String();
  if (!gridCode.length()) return 1;
  if (!openLabCodeView()) return 0;
  String key = gridCode;
  key.upper();
  key.pad(kCodeWidth);
  // The key has the form of the table's index, box before code: "ab1" becomes "AB1" padded to six
  // characters, behind kGridBox.
  key = String(labtest::kGridBox) + key;
  // A blank node lifts the limit to one box that lookUpNode() may have left on this shared view;
  // with it still set, the seek would not reach the grid's codes.
  Record wholeTable;
  labCodeVue.setNodeRecord(wholeTable);
  int found = 0;
  Record code = labCodeVue.seek(key, found);
  if (!gridTable) return found;
  Record row = gridTable->getRecord();
  if (!found) {
    if (gridCodeEdit) gridCodeEdit->setWindowText("");
    gridTable->doSaveRecordReport(row, vcRelated, labtest::kTestCode);
    return 0;
  }
  row.setString(code.getString(col::labcode0::kLabcode), labtest::kTestCode);
  row.setString(code.getString(col::labcode0::kFeecode), labtest::kFeeCode);
  row.setString(String(labtest::kGridBox), labtest::kBox);
  row.setString(code.getString(col::labcode0::kDesc), labtest::kDescription);
  // Both copies go by offset: column kPrivate + 2 lands in field kFirstFlag + 2. Columns and
  // fields must keep the same order, or values end up in the wrong place.
  for (int k = 0; k < labtest::kFlagCount; ++k) {
    row.setLong(code.getLong(col::labcode0::kPrivate + k), labtest::kFirstFlag + k);
  }
  for (int k = 0; k < labtest::kCodeCount; ++k) {
    row.setString(code.getString(col::labcode0::kDepartid + k), labtest::kFirstCode + k);
  }
  if (gridDescriptionEdit) gridDescriptionEdit->setWindowText(code.getString(col::labcode0::kDesc).pText());
  gridTable->setRecord(row, 0, 0, 0, 0);
  warnPrivateTest(code);
  return 1;
}

// Leaves handled at 1 just when the code was refused. A text that has not changed is not looked up
// again, so the private warning does not come back each time the edit is left.
void LabRequisitionDoc::checkGridCode(Event& e) {
  const String typed = gridCodeEdit ? trimmed(gridCodeEdit->getWindowText()) : String();
  if (typed == gridCode) {
    e.handled = 0;
    return;
  }
  e.handled = takeGridCode() ? 0 : 1;
}

void LabRequisitionDoc::editNote(Event& e) {
  e.handled = 0;
  if (!noteEdit) return;
  // The returned text replaces the note, and the button's mark is set from it at once instead of
  // waiting for the next record to be shown.
  const String text = showNotePad(applicWindow(), noteEdit->getWindowText(), kNoteWidth, kNoteHeight, true);
  noteEdit->setWindowText(text.pText());
  showNoteMark(text);
}

void LabRequisitionDoc::takeLoggedOnDoctor(Record& rec) {
  Record doctor = DocumentFrame::get().doctorRecord();
  rec.setString(doctor.getString(logondoctor::kKey), r::kDoctor);
  rec.setString(doctor.getString(logondoctor::kProvider), r::kProvider);
  rec.setString(doctor.getString(logondoctor::kGroup), r::kGroup);
  rec.setString(doctor.getString(logondoctor::kSurname), r::kDoctorSurname);
  rec.setString(doctor.getString(logondoctor::kFirstName), r::kDoctorFirstName);
  rec.setString(doctor.getString(logondoctor::kAlias), r::kDoctorAlias);
}

void LabRequisitionDoc::takeDefaultLaboratory(Record& rec) {
  Record setup = DocumentFrame::get().setupRecord();
  rec.setString(setup.getString(SetupLayout::kLabKey), r::kLab);
  rec.setString(setup.getString(SetupLayout::kLabAccount), r::kAccount);
  // The code table and the plug-in travel with the laboratory; without a code table
  // afterShowRecord() keeps the boxes and the grid disabled.
  rec.setString(setup.getString(SetupLayout::kLabCodeTable), r::kCodeTable);
  rec.setString(setup.getString(SetupLayout::kLabPrefix), r::kPlugin);
  rec.setString(setup.getString(SetupLayout::kLabName), r::kLabName);
}

void LabRequisitionDoc::initRecord(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  Record rec = dialog->getRecord();
  // A new requisition is shown again after each pick (patient, doctor,
  // laboratory): what was already chosen for it stays.
  if (!rec.getString(r::kDoctor).length()) takeLoggedOnDoctor(rec);
  // A day number of 0 means no date yet, so a date already entered stays.
  if (!rec.getLong(r::kDate)) rec.setLong(Date().today().dayNumber, r::kDate);
  if (!rec.getString(r::kLab).length()) takeDefaultLaboratory(rec);
  // Marks the cross-reference row as a requisition's; reports use rows of the same kind.
  rec.setLong(0, r::kCrossIsReport);
  if (rec.getString(r::kPatientRefer).length()) {
    rec.setString(rec.getString(r::kPatientRefer), r::kRefer);
    rec = formVue.loadRecord(rec, 3, 3);
  }
  // Comes after the patient is loaded, so the home province fills a gap and does not replace the
  // patient's own.
  if (!trimmed(rec.getString(patientheader::kCardProvince)).length()) {
    rec.setString(String(kHomeProvince), patientheader::kCardProvince);
  }
  // The defaults are the new requisition as loaded, so closing it asks
  // nothing; its patient is saved all the same when Save is pressed, which
  // asks about the missing tests.
  const int hasPatient = trimmed(rec.getString(r::kPatient)).length() ? 1 : 0;
  dialog->setRecord(rec, 0, 1, hasPatient, 0);
}

void LabRequisitionDoc::beforeShowRecord(Event& e) {
  e.handled = 0;
  showNoteMark(getRecord().getString(r::kNote));
}

// Resets the boxes completely before reading the test rows, since they still show the record
// before. checked and code are the state as loaded, which compareRecord() uses; setting a box
// without them would count as the user's change.
void LabRequisitionDoc::afterShowRecord(Event& e) {
  e.handled = 0;
  Record rec = getRecord();
  const int enabled = isChangeable() && trimmed(rec.getString(r::kCodeTable)).length() ? 1 : 0;
  for (TestBox& b : boxes) {
    b.checked = 0;
    b.code = String();
    if (!b.box) continue;
    b.box->setCheck(0, 0);
    b.box->setWindowSubText("");
    b.box->enableWindow(enabled);
  }
  const String key = rec.getString(r::kKey);
  // A new requisition has no key and so no rows; its boxes stay empty.
  if (key.length()) {
    for (Record row = labviews::firstTestOf(testRowVue, key); !row.isBlank();) {
      const int n = row.getString(labtest::kBox).value();
      // Rows with a number outside 1 to kBoxes belong to no box and are passed over.
      if (n >= 1 && n <= kBoxes) {
        TestBox& b = boxes[n - 1];
        b.checked = 1;
        if (b.box) b.box->setCheck(1, 0);
        // Without kChosen the box is ticked but shows no code, and b.code stays empty to match, so
        // compareRecord() finds no difference.
        if (row.getLong(labtest::kChosen)) {
          b.code = trimmed(row.getString(labtest::kTestCode));
          if (b.box) b.box->setWindowSubText(b.code.pText());
        }
      }
      int moved = 1;
      row = testRowVue.goOffSet(row, moved, 0);
      if (!moved) break;
    }
  }
  // The node is set before the refresh, so that the grid redraws with this requisition's rows.
  setGridNode(key);
  if (gridTable) {
    gridTable->refresh();
    gridTable->enableWindow(enabled);
  }
  gridCode = String();
}

// Answers 1 for changed. Ticks and codes are compared with what afterShowRecord() kept, and if no
// box differs the grid's buffer decides.
void LabRequisitionDoc::compareRecord(Event& e) {
  for (const TestBox& b : boxes) {
    if (!b.box) continue;
    const int checked = b.box->getCheck() ? 1 : 0;
    if (checked != b.checked || !(trimmed(b.box->getWindowSubText()) == b.code)) {
      e.handled = 1;
      return;
    }
  }
  e.handled = gridVue.body()->isBufferChanged ? 1 : 0;
}

// Save is answered yes whatever the status; Send and Archive ask the rules about the status on
// show.
void LabRequisitionDoc::okSave(Event& e) { e.handled = 1; }
void LabRequisitionDoc::okSend(Event& e) { e.handled = kvo::clinical::isSendableStatus(shownStatus()) ? 1 : 0; }
void LabRequisitionDoc::okArchive(Event& e) { e.handled = kvo::clinical::isArchivableStatus(shownStatus()) ? 1 : 0; }
void LabRequisitionDoc::afterDelete(Event& e) { e.handled = 0; }

void LabRequisitionDoc::statusText(Event& e) {
  e.handled = 0;
  int suffix = 0;
  switch (shownStatus()) {
    case labstatus::kCompleted: suffix = labtext::kCompleted; break;
    case labstatus::kIncomplete: suffix = labtext::kIncompleted; break;
    case labstatus::kPrinted: suffix = labtext::kPrinted; break;
    case labstatus::kSent: suffix = labtext::kSent; break;
    case labstatus::kReported: suffix = labtext::kReported; break;
    case labstatus::kArchived: suffix = labtext::kArchived; break;
    default: break;
  }
  // An unknown or blank status gives an empty text, which removes the suffix left by the record
  // before.
  String text = suffix ? String(suffix, 1) : String();
  if (dialog) dialog->setWindowTextSuffix(text.pText());
}

void LabRequisitionDoc::add(Event& e) {
  e.handled = 1;
  // Read before the new document is opened, because opening it may change what is shown. The -1
  // passed below is no status index; the walk by doctor does not use it.
  const String patient = getRecord().getString(r::kPatient);
  Record blank;
  DocumentFrame::get().openDocument(doc::kLabRequisition, blank, kByDoctor, -1);
  if (!patient.length()) return;
  Record target;
  target.setString(patient, r::kPatient);
  gotoRecord(target);
}

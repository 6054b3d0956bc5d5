/*
 * Runs the entry form for billing doctors and the buffered grid of laboratory accounts below it.
 * Showing a doctor points the grid at that doctor's key and empties the password edits. On a save,
 * validateRecord moves typed passwords into the dialog's record, and writeRecord then takes that
 * record, passes team and dial-up settings on to related doctors and commits the accounts under
 * the doctor's key. Until that commit, account changes live in gridVue's buffer, which
 * toggleDefaultLab and writeRecord both work on. okDelete refuses to remove a doctor that other
 * tables still use.
 */
#include "app/reference/DoctorWindow.h"

#include <initializer_list>
#include <tuple>

#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FormRows.h"
#include "app/documents/PasswordHash.h"
#include "app/documents/RecordGrid.h"
#include "app/reference/CodeTableForm.h"
#include "app/reference/DoctorHoursWindow.h"
#include "app/reference/ReferenceTexts.h"
#include "framework/core/Attr.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/core/VueCode.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Edit.h"
#include "framework/ui/Field.h"
#include "framework/ui/FormText.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

using namespace codeform;
namespace c = col::doctor;
using D = DoctorWindow;

namespace {

constexpr unsigned kDoctorLookUp = 0x86;
constexpr unsigned kSpecialityLookUp = 0x14;
constexpr unsigned kDiagCodeLookUp = 0x68;
constexpr unsigned kFeeCodeLookUp = 0x67;
constexpr unsigned kHospitalLookUp = 0x70;
// Already sits in the top byte, so makeGridFields ORs it straight into the cell flags, while the
// codes above go through lookUp(). acceptLookUp compares the returned code with this whole value.
constexpr unsigned long kLabLookUp = 0x63000000UL;
constexpr unsigned kProviderLength = 6;
constexpr unsigned long kAutoLookUp = Field::flagAutoLookUp;
constexpr unsigned long kReplace = Edit::kReplaceOnFirstKey;
// The relation of table 1 (the first related table).
constexpr long kRelateFirst = 0x00400000L;
constexpr long kRelatedReadOnly = Link::linkCharacter | Link::linkReadOnly;

// The fields that identify the doctor to the Ministry are created disabled
// unless doctor editing was switched on.
unsigned long locked() { return Qel::editDoctor ? 0UL : static_cast<unsigned long>(Field::flagDisabled); }

// The field constructor takes a pointer to a member of the base Object, so a DoctorWindow member
// has to be cast down to that type. The result may only be used on an object that really is a
// DoctorWindow, which is why it is passed together with this.
Window* Object::* member(Window* DoctorWindow::* m) { return static_cast<Window* Object::*>(m); }

// A use of the doctor that keeps the row: the table, the index sought with
// the doctor's key or provider number, and the refusal.
struct Guard {
  int tableId;
  int index;
  // True seeks with the provider number, false with the doctor row's own key. The index above must
  // be ordered by that same value or the seek looks for the wrong thing.
  bool byProvider;
  const char* message;
};
// okDelete tries these in order and stops at the first hit, so a doctor with both claims and mail
// is refused with "Doctor has claims". Laboratory accounts are not listed because dependentCheck
// names them for cascading.
constexpr Guard kGuards[] = {
    {tbl::kClaim, tag::claim::kDrstatus, false, "Doctor has claims"},
    {tbl::kLabreq, tag::labreq::kDoctor, false, "Doctor has lab req's"},
    {tbl::kLabrepor, tag::labrepor::kProvider, true, "Doctor has lab reports"},
    {tbl::kVisit, tag::visit::kDoctor, false, "Doctor has encounter records"},
    {tbl::kSchedule, tag::schedule::kDoctor, true, "Doctor has appointments"},
    {tbl::kMail, tag::mail::kDoctor, true, "Doctor has mail records"},
};

// Seeks in a view of its own, so the positions of formVue and gridVue are left alone. The index is
// chosen before the seek because the key is matched against it.
int isFound(int tableId, int index, String key) {
  Vue view;
  List tables(1);
  tables.insert(new String(DataDocument::tablePath(tableId)));
  view.setDataBases(tables);
  view.body()->indexNumber = index;
  int found = 0;
  view.seek(key, found);
  return found;
}

// A requisition of the doctor with the laboratory: the requisitions are
// sought by doctor and laboratory key, each as wide as its column.
int hasRequisitions(String doctorKey, const String& labKey) {
  Vue view;
  List tables(1);
  tables.insert(new String(DataDocument::tablePath(tbl::kLabreq)));
  view.setDataBases(tables);
  view.body()->indexNumber = tag::labreq::kDoctor;
  const int width = view.getLength(col::labreq::kDoctor, 0);
  // The seek key is two columns run together, so the doctor's part must fill its column before the
  // laboratory's part begins. With a column 6 wide, for example, the key "12" gets four more
  // characters before labKey is appended. A width of 0 leaves the key as it is.
  if (width > 0) doctorKey.pad(static_cast<unsigned>(width));
  String key = doctorKey + labKey;
  int found = 0;
  view.seek(key, found);
  return found;
}

// The by-value parameter gives trim() a string of its own to work on, so a const String or a
// temporary from getString() can be passed.
String trimmed(String text) { return text.trim(); }

}  // namespace

// locked() is evaluated when the fields are built, so a window opened before doctor editing was
// switched on still has them disabled. This enables them in place. While editing is off it returns
// early, and it does not disable them again.
void DoctorWindow::activate() {
  DataDocument::activate();
  if (!Qel::editDoctor) return;
  for (int i = 0; i < fields.used(); ++i) {
    auto* f = static_cast<Field*>(fields.pObjectAt(i));
    if (!f || !f->pWin) continue;
    for (int lockedField : {kProvider, kGroup, kSpecialty, kOperator, kNoDialUp}) {
      if (f->fieldIndex == lockedField) f->pWin->enableWindow(1);
    }
  }
  // The dial-up edit is built with field index 0 instead of a record field of its own, so the loop
  // above cannot match it and it is reached through its member pointer.
  if (dialUpPasswordEdit) dialUpPasswordEdit->enableWindow(1);
}

DoctorWindow::DoctorWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 480, 295), texts::kDoctorTitle, 3, 4, initial, hidden) {
  // Buffering is switched on before the document is set up, since accounts can be entered for a
  // doctor that has no key yet. They wait in the buffer until writeRecord stamps the key on them
  // and commits.
  gridVue.body()->isBuffered = 1;
  initDocument(1);
  // defaultCell and hoursButton are filled through the member pointers handed over in
  // makeGridFields and makeFields, so the callbacks are attached after initDocument, and each
  // pointer is tested first.
  if (defaultCell) {
    for (CallBackEvent event : {evLButtonDown, evRButtonDown, evAutoLookUp}) {
      defaultCell->insertCallBack(CallBack(&DoctorWindow::toggleDefaultLab, this, event));
    }
  }
  if (hoursButton) hoursButton->insertCallBack(CallBack(&DoctorWindow::showHours, this, evClicked));
}

// The grid opens on the placeholder doctor key, the one showAccountsOf also uses for a doctor
// without a key. afterShowRecord then moves the grid to the shown doctor.
void DoctorWindow::gridNodeRecord(Record& node, int& fragment) {
  node.setString(String(texts::kNoDoctorKey, 1), kAccountDoctor);
  fragment = 0;
}

void DoctorWindow::acceptLookUp(long lookUpCode, Record& chosen) {
  auto* grid = dynamic_cast<Table*>(gridTable);
  if (static_cast<unsigned long>(lookUpCode) != kLabLookUp || !grid) return;
  Record row = grid->getRecord();
  // The laboratory key is what the account row stores. Name and description are read-only columns
  // of the related table, so they are copied in here to appear in the row at once; the name is
  // also the source for kAccountLabName when the row is written.
  row.setString(chosen.getString(col::lab::kKey), kAccountLab);
  row.setString(chosen.getString(col::lab::kName), kLabName);
  row.setString(chosen.getString(col::lab::kDesc), kLabDescription);
  grid->setRecord(row, 1, 0, 0, 0);
}

// The opener asks for the supervisor's password again, then finds this
// window open: a blank record after the shown one was saved.
void DoctorWindow::add(Event&) {
  if (DocumentFrame::get().requireSupervisor()) findDocument(kTypeId, 1);
}

void DoctorWindow::compareRecord(Event& e) {
  // Typed passwords are in edits that belong to no record field, and account changes are in the
  // grid's buffer. Neither is part of the dialog's record, so both are tested here; otherwise
  // leaving the doctor could lose them without a save.
  const int typed = (passwordEdit && passwordEdit->getWindowText().length()) ||
                    (dialUpPasswordEdit && dialUpPasswordEdit->getWindowText().length());
  e.handled = gridVue.body()->isBufferChanged || typed ? 1 : 0;
}

void DoctorWindow::afterShowRecord(Event& e) {
  Record rec = dialog->getRecord();
  showAccountsOf(rec.getString(kKey));
  if (hoursButton) hoursButton->enableWindow(rec.getString(kKey).length() ? 1 : 0);
  clearPasswordEdits();
  const String key = rec.getString(kKey);
  // The test must come before refusedDialUpKey is updated on the next line. With editing on, an
  // unreadable doctor A brings the message once and is remembered, so showing A again after a save
  // stays quiet. Showing a readable doctor B empties the key, and a later return to A brings the
  // message again.
  const int refuse = Qel::editDoctor && isDialUpUnreadable(rec) && !(key == refusedDialUpKey);
  refusedDialUpKey = isDialUpUnreadable(rec) ? key : String();
  if (refuse) {
    Record answers;
    Message::make(texts::kDialUpUnreadable, texts::kDialUpUnreadableTitle, Message::kOk, Message::kStop, 1, answers);
  }
  e.handled = 0;
}

// A dial-up password the row holds that this workstation cannot open: it
// was sealed by another Windows user or on another workstation.
int DoctorWindow::isDialUpUnreadable(Record& rec) {
  // Both fields come from the same column, one opened and one as stored. An empty opened value
  // beside a filled stored one means the opening failed, while both empty just means that no
  // password was set.
  return !trimmed(rec.getString(kDialUpPassword)).length() && trimmed(rec.getString(kStoredDialUpPassword)).length()
             ? 1
             : 0;
}

void DoctorWindow::showAccountsOf(const String& doctorKey) {
  Record node;
  // A doctor that is not saved yet has an empty key, so the placeholder stands in for it and the
  // accounts typed for it are gathered under that node until writeRecord replaces it.
  node.setString(doctorKey.length() ? doctorKey : String(texts::kNoDoctorKey, 1), kAccountDoctor);
  gridVue.body()->nodeFragment = 0;
  gridVue.setNodeRecord(node);
  gridVue.bufferedLoadRecords(1);
  if (gridTable) gridTable->refresh();
}

void DoctorWindow::clearPasswordEdits() {
  if (passwordEdit) passwordEdit->setWindowText("");
  if (dialUpPasswordEdit) dialUpPasswordEdit->setWindowText("");
}

void DoctorWindow::okDelete(Event& e) {
  Record rec = dialog->getRecord();
  for (const Guard& guard : kGuards) {
    String key = rec.getString(guard.byProvider ? kProvider : kKey);
    // A blank key or provider number is skipped, as there is nothing to seek with. Because some
    // guards go by provider number, a row is also kept when the reports, appointments or mail
    // found belong to a number it shares with another doctor row.
    if (!trimmed(key).length() || !isFound(guard.tableId, guard.index, key)) continue;
    refuseDelete(guard.message);
    e.handled = 1;
    return;
  }
  e.handled = 0;
}

std::vector<Record> DoctorWindow::accounts() {
  std::vector<Record> rows;
  Record row = gridVue.goBeg();
  while (!row.isBlank()) {
    rows.push_back(row);
    int one = 1;
    // goOffSet reports through its second argument how far it moved. A 0 means there was no next
    // row, and the loop ends there instead of collecting the last row again.
    row = gridVue.goOffSet(row, one, 0);
    if (one == 0) break;
  }
  return rows;
}

// Every doctor row whose field holds the value, read before any is written.
std::vector<Record> DoctorWindow::doctorsWith(int field, const String& value) {
  // The walk uses formVue, the view that writeRecord also writes through, so the matches are
  // gathered first and the writes cannot disturb the walk. The comparison is exact, without
  // trimming, so value should come from the same record field.
  std::vector<Record> rows;
  Record row = formVue.goBeg();
  while (!row.isBlank()) {
    if (row.getString(field) == value) rows.push_back(row);
    int one = 1;
    row = formVue.goOffSet(row, one, 0);
    if (one == 0) break;
  }
  return rows;
}

void DoctorWindow::writeRecord(Event& e) {
  Record saved = dialog->getRecord();
  const String team = saved.getString(kTeam);
  // Rows that already carry the team are skipped to save needless writes. If two rows share
  // provider 123456 with teams A and B and the first is saved with team A, just the second is
  // rewritten.
  for (Record& doctor : doctorsWith(kProvider, saved.getString(kProvider))) {
    if (doctor.getString(kTeam) == team) continue;
    doctor.setString(team, kTeam);
    String none;
    formVue.write(doctor, none);
  }
  const String group = saved.getString(kGroup);
  // A doctor in no group shares with nobody; without this test all ungrouped doctors would receive
  // one another's password. A password that could not be opened reads as empty, and passing it on
  // would wipe the stored password of the whole group.
  if (!(trimmed(group) == String(texts::kNoGroup, 1)) && !isDialUpUnreadable(saved)) {
    for (Record& doctor : doctorsWith(kGroup, group)) {
      // The password and the switch travel together, so a row is skipped when both already match
      // and rewritten when either differs.
      if (doctor.getString(kDialUpPassword) == saved.getString(kDialUpPassword) &&
          doctor.getLong(kNoDialUp) == saved.getLong(kNoDialUp)) {
        continue;
      }
      doctor.setString(saved.getString(kDialUpPassword), kDialUpPassword);
      doctor.setLong(saved.getLong(kNoDialUp), kNoDialUp);
      String none;
      formVue.write(doctor, none);
    }
  }
  std::vector<Record> rows = accounts();
  bool hasDefault = false;
  // The whole list is scanned before any row is changed, because the loop below has to know at its
  // first row whether a later one carries the mark. Three unmarked accounts end with the mark on
  // the first; if the third has it, nothing is moved.
  for (Record& row : rows) hasDefault = hasDefault || trimmed(row.getString(kAccountDefault)).length() > 0;
  for (std::size_t n = 0; n < rows.size(); ++n) {
    // Rows entered for a new doctor still hold the placeholder key. The saved record has the real
    // one, and each row must get it before the commit or it would stay under the placeholder.
    rows[n].setString(saved.getString(kKey), kAccountDoctor);
    if (n == 0 && !hasDefault) rows[n].setString(String(texts::kDefaultLabMark, 1), kAccountDefault);
    VueCode code = vcOk;
    int field = 0;
    gridVue.bufferedWrite(rows[n], code, field);
  }
  gridVue.commitBuffered();
  // Reloads the grid from the committed rows under the real key. Emptying the password edits
  // afterwards keeps compareRecord from seeing the typed text as a new change.
  showAccountsOf(saved.getString(kKey));
  clearPasswordEdits();
  e.handled = 1;
}

// A typed log-on password becomes its hash; a typed dial-up password is
// kept as typed (the view stores it enciphered). 0 when no hash could be
// made: nothing is written.
int DoctorWindow::takeTypedPasswords(Record& rec) {
  // An empty edit leaves the record's value untouched, which is how the stored password survives
  // an ordinary save. The hash is made first, so a failure returns before the dial-up password is
  // put into the record.
  const String password = passwordEdit ? passwordEdit->getWindowText() : String();
  if (password.length()) {
    const String hashed = PasswordHash::make(password);
    if (!hashed.length()) return 0;
    rec.setString(hashed, kPassword);
  }
  const String dialUp = dialUpPasswordEdit ? dialUpPasswordEdit->getWindowText() : String();
  if (dialUp.length()) rec.setString(dialUp, kDialUpPassword);
  return 1;
}

// The provider number goes into every claim file header.
void DoctorWindow::validateRecord(Event& e) {
  Record rec = dialog->getRecord();
  // The length is taken after trimming, so "12345 " counts as 5 and is refused. This check comes
  // before the passwords are taken, so a refused number leaves the record without a new hash.
  if (trimmed(rec.getString(kProvider)).length() != kProviderLength) {
    Record answers;
    Message::make(texts::kDoctorNumberLength, String(FormText::invalidTitle, 0).pText(), Message::kOk,
                  Message::kStop, 1, answers);
    e.result = dialog->saveRecordReport(rec, vcFocusOnly, kProvider);
    e.handled = 1;
    return;
  }
  if (!takeTypedPasswords(rec)) {
    e.result = dialog->saveRecordReport(rec, vcInvalid, kPassword);
    e.handled = 1;
    return;
  }
  // Puts the hash and the dial-up password into the dialog, where writeRecord picks them up. The
  // edits keep the typed text until the save is through, so a repeated attempt hashes the typed
  // password again and not its hash.
  dialog->setRecord(rec, 0, 0, 0, 0);
  e.handled = 0;
}

void DoctorWindow::initRecord(Event&) {
  Record rec = dialog->getRecord();
  // Group, speciality and payee are required links, so a new doctor starts with values for them.
  // kNoGroup is also the value writeRecord tests for, which keeps a new doctor out of dial-up
  // sharing until a group is entered.
  rec.setString(String(texts::kNoGroup, 1), kGroup);
  rec.setString(String(texts::kNewSpeciality, 1), kSpecialty);
  rec.setString(String(texts::kNewSuffix, 1), kSuffix);
  rec.setString(String(texts::kNewPayee, 1), kPayee);
  dialog->setRecord(rec, 0, 1, 0, 0);
}

// An account with requisitions stays: the requisitions name the laboratory
// through the doctor's account.
void DoctorWindow::gridButtonDown(Event& e) {
  auto* grid = dynamic_cast<Table*>(gridTable);
  Record row = grid ? grid->getRecord() : Record();
  Record doctor = dialog->getRecord();
  if (!hasRequisitions(doctor.getString(kKey), row.getString(kAccountLab))) {
    e.handled = 0;
    return;
  }
  refuseDelete("Item has lab req's");
  e.handled = 1;
}

// The mark goes into the grid's current row, which the grid writes with
// its other changes; the other accounts lose theirs at once.
void DoctorWindow::toggleDefaultLab(Event& e) {
  e.handled = 1;
  auto* grid = dynamic_cast<Table*>(gridTable);
  if (!defaultCell || !grid) return;
  Record current = grid->getRecord();
  // A cell that already has the mark is cleared and no other account takes it over here. If no
  // account has a mark when the doctor is saved, writeRecord gives it to the first one.
  if (trimmed(defaultCell->getWindowText()).length()) {
    current.setString(String(), kAccountDefault);
    grid->setRecord(current, 1, 0, 0, 0);
    return;
  }
  bool written = false;
  for (Record& row : accounts()) {
    // The current account is left out because its change goes through the grid's own row. With
    // account 1 marked and account 3 clicked, account 1 is cleared in the buffer, the grid is
    // refreshed, and then account 3 gets the mark.
    if (row.getString(kAccountKey) == current.getString(kAccountKey)) continue;
    if (!trimmed(row.getString(kAccountDefault)).length()) continue;
    row.setString(String(), kAccountDefault);
    VueCode code = vcOk;
    int field = 0;
    gridVue.bufferedWrite(row, code, field);
    written = true;
  }
  if (written) grid->refresh();
  // Done after the refresh, with the row read before it, so that redrawing the grid from the
  // buffer does not drop the new mark.
  current.setString(String(texts::kDefaultLabMark, 1), kAccountDefault);
  grid->setRecord(current, 1, 0, 0, 0);
}

void DoctorWindow::showHours(Event& e) {
  e.handled = 1;
  // An unchanged doctor goes straight on; a changed one must be saved first, and a failed save
  // leaves the hours closed. The record is read afterwards because a first save can give the
  // doctor its key.
  if (!dialog->compareRecord() && !dialog->saveRecord()) return;
  Record doctor = dialog->getRecord();
  if (doctor.isBlank()) return;
  DocumentFrame::get().openDocument(doc::kDoctorHours, doctor);
}

void DoctorWindow::paintHeader(Event& e) {
  paintLabels(dialog, e,
              {{"Surname", 8, 10},     {"First", 8, 31},       {"Password", 8, 60},    {"P.I.N", 135, 59},
               {"Doctor #", 8, 88},    {"X-Path", 121, 88},    {"Group #", 8, 116},    {"Alias", 102, 116},
               {"Team", 164, 116},     {"Speciality", 8, 144}, {"Suffix", 88, 144},    {"Def. Diag.", 144, 144},
               {"Addr. 1", 240, 10},   {"Addr. 2", 240, 31},   {"City", 240, 60},      {"Def. Fee", 382, 60},
               {"Prov.", 240, 88},     {"Code", 317, 88},      {"Phone #", 240, 116},  {"Hospital #", 240, 144},
               {"MOH Code", 339, 144}, {"Payee", 415, 144},    {"Oper. #", 8, 172},    {"Location", 115, 172}});
}

Rect DoctorWindow::gridInsets() { return Rect(-4, 194, 6, 197); }

long DoctorWindow::buttonSet() { return kButtons; }

// Names the accounts, found through the doctor index of LABLIST, as rows that go with the doctor.
// They therefore need no guard in kGuards.
void DoctorWindow::dependentCheck(String& table, int& index, int& messageId, int& cascade) {
  table = tablePath(tbl::kLablist);
  index = tag::lablist::kDoctor;
  messageId = 0;
  cascade = 1;
}

// The order gives the tables their numbers: DOCTOR is 0 and HOSPITAL is 1, the number that the
// hospital link in makeLinks refers to.
void DoctorWindow::tableList(List& tables) {
  tables.insert(new String(tablePath(tbl::kDoctor)));
  tables.insert(new String(tablePath(tbl::kHospital)));
}

void DoctorWindow::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = kEditDate;
  timeField = kEditTime;
}

void DoctorWindow::indexNumber(int& index) { index = tag::doctor::kName; }

void DoctorWindow::makeFields(Array& fields) {
  const unsigned long words = Edit::kWords | kUpper | kScroll;
  group(fields, 20, 4, 4, 230, 47);
  edit(fields, 20, kSurname, 56, 3, 170, 19, words, lookUp(kDoctorLookUp) | kFocus);
  edit(fields, 20, kFirstName, 56, 24, 170, 19, words);

  CallBack none;
  group(fields, 21, 4, 54, 230, 25);
  Attr password(nullptr, Rect(56, 3, 70, 19), String(), 0, static_cast<long>(kUpper | kScroll | Edit::kPassword));
  // kindNone and field 0 tie this edit to no record field, so the stored hash is not shown in it
  // and typed text stays out of the record until takeTypedPasswords fetches it.
  fields.insert(new Field(password, none, Field::kindNone, 0, ctEdit, 21, 0, this, member(&D::passwordEdit)));
  Attr dialUp(nullptr, Rect(158, 3, 68, 19), String(), 0,
              static_cast<long>(Edit::kNumber | kScroll | Edit::kPassword));
  fields.insert(new Field(dialUp, none, static_cast<long>(static_cast<unsigned long>(Field::kindNone) | locked()), 0, ctEdit, 21, 0, this,
                          member(&D::dialUpPasswordEdit)));

  group(fields, 22, 4, 82, 230, 25);
  edit(fields, 22, kProvider, 56, 3, 50, 19, Edit::kNumber, locked());
  edit(fields, 22, kOwnFolder, 158, 3, 68, 19, kUpper | kScroll);

  group(fields, 23, 4, 110, 230, 25);
  edit(fields, 23, kGroup, 56, 3, 38, 19, kReplace | kUpper | kScroll, locked());
  edit(fields, 23, kAlias, 123, 3, 35, 19, kReplace | kUpper);
  edit(fields, 23, kTeam, 191, 3, 35, 19, kReplace | kUpper | kScroll);

  group(fields, 24, 4, 138, 230, 25);
  edit(fields, 24, kSpecialty, 56, 3, 22, 19, Edit::kNumber | kReplace, lookUp(kSpecialityLookUp) | locked());
  edit(fields, 24, kSuffix, 118, 3, 15, 19, Edit::kAbcp | kReplace | kUpper);
  edit(fields, 24, kDefaultDiagnosis, 191, 3, 35, 19, kUpper, lookUp(kDiagCodeLookUp) | kAutoLookUp);

  group(fields, 25, 237, 4, 172, 47);
  edit(fields, 25, kAddress1, 50, 3, 118, 19, kScroll);
  edit(fields, 25, kAddress2, 50, 25, 118, 19, kScroll);

  group(fields, 26, 412, 4, 58, 47, Field::flagRegionFocus);
  check(fields, 26, kRefer, 6, 4, 50, 17, "Refer");
  check(fields, 26, kHosp, 6, 26, 50, 17, "Hosp.");

  group(fields, 27, 237, 54, 138, 25);
  edit(fields, 27, kCity, 50, 3, 84, 19, kScroll);
  group(fields, 28, 378, 54, 92, 25);
  edit(fields, 28, kDefaultFee, 50, 3, 38, 19, kUpper, lookUp(kFeeCodeLookUp) | kAutoLookUp);

  group(fields, 29, 237, 82, 179, 25);
  edit(fields, 29, kProvince, 50, 3, 26, 19, Edit::kLetters | kReplace | kUpper);
  edit(fields, 29, kPostal, 111, 3, 64, 19, kUpper | kScroll);

  group(fields, 30, 419, 82, 50, 25);
  Attr hours(nullptr, Rect(3, 3, 43, 19), String("Hours"));
  fields.insert(new Field(hours, none,
                          static_cast<long>(static_cast<unsigned long>(Field::kindNone) | Field::flagNoPermission), 0,
                          ctPushButton, 30, 0, this, member(&D::hoursButton)));

  group(fields, 31, 237, 110, 149, 25);
  phone(fields, 31, kPhone, 50, 3, 95, 19);
  group(fields, 32, 389, 110, 81, 25);
  Attr noDialUp(nullptr, Rect(6, 3, 70, 17), String("No RAS"));
  fields.insert(new Field(noDialUp, none, static_cast<long>(Field::kindCheck | locked()), kNoDialUp, ctCheckBox, 32));

  group(fields, 33, 237, 138, 97, 25);
  edit(fields, 33, kHospitalNumber, 56, 3, 38, 19, Edit::kNumber, lookUp(kHospitalLookUp) | kAutoLookUp);
  group(fields, 34, 337, 138, 133, 25);
  edit(fields, 34, kOffice, 58, 3, 17, 19, kReplace | kUpper);
  edit(fields, 34, kPayee, 113, 3, 17, 19, kReplace | kUpper);

  group(fields, 35, 4, 166, 196, 25);
  edit(fields, 35, kOperator, 56, 3, 50, 19, Edit::kNumber, locked());
  edit(fields, 35, kLocation, 156, 3, 36, 19, Edit::kNumber);

  group(fields, 36, 203, 166, 267, 25, Field::flagRegionFocus);
  check(fields, 36, kNoDefaultDate, 6, 4, 82, 17, "No Def Date");
  check(fields, 36, kNoDefaultDiagnosis, 90, 4, 86, 17, "No Def Diag");
  // Both boxes are created disabled and makeLinks gives neither field a column, so they show no
  // stored value and take no input.
  for (const auto& [field, x, caption] : {std::tuple{kCpp, 176, "CPP"}, std::tuple{kFont, 222, "Font"}}) {
    Attr box(nullptr, Rect(x, 4, 42, 17), String(caption));
    fields.insert(new Field(box, none, static_cast<long>(static_cast<unsigned long>(Field::kindCheck) | Field::flagDisabled), field,
                            ctCheckBox, 36));
  }

  addRecordGrid(fields, this, Rect(0, 0, 0, 0), Table::kFramed | Table::kTopTitles | Table::kEditMode,
                static_cast<long>(static_cast<unsigned long>(Field::kindNone) | Field::flagNoPermission));
}

// Record fields 17-32 are not their columns' numbers; the hospital number
// is read from the doctor's hospital row and never written to it.
void DoctorWindow::makeLinks(List& links) {
  const struct {
    int field;
    long flags;
    int column;
  } columns[] = {
      {kKey, kKeyLink, c::kKey},
      {kSurname, kRequired, c::kSurname},
      {kFirstName, kRequired, c::kFirstname},
      {kPassword, Link::linkScrambled, c::kPassword},
      {kProvider, kRequired, c::kProvider},
      {kGroup, kRequired, c::kGroupno},
      {kSpecialty, kRequired, c::kSpecialty},
      {kAlias, kChar, c::kAlias},
      {kSuffix, kChar, c::kSuffix},
      {kDialUpPassword, Link::linkScrambled | Link::linkSealed, c::kRaspasswd},
      {kStoredDialUpPassword, kChar | Link::linkReadOnly, c::kRaspasswd},
      {kNoDialUp, kLogical, c::kNoras},
      {kHospitalKey, kChar | kRelateFirst | Link::linkNoExistCheck, c::kHospital},
      {kOffice, kRequired, c::kMohoffice},
      {kDefaultDiagnosis, kChar, c::kDefdiag},
      {kPayee, kRequired, c::kPayee},
      {kCity, kChar, c::kCity},
      {kProvince, kChar, c::kProvince},
      {kPostal, kChar, c::kPostal},
      {kEditDate, kDate, c::kEditdate},
      {kEditTime, kNumeric, c::kEdittime},
      {kOwnFolder, kChar, c::kXpath},
      {kAddress1, kChar, c::kAddress1},
      {kAddress2, kChar, c::kAddress2},
      {kPhone, kChar, c::kPhone},
      {kTeam, kChar, c::kTeam},
      {kOperator, kChar, c::kOperno},
      {kNoDefaultDate, kLogical, c::kNodefdate},
      {kNoDefaultDiagnosis, kLogical, c::kNodefdiag},
      {kDefaultFee, kChar, c::kDeffee},
      {kLocation, kChar, c::kLocation},
      {kRefer, kLogical, c::kRefer},
      {kHosp, kLogical, c::kHosp},
  };
  // The dial-up column is linked twice on purpose: once opened for use and once as stored,
  // read-only, for isDialUpUnreadable. Removing the second link would make a failed opening look
  // like a missing password.
  for (const auto& column : columns) link(links, column.field, column.flags, column.column);
  links.insert(new Link(kHospitalNumber, kRelatedReadOnly, col::hospital::kHospno, 1, 0));
}

// As in tableList, the order numbers the tables: accounts are 0 and laboratories 1, which the two
// laboratory links in makeGridLinks rely on.
void DoctorWindow::gridTableList(List& tables) {
  tables.insert(new String(tablePath(tbl::kLablist)));
  tables.insert(new String(tablePath(tbl::kLab)));
}

// Ordered by doctor, so that the node record set in showAccountsOf picks out one doctor's
// accounts.
void DoctorWindow::gridIndexNumber(int& index) { index = tag::lablist::kDoctor; }

void DoctorWindow::makeGridFields(Array& fields) {
  // The last cell takes no typing; its mark is changed through the callbacks the constructor puts
  // on defaultCell. The first has no record field and serves as the row's delete button.
  const GridCellRow<DoctorWindow> columns[] = {
      {"", ClassType(0), 25, 0, Table::kKindDeleteSmall, 0, nullptr},
      {"Lab Name", ctEdit, 67, kLabName, kLabLookUp | kAutoLookUp | Field::kindTextAlt, 0, nullptr},
      {"Description", ctEdit, 235, kLabDescription, kLabLookUp | kAutoLookUp | Field::kindTextAlt, 0, nullptr},
      {"Acount #", ctEdit, 79, kAccountNumber, Field::kindTextAlt, kReplace | kUpper, nullptr},
      {"D", ctEdit, 17, kAccountDefault, Field::kindTextAlt, Edit::kNoTyping | kReplace, &D::defaultCell},
  };
  addGridCellRows(fields, this, columns, std::size(columns));
}

// The laboratory's name is copied into the account on every write, so
// lists of accounts read it without the laboratory table.
void DoctorWindow::makeGridLinks(List& links) {
  namespace l = col::lablist;
  link(links, kAccountKey, kKeyLink, l::kKey);
  link(links, kAccountDoctor, kNode, l::kDoctor);
  link(links, kAccountLab, kChar | kRelateFirst, l::kLab);
  link(links, kAccountNumber, kChar, l::kAccount);
  links.insert(new Link(kAccountLabName, kChar | Link::linkCopyFrom, l::kLabname, 0, kLabName));
  link(links, kAccountDefault, kChar, l::kDefault);
  links.insert(new Link(kLabName, kRelatedReadOnly, col::lab::kName, 1, 0));
  links.insert(new Link(kLabDescription, kRelatedReadOnly, col::lab::kDesc, 1, 0));
}

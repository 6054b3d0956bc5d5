/*
 * Edits a patient's insurance data: the shared patient header, the subscriber with address, and a
 * row of insurer blocks, kept in the CREDIT row that belongs to the patient key. The insurer
 * blocks are computed, not written out: paintHeader(), makeFields() and makeLinks() loop over the
 * same number n and derive positions, record fields, columns and table numbers from it, so these
 * must change together. Insurer codes and names are read from the insurer tables that tableList()
 * adds after CREDIT. beforeWrite() covers the patient who has no CREDIT row yet.
 */
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/LinkRows.h"
#include "app/patients/PatientInsurerDoc.h"

#include <windows.h>

#include "app/documents/DocumentFind.h"
#include "app/patients/PatientTexts.h"
#include "framework/data/DataBase.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

namespace {

namespace cc = col::credit;
using F = PatientInsurerDoc::InsurerField;

constexpr int kSideBarPatientPanel = 2;
constexpr int kSideBarInsurerItem = 1;
constexpr int kCreditTable = 1;
// Insurer n uses table 2 + n, so the four insurer entries in tableList() are tables 2 to 5.
constexpr int kFirstInsurerTable = 2;
constexpr long kChar = Link::linkCharacter;
constexpr long kRelated = Link::linkReadOnly | Link::linkCharacter;
using linkrows::relate;
// The CREDIT row is the one of the patient key: the key relates it without
// asking that it exists (a patient without insurance has none yet).
constexpr long kRelatesCredit = relate(kCreditTable) | Link::linkReadOnly | Link::linkNoExistCheck | kChar;
// The desktop height from which the navigation buttons fit.
constexpr int kTallScreen = 600;

// Groups of the form (the header is group 20).
constexpr int kSubscriberGroup = 21;
constexpr int kAddressGroup = 22;
constexpr int kFirstInsurerGroup = 23;
// Each insurer group is 69 high, so a step of 72 leaves a gap of 3. With the first at 174, the
// fourth starts at 174 + 3 * 72 = 390 and ends at 459, inside the window height of 489.
constexpr int kInsurerGroupStep = 72;

// Edit styles and field flags of the controls.
constexpr unsigned long kScroll = 0x80UL;
constexpr unsigned long kUpper = 0x08UL;
constexpr unsigned long kNames = 0x04000000UL | kScroll;
constexpr unsigned long kLettersUpper = 0x40400008UL;
constexpr unsigned long kLetters = 0x40000000UL;
constexpr unsigned long kDigits = 0x08000000UL;
constexpr unsigned long kDigitsDotHyphen = 0x80000000UL;
constexpr unsigned long kDateStyle = 0x3UL;
constexpr unsigned long kText = 0x80UL;
constexpr unsigned long kPhoneMask = 0x8UL;
constexpr unsigned long kCalendar = 0x88000002UL;
constexpr unsigned long kInsurerPick = 0x52400080UL;

// Describes one control. The rectangle is relative to its group: an edit at (50, 3) in the
// subscriber group at (4, 74) appears at (54, 77).
struct Control {
  int group;
  int recordField;
  ClassType type;
  Rect rect;
  unsigned long editStyle;
  unsigned long fieldFlags;
};

}  // namespace

// viewIndex is set in the initializer list, so indexNumber() already has the caller's index when
// initDocument() runs.
PatientInsurerDoc::PatientInsurerDoc(int index, Record& initial, int hidden)
    : PatientDoc(Rect(0, 0, 420, 489), texts::kPatientInsurerTitle, kSideBarPatientPanel, kSideBarInsurerItem,
                 initial, hidden),
      viewIndex(index) {
  initDocument(1);
  openProvinceView();
  afterCreate();
}

int PatientInsurerDoc::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

// Opens another window of this type on a blank record, ordered by patient name whatever index this
// window uses.
void PatientInsurerDoc::add(Event& e) {
  Record blank;
  DocumentFrame::get().openDocument(doc::kPatientInsurer, blank, tag::patient::kName, 0, 1);
  e.handled = 1;
}

// The card province is set without looking at what the record holds.
void PatientInsurerDoc::initRecord(Event&) {
  Record rec = dialog->getRecord();
  rec.setString(String("ON"), patientheader::kCardProvince);
  dialog->setRecord(rec, 0, 1, 0, 0);
}

void PatientInsurerDoc::statusText(Event&) { dialog->setWindowTextSuffix(patientStatusText().pText()); }

// Draws the captions, first the fixed ones and then one block for each insurer. They use window
// positions, so they have to follow the group rectangles in makeFields().
void PatientInsurerDoc::paintHeader(Event& e) {
  PatientDoc::paintHeader(e);
  e.handled = 0;
  if (e.modifier != 1) return;
  const struct {
    const char* text;
    int x, y;
  } labels[] = {{"W.C.B. #", 8, 80}, {"S.I.N.", 178, 80}, {"Accid.", 293, 80}, {"Subscrib.", 8, 102},
                {"Ph:", 262, 102},   {"Addr. 1", 8, 130}, {"City", 248, 130},  {"Addr. 2", 8, 152},
                {"Prov.", 248, 152}, {"Post", 308, 152}};
  static const char* const insurerNames[kInsurers] = {"Insurer 1", "Insurer 2", "Insurer 3", "Insurer 4"};
  dialog->textColor(0);
  for (const auto& l : labels) {
    Point at(l.x, l.y);
    dialog->labelOut(at, l.text);
  }
  for (int n = 0; n < kInsurers; ++n) {
    // The block is written for the first insurer and shifted down by dy. For the third, n = 2
    // gives 144, so its first line moves from 180 to 324, just as its group moves from 174 to 318.
    const int dy = n * kInsurerGroupStep;
    const struct {
      const char* text;
      int x, y;
    } block[] = {{insurerNames[n], 8, 180},
                 {"Accid.", 293, 180},
                 {"Policy #", 8, 202},
                 {"Claim #", 215, 202},
                 {n == 0 ? "Adjust:er" : "Adjuster", 8, 224},
                 {n == 0 ? "Ph" : "Ph:", 262, 224}};
    for (const auto& l : block) {
      Point at(l.x, l.y + dy);
      dialog->labelOut(at, l.text);
    }
  }
}

// A new patient has no CREDIT row yet: the write appends one, wherever the
// last patient shown left the table.
void PatientInsurerDoc::beforeWrite(Event& e) {
  PatientDoc::beforeWrite(e);
  // The event carries the record about to be written in lParam. Without one, or for a record that
  // is not blank, the position in CREDIT is left alone.
  auto* writing = reinterpret_cast<Record*>(e.lParam);
  if (!writing || !writing->isBlank()) return;
  if (DataBase* credit = formVue.pDataBaseAt(kCreditTable, 0)) credit->goEof();
}

// Leaves out the navigation buttons on a low desktop. At a height of 480 the five basic buttons
// remain; at 600 or more the others are added. The rectangle starts zeroed, so a failed size query
// counts as a low desktop.
long PatientInsurerDoc::buttonSet() {
  unsigned long buttons = Dialog::kOk | Dialog::kCancel | Dialog::kSave | Dialog::kAdd | Dialog::kFind;
  RECT desktop{};
  GetClientRect(GetDesktopWindow(), &desktop);
  if (desktop.bottom - desktop.top >= kTallScreen) {
    buttons |= Dialog::kFirst | Dialog::kPrior | Dialog::kNext | Dialog::kLast | Dialog::kEditedPanel;
  }
  return static_cast<long>(buttons);
}

// The order fixes the table numbers used in makeLinks(): 0 is the patient, 1 is CREDIT. The
// insurer table is listed once per insurer so that each block can stand on a different row.
void PatientInsurerDoc::tableList(List& tables) {
  for (int id : {tbl::kPatient, tbl::kCredit, tbl::kInsuranc, tbl::kInsuranc, tbl::kInsuranc, tbl::kInsuranc}) {
    tables.insert(new String(tablePath(id)));
  }
}

// Points the date and time stamp at this form's own fields, which makeLinks() ties to the stamp
// columns of CREDIT and not to the patient table.
void PatientInsurerDoc::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = F::kStampDate;
  timeField = F::kStampTime;
}

void PatientInsurerDoc::indexNumber(int& index) { index = viewIndex; }

// Builds the header, then each group followed by its controls. The local group() gives a frame its
// number, and add() places a control under the frame with the number it names.
void PatientInsurerDoc::makeFields(Array& fields) {
  makePatientHeaderFields(fields, 1, 1);
  CallBack none;
  auto group = [&](int number, const Rect& rect) {
    Attr frame(nullptr, rect, String());
    fields.insert(new Field(frame, none, Field::kindNone, 0, ctGroup, 0, number));
  };
  auto add = [&](const Control& c) {
    Attr attr(nullptr, c.rect, String(), 0, static_cast<long>(c.editStyle));
    fields.insert(new Field(attr, none, static_cast<long>(c.fieldFlags), c.recordField, c.type, c.group));
  };
  group(kSubscriberGroup, Rect(4, 74, 406, 47));
  const Control subscriber[] = {
      {kSubscriberGroup, F::kWcbNumber, ctEdit, Rect(50, 3, 120, 19), kScroll, kText},
      {kSubscriberGroup, F::kSin, ctEdit, Rect(205, 3, 80, 19), kUpper, kText},
      {kSubscriberGroup, F::kAccident, ctEditDate, Rect(322, 3, 80, 19), kDateStyle, kCalendar},
      {kSubscriberGroup, F::kSubscriberSurname, ctEdit, Rect(50, 25, 130, 19), kScroll, kText},
      {kSubscriberGroup, F::kSubscriberFirstName, ctEdit, Rect(183, 25, 72, 19), kScroll, kText},
      {kSubscriberGroup, F::kPhone, ctEdit, Rect(276, 25, 90, 19), kDigits, kPhoneMask},
      {kSubscriberGroup, F::kPhoneExtension, ctEdit, Rect(369, 25, 33, 19), kDigitsDotHyphen, kText},
  };
  for (const Control& c : subscriber) add(c);
  group(kAddressGroup, Rect(4, 124, 406, 47));
  const Control address[] = {
      {kAddressGroup, F::kAddress1, ctEdit, Rect(50, 3, 190, 19), kScroll, kText},
      {kAddressGroup, F::kAddress2, ctEdit, Rect(50, 25, 190, 19), kScroll, kText},
      {kAddressGroup, F::kCity, ctEdit, Rect(274, 3, 128, 19), kNames, kText},
      {kAddressGroup, F::kProvince, ctEdit, Rect(274, 25, 26, 19), kLettersUpper, kText},
      {kAddressGroup, F::kPostal, ctEdit, Rect(328, 25, 74, 19), kUpper, kText},
  };
  for (const Control& c : address) add(c);
  for (int n = 0; n < kInsurers; ++n) {
    const int number = kFirstInsurerGroup + n;
    // Each insurer owns a run of kInsurerFields record fields starting at base, and a pair for
    // code and name starting at code. For n = 1 the pair is kInsurerCode + 2 and + 3. The offsets
    // reach base + 6, so the run must be at least seven long or neighbouring insurers would
    // overlap.
    const int base = F::kInsurer + n * F::kInsurerFields;
    const int code = F::kInsurerCode + 2 * n;
    group(number, Rect(4, 174 + n * kInsurerGroupStep, 406, 69));
    // There is no control for base itself, the field that relates the insurer row; the user sees
    // that row's code and name instead.
    const Control insurer[] = {
        {number, code, ctEdit, Rect(50, 3, 40, 19), kLetters, kInsurerPick},
        {number, code + 1, ctEdit, Rect(93, 3, 187, 19), kLetters, kInsurerPick},
        {number, base + 6, ctEditDate, Rect(322, 3, 80, 19), kDateStyle, kCalendar},
        {number, base + 1, ctEdit, Rect(50, 25, 156, 19), kScroll, kText},
        {number, base + 2, ctEdit, Rect(252, 25, 150, 19), kScroll, kText},
        {number, base + 3, ctEdit, Rect(50, 47, 130, 19), kScroll, kText},
        {number, base + 4, ctEdit, Rect(183, 47, 72, 19), kScroll, kText},
        {number, base + 5, ctEdit, Rect(276, 47, 90, 19), kDigits, kPhoneMask},
        {number, F::kAdjusterExtension + n, ctEdit, Rect(369, 47, 33, 19), kDigitsDotHyphen, kText},
    };
    for (const Control& c : insurer) add(c);
  }
}

void PatientInsurerDoc::makeLinks(List& links) {
  makePatientHeaderLinks(links, 0, 1);
  links.insert(new Link(0, kRelatesCredit, col::patient::kPatkey, 0, 0));
  auto link = [&](int field, long flags, int column, int table, int extra = 0) {
    links.insert(new Link(field, flags, column, table, extra));
  };
  link(F::kCreditKey, Link::linkCopyFrom | kChar, cc::kPatkey, kCreditTable, 0);
  link(F::kWcbNumber, kChar, cc::kWcbno, kCreditTable);
  link(F::kSin, kChar, cc::kSin, kCreditTable);
  link(F::kAccident, Link::linkDate, cc::kAccident, kCreditTable);
  // Fields and columns are paired by offset, so both must run in the same order without gaps: the
  // third field goes to cc::kSurname + 2. Inserting a field in just one of them would shift those
  // that follow.
  for (int field = F::kSubscriberSurname; field <= F::kPhone; ++field) {
    link(field, kChar, cc::kSurname + (field - F::kSubscriberSurname), kCreditTable);
  }
  link(F::kPhoneExtension, kChar, cc::kPhoneext, kCreditTable);
  for (int n = 0; n < kInsurers; ++n) {
    const int base = F::kInsurer + n * F::kInsurerFields;
    // The CREDIT columns repeat with the same stride as the record fields. The extensions are
    // outside that run, in columns counted from cc::kAdjext1, so they are linked by n alone.
    const int column = cc::kInsurer1 + n * F::kInsurerFields;
    // The value in this column picks the row in the insurer's own table; for n = 3 that is table
    // 5.
    link(base, relate(kFirstInsurerTable + n) | kChar, column, kCreditTable);
    for (int k = 1; k <= 5; ++k) link(base + k, kChar, column + k, kCreditTable);
    link(F::kAdjusterExtension + n, kChar, cc::kAdjext1 + n, kCreditTable);
    link(base + 6, Link::linkDate, column + 6, kCreditTable);
  }
  link(F::kStampDate, Link::linkDate, cc::kStampdate, kCreditTable);
  link(F::kStampTime, Link::linkNumeric, cc::kStamptime, kCreditTable);
  // Code and name come read-only from the related insurer row; what CREDIT stores is the relating
  // field linked above.
  for (int n = 0; n < kInsurers; ++n) {
    const int code = F::kInsurerCode + 2 * n;
    link(code, kRelated, col::insuranc::kCode, kFirstInsurerTable + n);
    link(code + 1, kRelated, col::insuranc::kName, kFirstInsurerTable + n);
  }
}

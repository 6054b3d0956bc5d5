/*
 * Builds the appointment form from tables and ties it to the database. One table places the
 * controls, and a list of links maps form field numbers to columns of the schedule, patient,
 * doctor and refer tables. A control and its column meet only through the field number they share,
 * so both sides have to use the same constant from the appointment layout. The labels are not
 * controls: they are painted on the dialog at fixed points and have to be moved by hand with the
 * controls beside them.
 */
#include <windows.h>

#include "app/documents/FormRows.h"
#include "app/documents/LinkRows.h"
#include "app/schedule/AppointmentLayout.h"
#include "app/schedule/PatientScheduleDoc.h"
#include "framework/core/CallBack.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

// The appointment form below the patient header, its links and labels.
namespace {

namespace a = appointment;
namespace cs = col::schedule;

// A group row gives its number in the third place, and the controls inside it repeat that number
// in the second place as their parent.
constexpr int kDoctorGroup = 21;
constexpr int kWhenGroup = 22;
constexpr int kTypeGroup = 23;
constexpr int kReferGroup = 24;
constexpr int kStateGroup = 25;
constexpr int kNone = -1;
// Puts the hidden flag's check box far outside the form with no size, so the field has a control
// to hold its value while the user sees none.
constexpr int kOff = -10000;

using FieldRow = FormRow<PatientScheduleDoc>;

// Positions of child rows count from their group's corner. The doctor edit at 50, 3 in the group
// at 4, 74 lands near 54, 77 on the form, right of the label painted at 8, 80. The last entry
// names the member that receives the window; rows with nullptr there are reachable only through
// the field list.
const FieldRow kForm[] = {
    {ctGroup, 0, kDoctorGroup, 4, 74, 164, 25, "", kNone, 0x1, 0, nullptr},
    {ctEdit, kDoctorGroup, 0, 50, 3, 110, 19, "", a::kDoctorSurname, 0x12400080, 0x40000000,
     &PatientScheduleDoc::doctorEdit},
    {ctGroup, 0, kWhenGroup, 171, 74, 239, 25, "", kNone, 0x1, 0, nullptr},
    {ctEditDate, kWhenGroup, 0, 4, 3, 80, 19, "", a::kDate, 0x88000002, 0, &PatientScheduleDoc::dateEdit},
    {ctEditTime, kWhenGroup, 0, 105, 3, 58, 19, "", a::kStart, 0x47000004, 0, &PatientScheduleDoc::timeEdit},
    {ctEdit, kWhenGroup, 0, 186, 3, 28, 19, "", a::kMinutes, 0x80, 0x80000000, &PatientScheduleDoc::minutesEdit},
    {ctGroup, 0, kTypeGroup, 4, 102, 406, 25, "", kNone, 0x1, 0, nullptr},
    {ctEdit, kTypeGroup, 0, 36, 3, 66, 19, "", a::kType, 0x80, 0x80, nullptr},
    {ctPushButton, kTypeGroup, 0, 106, 3, 72, 19, "Next (Dr.)", kNone, 0x1, 0, &PatientScheduleDoc::nextDoctorButton},
    {ctPushButton, kTypeGroup, 0, 181, 3, 72, 19, "Next (Team)", kNone, 0x1, 0, &PatientScheduleDoc::nextTeamButton},
    {ctPushButton, kTypeGroup, 0, 256, 3, 86, 19, "Next (Any Dr.)", kNone, 0x1, 0, &PatientScheduleDoc::nextAnyButton},
    {ctPushButton, kTypeGroup, 0, 345, 3, 57, 19, "Reset", kNone, 0x1, 0, &PatientScheduleDoc::resetButton},
    {ctGroup, 0, kReferGroup, 4, 130, 406, 25, "", kNone, 0x1, 0, nullptr},
    {ctEdit, kReferGroup, 0, 56, 3, 84, 19, "", a::kReferSurname, 0x71400080, 0x40000000, nullptr},
    {ctEdit, kReferGroup, 0, 164, 3, 112, 19, "", a::kReason, 0x17000080, 0x80, nullptr},
    {ctPushButton, kReferGroup, 0, 280, 3, 60, 19, "Rebook", kNone, 0x1, 0, &PatientScheduleDoc::rebookButton},
    {ctPushButton, kReferGroup, 0, 343, 3, 59, 19, "Recur", kNone, 0x1, 0, &PatientScheduleDoc::recurButton},
    {ctGroup, 0, kStateGroup, 4, 158, 90, 131, "", kNone, 0x1, 0, nullptr},
    {ctNote, 0, 0, 98, 158, 312, 131, "", a::kNote, 0x28000080, 0, nullptr},
    {ctCheckBox, 0, 0, kOff, kOff, 0, 0, "", a::kHiddenFlag, 0x20, 0, &PatientScheduleDoc::cppCheckBox},
};

// Caption, field and column of a state are matched by index alone, so this table, kStateFields and
// kColumns in makeLinks must keep one order. Index 2 is Arrived in all three; a swap in one of
// them would store a click under another state.
const char* const kStateCaptions[PatientScheduleDoc::kStates] = {"To Confirm", "Confirmed", "Arrived", "Completed",
                                                                  "No Show",    "Reschedule", "Canceled"};
constexpr int kStateFields[PatientScheduleDoc::kStates] = {a::kToConfirm, a::kConfirmed,  a::kArrived, a::kCompleted,
                                                           a::kNoShow,    a::kReschedule, a::kCanceled};

constexpr long kChar = Link::linkCharacter;
constexpr long kDate = Link::linkDate;
constexpr long kLogical = Link::linkLogical;
constexpr long kReadOnly = Link::linkReadOnly | Link::linkCharacter;
using linkrows::relate;
using linkrows::node;
constexpr int kDoctorNode = 0;
constexpr int kPatientNode = 1;

void addLink(List& links, int field, long flags, int column, int table, int extra = 0) {
  links.insert(new Link(field, flags, column, table, extra));
}

}  // namespace

void PatientScheduleDoc::makeFields(Array& fields) {
  makePatientHeaderFields(fields, 1, 1);
  addFormRows(fields, this, kForm, std::size(kForm));
  CallBack none;
  for (int n = 0; n < kStates; ++n) {
    // Seven buttons at 18 units each just fit the state group: the last starts at 4 + 18 * 6 = 112
    // and ends at 129, inside the height of 131.
    Attr attr(nullptr, Rect(6, 4 + 18 * n, 80, 17), String(kStateCaptions[n]));
    fields.insert(new Field(attr, none, Field::kindCheck, kStateFields[n], ctRadioButton, kStateGroup, 0));
  }
}

void PatientScheduleDoc::makeLinks(List& links) {
  makePatientHeaderLinks(links, a::kPatientTable, 0);
  const int s = a::kScheduleTable;
  addLink(links, a::kKey, Link::linkAutoKey | kChar, cs::kKey, s);
  // The patient field gets two links. This one stores the key in the schedule row and copies it
  // from the patient header's key field; the next one only relates the field to the patient table
  // and carries no column of its own.
  addLink(links, a::kPatient, Link::linkCopyFrom | kChar, cs::kPatient, s, patientheader::kPatientKey);
  addLink(links, a::kPatient,
      node(kPatientNode) | relate(a::kPatientTable) | Link::linkNoExistCheck | Link::linkNoColumn | kChar,
      cs::kPatient, s, 0);
  addLink(links, a::kDoctorKey, relate(a::kDoctorTable) | kChar, cs::kDoctorkey, s);
  addLink(links, a::kProvider, node(kDoctorNode) | kChar, cs::kDoctor, s, 0);
  addLink(links, a::kReferKey, relate(a::kReferTable) | Link::linkNoExistCheck | kChar, cs::kReferdr, s);
  addLink(links, a::kDate, Link::linkRequired | kDate, cs::kDate, s);
  addLink(links, a::kStart, Link::linkRequired | kChar, cs::kStart, s);
  addLink(links, a::kMinutes, Link::linkRequired | kChar, cs::kMinutes, s);
  addLink(links, a::kReason, kChar, cs::kReason, s);
  for (int n = 0; n < kStates; ++n) {
    static constexpr int kColumns[kStates] = {cs::kToconfirm, cs::kConfirmed,  cs::kArrived, cs::kCompleted,
                                              cs::kNoshow,    cs::kReschedule, cs::kCanceled};
    addLink(links, kStateFields[n], kLogical, kColumns[n], s);
  }
  addLink(links, a::kNote, kChar, cs::kNote, s);
  addLink(links, a::kSeries, kChar, cs::kRecurid, s);
  addLink(links, a::kStampDate, kDate, cs::kStampdate, s);
  addLink(links, a::kStampTime, Link::linkNumeric, cs::kStamptime, s);
  addLink(links, a::kType, kChar, cs::kType, s);
  addLink(links, a::kHiddenFlag, kLogical, cs::kHiddenflag, s);
  // The form shows surnames, but the appointment stores keys. These columns are read through the
  // relations on kDoctorKey and kReferKey above and are flagged read-only, so a changed surname is
  // not written to the doctor or refer table.
  addLink(links, a::kDoctorSurname, kReadOnly, col::doctor::kSurname, a::kDoctorTable);
  addLink(links, a::kReferSurname, kReadOnly, col::refer::kSurname, a::kReferTable);
  addLink(links, a::kPatientReferKey, kChar, col::patient::kReferkey, a::kPatientTable);
}

void PatientScheduleDoc::tableList(List& tables) {
  for (int id : {tbl::kSchedule, tbl::kPatient, tbl::kDoctor, tbl::kRefer}) {
    tables.insert(new String(tablePath(id)));
  }
}

void PatientScheduleDoc::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = a::kStampDate;
  timeField = a::kStampTime;
}

void PatientScheduleDoc::indexNumber(int& index) {
  // A mode other than kByPatient or kByDay falls through to the doctor index.
  index = mode == kByPatient ? tag::schedule::kPatient : mode == kByDay ? tag::schedule::kDay : tag::schedule::kDoctor;
}

long PatientScheduleDoc::buttonSet() {
  return static_cast<long>(Dialog::kOk | Dialog::kCancel | Dialog::kSave | Dialog::kAdd | Dialog::kDelete |
                           Dialog::kFirst | Dialog::kPrior | Dialog::kNext | Dialog::kLast | Dialog::kEditedPanel);
}

void PatientScheduleDoc::paintHeader(Event& e) {
  PatientDoc::paintHeader(e);
  e.handled = 0;
  if (e.modifier != 1 || !dialog) return;
  // Unlike the child rows of kForm, these points count from the dialog. "At" at 258 sits between
  // the date edit, which ends at 171 + 4 + 80 = 255, and the time edit, which starts at 171 + 105
  // = 276.
  const struct {
    const char* text;
    int x, y;
  } labels[] = {{"Doctor", 8, 80}, {"At", 258, 80},        {"For", 335, 80}, {"Min.", 386, 80},
                {"Type", 8, 108},  {"Refer Dr.", 8, 136}, {"Re", 148, 136}};
  dialog->textColor(0);
  for (const auto& l : labels) {
    Point at(l.x, l.y);
    dialog->textOut(at, l.text);
  }
}

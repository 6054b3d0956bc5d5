/*
 * Shows and edits the weekly hours of one doctor. The document opens on a blank record, then
 * showDoctorHours seeks the row by provider number and replaces the blank if it finds one. Each
 * weekday has ten consecutive columns: slot length, default length, then four pairs of begin and
 * end times. The name edits are filled from the doctor's record, which is separate from the hours
 * row.
 */
#include "app/reference/DoctorHoursWindow.h"

#include <string>

#include "app/documents/DocumentFrame.h"
#include "app/reference/CodeTableForm.h"
#include "app/reference/ReferenceTexts.h"
#include "framework/core/Attr.h"
#include "framework/core/CallBack.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Edit.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

using namespace codeform;
namespace c = col::docthour;

namespace {

constexpr int kDoctorSurname = col::doctor::kSurname;
constexpr int kDoctorAlias = col::doctor::kAlias;
constexpr int kDoctorProvider = col::doctor::kProvider;
constexpr unsigned long kNumberText = Edit::kNumber;
// Begin and end of the four periods in turn, 61 apart, which leaves a gap of 3 between time edits
// 58 wide.
constexpr int kPeriodX[] = {85, 146, 207, 268, 329, 390, 451, 512};

// Seconds since midnight as the stored time text (1000000 + seconds).
String timeText(int hour) { return String(std::to_string(1000000 + hour * 3600).c_str()); }

// The document opens on an empty record and then seeks the doctor's row.
Record& emptyInitial() {
  // The base constructor takes a Record by non-const reference, so a temporary would not do. The
  // record is shared by all windows of this kind and is therefore cleared at each opening.
  static Record blank;
  blank = Record();
  return blank;
}

// The edit is disabled and bound to no record field, so its text has to be set through member, as
// afterShowRecord does.
void shownOnly(Array& fields, int box, int x, int y, int width, Window* Object::* member, Object* owner) {
  CallBack none;
  Attr attr(nullptr, Rect(x, y, width, 19), String(), 0, static_cast<long>(Edit::kLetters));
  fields.insert(new Field(attr, none, static_cast<long>(static_cast<unsigned long>(Field::kindNone) | Field::flagDisabled), 0, ctEdit, box, 0,
                          owner, member));
}

void timeEdit(Array& fields, int box, int field, int x, int y) {
  CallBack none;
  Attr attr(nullptr, Rect(x, y, 58, 19), String());
  fields.insert(new Field(attr, none, Field::kindTime, field, ctEditTime, box));
}

}  // namespace

DoctorHoursWindow::DoctorHoursWindow(Record& doctorRecord, int hidden)
    : DataDocument(Rect(0, 0, 588, 241), texts::kDoctorHoursTitle, 3, -1, emptyInitial(), hidden), doctor(doctorRecord) {
  // Must come before showDoctorHours, which returns without seeking while dialog is null.
  initDocument(1);
  showDoctorHours();
}

// The doctor's row when there is one; otherwise the blank record (with the
// new-row defaults) that the document opened with.
void DoctorHoursWindow::showDoctorHours() {
  String provider = doctor.getString(kDoctorProvider);
  if (!dialog || provider.length() == 0) return;
  int found = 0;
  Record row = formVue.seek(provider, found);
  // The provider is compared as well, so that a row of another doctor is never shown here.
  if (found && row.getString(c::kProvider) == provider) dialog->setRecord(row, 1, 1, 0, 0);
}

// The names are not part of the hours row, so they are written again after a record is shown.
void DoctorHoursWindow::afterShowRecord(Event& e) {
  if (surnameEdit) surnameEdit->setWindowText(doctor.getString(kDoctorSurname).pText());
  if (aliasEdit) aliasEdit->setWindowText(doctor.getString(kDoctorAlias).pText());
  e.handled = 0;
}

// The scheduling of the logged-on doctor reads the frame's copy.
void DoctorHoursWindow::writeRecord(Event& e) {
  DocumentFrame::get().doctorHoursRecord(doctor.getString(kDoctorProvider), 1);
  e.handled = 1;
}

void DoctorHoursWindow::initRecord(Event&) {
  Record rec = dialog->getRecord();
  rec.setString(doctor.getString(kDoctorProvider), c::kProvider);
  const String length(texts::kNewSlotLength, 1);
  // Monday to Friday, with 0 and 6 being the two weekend rows, which get no default hours.
  for (int weekday = 1; weekday <= 5; ++weekday) {
    const int first = firstColumnOf(weekday);
    rec.setString(length, first);
    rec.setString(length, first + 1);
    // The defaults are 9 to 12 and 13 to 17. Nine o'clock is 9 * 3600 = 32400 seconds, stored as
    // 1032400; 17 gives 1061200. The third and fourth periods are left as they are.
    rec.setString(timeText(9), first + 2);
    rec.setString(timeText(12), first + 3);
    rec.setString(timeText(13), first + 4);
    rec.setString(timeText(17), first + 5);
  }
  // The defaults are what a doctor without hours gets: Save writes them.
  dialog->setRecord(rec, 0, 1, 1, 0);
}

void DoctorHoursWindow::paintHeader(Event& e) {
  paintLabels(dialog, e,
              {{"Doctor", 13, 10},   {"Over Book Percentage", 180, 10},
               {"Slot", 27, 38},     {"Def.", 60, 38},
               {"Beg 1", 105, 38},   {"End 1", 166, 38},
               {"Beg 2", 227, 38},   {"End 2", 288, 38},
               {"Beg 3", 349, 38},   {"End 3", 405, 38},
               {"Beg 4", 471, 38},   {"End 4", 532, 38},
               {"S.", 7, 58},        {"M.", 7, 80},
               {"T.", 7, 102},       {"W.", 7, 124},
               {"T.", 7, 146},       {"F.", 7, 168},
               {"S.", 7, 190}});
}

// There is no Add, Delete or Find, since the window stays with one doctor's row.
long DoctorHoursWindow::buttonSet() { return static_cast<long>(Dialog::kOk | Dialog::kCancel | Dialog::kSave); }

void DoctorHoursWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kDocthour))); }

// The seek in showDoctorHours passes a provider number, so the index has to be the one on that
// column.
void DoctorHoursWindow::indexNumber(int& index) { index = tag::docthour::kProvider; }

void DoctorHoursWindow::makeFields(Array& fields) {
  group(fields, 20, 4, 4, 164, 25);
  // The cast turns a pointer to a DoctorHoursWindow member into the base type the helper takes. It
  // is valid only with an owner that really is a DoctorHoursWindow, here this.
  shownOnly(fields, 20, 50, 3, 72, static_cast<Window* Object::*>(&DoctorHoursWindow::surnameEdit), this);
  shownOnly(fields, 20, 125, 3, 35, static_cast<Window* Object::*>(&DoctorHoursWindow::aliasEdit), this);
  group(fields, 21, 171, 4, 407, 25);
  edit(fields, 21, c::kOverbook, 132, 3, 31, 19, kNumberText, kFocus);
  group(fields, 22, 4, 32, 574, 179);
  for (int weekday = 0; weekday < 7; ++weekday) {
    // The step of 22 is the same as between the weekday letters in paintHeader; change both
    // together.
    const int y = 24 + 22 * weekday;
    const int first = firstColumnOf(weekday);
    edit(fields, 22, first, 17, y, 31, 19, kNumberText);
    edit(fields, 22, first + 1, 51, y, 31, 19, kNumberText);
    // n runs over begin and end alternately: n = 0 is Beg 1 in column first + 2, and n = 7 is End
    // 4 in first + 9.
    for (int n = 0; n < 8; ++n) timeEdit(fields, 22, first + 2 + n, kPeriodX[n], y);
  }
}

void DoctorHoursWindow::makeLinks(List& links) {
  link(links, c::kKey, kKeyLink, c::kKey);
  // Record fields and table columns share their numbers, which lets initRecord and makeFields use
  // firstColumnOf for fields. The key has its own link above.
  for (int column = 1; column < kColumns; ++column) link(links, column, kChar, column);
}

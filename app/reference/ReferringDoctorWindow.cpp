/*
 * Edits one row of REFER, the referring doctors, as a form. The base document runs the form, and
 * the overrides here supply its table, index, links, fields and rules. Record fields carry the
 * same numbers as the table's columns, so one set of constants serves links, edits and record
 * reads. Two rules guard the data: a provider number must have the right length and be unique, and
 * a doctor still named by claims or patients is not deleted.
 */
#include "app/reference/ReferringDoctorWindow.h"

#include "app/documents/DocumentFind.h"
#include "app/reference/CodeTableForm.h"
#include "app/reference/ReferenceTexts.h"
#include "framework/core/Long.h"
#include "framework/core/VueCode.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Edit.h"
#include "framework/ui/FormText.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

using namespace codeform;
namespace c = col::refer;

namespace {
constexpr unsigned kReferLookUp = 0x71;
// Opens the speciality list from the speciality field; the surname and the provider number share
// the lookup code above.
constexpr unsigned kSpecialityLookUp = 0x14;
constexpr unsigned kProviderLength = 6;
}  // namespace

ReferringDoctorWindow::ReferringDoctorWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 420, 179), texts::kReferringDoctorTitle, 3, 5, initial, hidden) {
  // Called here and not left to the base constructor, because virtual calls reach this class's
  // overrides only once its own constructor body runs.
  initDocument(1);
}

// The opener finds this window open: a blank record after the shown one
// was saved.
void ReferringDoctorWindow::add(Event&) { findDocument(kTypeId, 1); }

// Patients name their referring doctor too; the delete rule has already
// looked for claims.
void ReferringDoctorWindow::okDelete(Event& e) {
  // No links are set on this view: it is only asked whether a row exists, and none of its fields
  // are read.
  Vue patients;
  List tables(1);
  tables.insert(new String(tablePath(tbl::kPatient)));
  patients.setDataBases(tables);
  // The seek goes by the patients' referring-doctor index, so the key sought is the doctor's key,
  // not a patient's.
  patients.body()->indexNumber = tag::patient::kRefer;
  Record rec = dialog->getRecord();
  String key = rec.getString(c::kKey);
  int found = 0;
  patients.seek(key, found);
  if (found) {
    refuseDelete(texts::kReferrerHasPatients);
    // Set to 1 after the refusal message; the path that lets the delete go on sets 0.
    e.handled = 1;
    return;
  }
  e.handled = 0;
}

// The provider number goes into the Ministry's claim file in 6 places.
void ReferringDoctorWindow::validateRecord(Event& e) {
  Record rec = dialog->getRecord();
  String number = rec.getString(c::kDoctorno);
  // Trims a copy, so padding does not count towards the length and the record stays as typed. For
  // example, \"12345\" has 5 characters and is refused, as is an empty number with 0. Only the
  // length is tested here.
  number.trim();
  if (number.length() == kProviderLength) {
    e.handled = 0;
    return;
  }
  Record answers;
  Message::make(texts::kDoctorNumberLength, String(FormText::invalidTitle, 0).pText(), Message::kOk,
                Message::kStop, 1, answers);
  // The answer is built for the provider number's column, so that the report points to the field
  // that failed.
  e.result = dialog->saveRecordReport(rec, vcFocusOnly, c::kDoctorno);
  e.handled = 1;
}

void ReferringDoctorWindow::initRecord(Event&) {
  Record rec = dialog->getRecord();
  // Gives a new row its starting speciality, read from the string table. The change is made in a
  // local record and reaches the form through the setRecord call below.
  rec.setString(String(texts::kNewSpeciality, 1), c::kSpecialty);
  dialog->setRecord(rec, 0, 1, 0, 0);
}

void ReferringDoctorWindow::paintHeader(Event& e) {
  // Labels are placed in window coordinates, while edits are placed relative to their group, so
  // moving a group means moving its labels too. For example, the business phone edit is at 201 in
  // a group at 111, thus at 312, to the right of its label at 282.
  paintLabels(dialog, e,
              {{"Surname", 8, 10},
               {"First", 240, 10},
               {"Doctor #", 8, 38},
               {"Phone #", 118, 38},
               {"Bus.", 282, 38},
               {"Addr. 1", 8, 66},
               {"Addr. 2", 8, 88},
               {"City", 248, 66},
               {"Prov.", 248, 88},
               {"Post", 308, 88},
               {"Speciality", 6, 116}});
}

long ReferringDoctorWindow::buttonSet() { return kButtons; }

void ReferringDoctorWindow::dependentCheck(String& table, int& index, int& messageId, int& cascade) {
  // Claims are looked up by their referring-doctor key; patients are checked separately in
  // okDelete.
  table = tablePath(tbl::kClaim);
  index = tag::claim::kReferkey;
  messageId = texts::kReferrerHasClaims;
  cascade = 0;
}

void ReferringDoctorWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kRefer))); }

void ReferringDoctorWindow::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = c::kEditdate;
  timeField = c::kEdittime;
}

void ReferringDoctorWindow::indexNumber(int& index) { index = tag::refer::kName; }

void ReferringDoctorWindow::makeFields(Array& fields) {
  const unsigned long name = Edit::kWords | kUpper | kScroll;
  group(fields, 20, 4, 4, 406, 25);
  edit(fields, 20, c::kSurname, 50, 3, 180, 19, name, lookUp(kReferLookUp) | kFocus);
  edit(fields, 20, c::kFirstname, 262, 3, 140, 19, name);
  group(fields, 21, 4, 32, 104, 25);
  edit(fields, 21, c::kDoctorno, 50, 3, 51, 19, Edit::kNumber, lookUp(kReferLookUp));
  group(fields, 22, 111, 32, 299, 25);
  phone(fields, 22, c::kPhone, 60, 3, 94, 19);
  phone(fields, 22, c::kBusphone, 201, 3, 94, 19);
  group(fields, 23, 4, 60, 406, 47);
  edit(fields, 23, c::kAddress1, 50, 3, 190, 19, kScroll);
  edit(fields, 23, c::kAddress2, 50, 25, 190, 19, kScroll);
  edit(fields, 23, c::kCity, 274, 3, 128, 19, kScroll);
  edit(fields, 23, c::kProvince, 274, 25, 26, 19, Edit::kLetters | Edit::kReplaceOnFirstKey | kUpper);
  edit(fields, 23, c::kPostal, 328, 25, 74, 19, kUpper);
  group(fields, 24, 4, 110, 406, 25);
  edit(fields, 24, c::kSpecialty, 50, 3, 22, 19, Edit::kNumber | Edit::kReplaceOnFirstKey,
       lookUp(kSpecialityLookUp));
}

void ReferringDoctorWindow::makeLinks(List& links) {
  link(links, c::kKey, kKeyLink, c::kKey);
  link(links, c::kSurname, kRequired, c::kSurname);
  link(links, c::kFirstname, kChar, c::kFirstname);
  link(links, c::kDoctorno, kUniqueRequired, c::kDoctorno);
  // Links every column from the phone to the postal code as plain text. This relies on the columns
  // being adjacent in the schema: a column put between them would be linked as text as well.
  for (int column = c::kPhone; column <= c::kPostal; ++column) link(links, column, kChar, column);
  link(links, c::kSpecialty, kChar, c::kSpecialty);
  link(links, c::kEditdate, kDate, c::kEditdate);
  link(links, c::kEdittime, kNumeric, c::kEdittime);
}

// Goes with the kUniqueRequired link of the provider number: the flag asks for uniqueness and this
// names the index over the same column.
void ReferringDoctorWindow::uniqueIndexes(List& indexes) { indexes.insert(new Long(tag::refer::kDoctorno)); }

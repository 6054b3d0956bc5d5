/*
 * Shows a patient together with a doctor who is chosen for the window and is not part of the
 * patient's row. The doctor starts as the logged-on one, can be replaced through the lookup, and
 * is kept in doctorKey, outside the dialog's record. Both ways pass through setDoctor, and
 * afterShowRecord puts the kept doctor back when a patient's record arrives without one. The grid
 * below lists patients by name.
 */
#include "app/clinical/HealthCareDoc.h"

#include <windows.h>

#include "app/clinical/EncounterTexts.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/GridColumns.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/RecordGrid.h"
#include "framework/core/CallBack.h"
#include "framework/core/Point.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

namespace {

constexpr int kSideBarPanel = 17;
constexpr int kSideBarItem = 0;
constexpr int kDoctorGroup = 21;
constexpr int kDateGroup = 22;
constexpr int kBeeps = 5;
// Matches the top byte of the style 0x86400001 of the two doctor fields in makeFields; a lookup
// with another code is ignored by acceptLookUp.
constexpr long kDoctorLookUp = 0x86L << 24;
constexpr long kChar = Link::linkCharacter;
constexpr int kDoctorTable = 1;

// Fields of the patient grid's record.
enum GridField : int {
  kPatientKey = 0,
  kSurname = 1,
  kFirstName = 2,
  kHealthNumber = 3,
  kChart = 5,
  kSubChart = 6,
  kPhone = 7,
  kBirthDate = 8,
};

using Member = Window* HealthCareDoc::*;
// The field rows hold pointers to members of this class, but Field takes members of Object. Such a
// pointer may be used only on an object that really is a HealthCareDoc, which is why makeFields
// passes this along with it.
Window* Object::* member(Member m) { return static_cast<Window* Object::*>(m); }

}  // namespace

HealthCareDoc::HealthCareDoc(Record& initial, int hidden)
    : PatientDoc(Rect(0, 0, 420, 135), encountertext::kHealthCareTitle, kSideBarPanel, kSideBarItem, initial, hidden) {
  initDocument(1);
  openProvinceView();
  // The doctor is set after initDocument, when the dialog can take the names, and before
  // afterCreate ends the setup.
  Record doctor = DocumentFrame::get().doctorRecord();
  setDoctor(doctor);
  if (addButton) addButton->insertCallBack(CallBack(&HealthCareDoc::addHealthCareRecords, this, evClicked));
  afterCreate();
}

int HealthCareDoc::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

void HealthCareDoc::setDoctor(Record& doctor) {
  doctorKey = doctor.getString(logondoctor::kKey);
  providerNumber = doctor.getString(logondoctor::kProvider);
  // The key and provider number are kept even without a dialog, so afterShowRecord can still fill
  // in the doctor later.
  if (!dialog) return;
  Record rec = dialog->getRecord();
  rec.setString(doctorKey, kDoctorKey);
  rec.setString(doctor.getString(logondoctor::kSurname), kDoctorSurname);
  rec.setString(doctor.getString(logondoctor::kAlias), kDoctorAlias);
  dialog->setRecord(rec, 0, 0, 0, 0);
  showDoctor();
}

// The doctor is no part of the patient: the loaded record follows it, so
// that choosing one asks nobody to save the patient.
void HealthCareDoc::showDoctor() {
  Record rec = dialog->getRecord();
  // The same three values go into the loaded record as into the current one, so a comparison of
  // the two finds no difference in them. Both callers have checked the dialog, which is used here
  // without a test.
  for (int field : {kDoctorKey, kDoctorSurname, kDoctorAlias}) dialog->recordLoaded.setString(rec.getString(field), field);
  if (doctorField) doctorField->setWindowText(rec.getString(kDoctorSurname).pText());
  if (aliasField) aliasField->setWindowText(rec.getString(kDoctorAlias).pText());
}

void HealthCareDoc::acceptLookUp(long lookUpCode, Record& chosen) {
  if (lookUpCode != kDoctorLookUp) return;
  Record doctor;
  // The lookup's row has its own field order, with the provider number in 4 and the alias in 7, so
  // it is rearranged into the layout of a logged-on doctor, the one form setDoctor reads.
  doctor.setString(chosen.getString(0), logondoctor::kKey);
  doctor.setString(chosen.getString(1), logondoctor::kSurname);
  doctor.setString(chosen.getString(7), logondoctor::kAlias);
  doctor.setString(chosen.getString(4), logondoctor::kProvider);
  setDoctor(doctor);
}

void HealthCareDoc::afterShowRecord(Event& e) {
  e.handled = 0;
  // A record that already names a doctor is left alone, so the fill below happens once for each
  // record shown.
  if (!dialog || dialog->getRecord().getString(kDoctorKey).length()) return;
  Record rec = dialog->getRecord();
  rec.setString(doctorKey, kDoctorKey);
  // Loads from the doctor's table up to the doctor's table, so the names are fetched by the key
  // just set and the patient's own fields are not read again.
  rec = formVue.loadRecord(rec, kDoctorTable, kDoctorTable);
  dialog->setRecord(rec, 0, 0, 0, 0);
  showDoctor();
}

void HealthCareDoc::addHealthCareRecords(Event& e) {
  e.handled = 0;
  for (int n = 0; n < kBeeps; ++n) MessageBeep(0);
}

void HealthCareDoc::paintHeader(Event& e) {
  PatientDoc::paintHeader(e);
  e.handled = 0;
  // As on the encounter form, labels are drawn on the pass with modifier 1; their places are fixed
  // and must follow the groups in makeFields.
  if (e.modifier != 1 || !dialog) return;
  const struct {
    const char* text;
    int x, y;
  } labels[] = {{"Doctor", 9, 60}, {"From", 8, 87}, {"To", 133, 87}};
  for (const auto& l : labels) {
    Point at(l.x, l.y);
    dialog->textOut(at, l.text);
  }
}

Rect HealthCareDoc::gridInsets() { return Rect(-4, 100, 6, 102); }

long HealthCareDoc::buttonSet() { return static_cast<long>(0x40000000UL); }

void HealthCareDoc::tableList(List& tables) {
  // The order gives the table positions used in makeLinks: PATIENT is 0 and DOCTOR is 1, the value
  // of kDoctorTable.
  for (int id : {tbl::kPatient, tbl::kDoctor}) tables.insert(new String(tablePath(id)));
}

// The grid uses the same index, so stepping through patients on the form follows the order of the
// list.
void HealthCareDoc::indexNumber(int& index) { index = tag::patient::kName; }

void HealthCareDoc::makeFields(Array& fields) {
  makePatientHeaderFields(fields, 0, 0);
  CallBack none;
  const struct {
    ClassType kind;
    int parent;
    int own;
    Rect rect;
    const char* caption;
    int field;
    unsigned long style;
    unsigned long editStyle;
    // Fields inside a group count from its corner: the From date at 45, 3 in the group at 4, 81
    // stands at 49, 84 of the form, after its label at 8, 87.
    Member handle;
  } rows[] = {
      {ctGroup, 0, kDoctorGroup, Rect(4, 54, 164, 25), "", 0, 0x1, 0, nullptr},
      {ctEdit, kDoctorGroup, 0, Rect(50, 3, 72, 19), "", kDoctorSurname, 0x86400001, 0x40000000,
       &HealthCareDoc::doctorField},
      {ctEdit, kDoctorGroup, 0, Rect(125, 3, 35, 19), "", kDoctorAlias, 0x86400001, 0x40000000,
       &HealthCareDoc::aliasField},
      {ctPushButton, 0, 0, Rect(171, 54, 238, 24), "Add Health Care Records", 0, 0x1, 0, &HealthCareDoc::addButton},
      {ctGroup, 0, kDateGroup, Rect(4, 81, 406, 25), "", 0, 0x1, 0, nullptr},
      {ctEditDate, kDateGroup, 0, Rect(45, 3, 80, 19), "", 0, 0x88020001, 0, &HealthCareDoc::fromDate},
      {ctEditDate, kDateGroup, 0, Rect(146, 3, 80, 19), "", 0, 0x88000001, 0, &HealthCareDoc::toDate},
  };
  for (const auto& f : rows) {
    Attr attr(nullptr, f.rect, String(f.caption), 0, static_cast<long>(f.editStyle));
    // The object and the member go together: a row without a handle passes null for both.
    fields.insert(new Field(attr, none, static_cast<long>(f.style), f.field, f.kind, f.parent, f.own,
                            f.handle ? this : nullptr, f.handle ? member(f.handle) : nullptr));
  }
  // The grid is created without a size; its place comes from gridInsets.
  addRecordGrid(fields, this, Rect(0, 0, 0, 0), 0xC8000000UL, Field::kindNone);
}

void HealthCareDoc::makeLinks(List& links) {
  makePatientHeaderLinks(links, 0, 1);
  // The doctor's key relates to the doctor table but has no column in the patient's row, so a
  // choice of doctor is not stored with the patient. The existence check is off as well, which
  // lets a record pass while its doctor is still empty.
  constexpr long kRelatesDoctor = 0x400000L | Link::linkNoColumn | Link::linkNoExistCheck | kChar;
  constexpr long kReadOnly = Link::linkReadOnly | kChar;
  links.insert(new Link(kDoctorKey, kRelatesDoctor, col::patient::kPatkey, 0, 0));
  links.insert(new Link(kDoctorSurname, kReadOnly, col::doctor::kSurname, kDoctorTable, 0));
  links.insert(new Link(kDoctorAlias, kReadOnly, col::doctor::kAlias, kDoctorTable, 0));
}

void HealthCareDoc::gridTableList(List& tables) { tables.insert(new String(tablePath(tbl::kPatient))); }

void HealthCareDoc::gridIndexNumber(int& index) { index = tag::patient::kName; }

void HealthCareDoc::makeGridFields(Array& columns) {
  const long search = Field::kindTextAlt;
  addGridColumns(columns, kPatientKey, {
      {"Surname", kSurname, 110, search},
      {"First", kFirstName, 92, Field::kindTextAlt},
      {"Birthdate", kBirthDate, 62, Field::kindDate},
      {"Phone #", kPhone, 94, search},
      {"Chart #", kChart, 67, search},
      {"", kSubChart, 22, Field::kindTextAlt},
      {"Health #", kHealthNumber, 92, search},
  }, false);
}

void HealthCareDoc::makeGridLinks(List& links) {
  namespace pc = col::patient;
  const struct {
    int field;
    long flags;
    int column;
  } spec[] = {
      {kPatientKey, kChar, pc::kPatkey},    {kSurname, kChar, pc::kSurname},     {kFirstName, kChar, pc::kFirstname},
      {kHealthNumber, kChar, pc::kHealthno}, {kChart, kChar, pc::kChartno},      {kSubChart, kChar, pc::kSubchartno},
      {kPhone, kChar, pc::kPhoneno},         {kBirthDate, Link::linkDate, pc::kBirthdate},
  };
  // Every column comes from table 0, the only one gridTableList names; the birth date alone needs
  // the date flag instead of the character one.
  for (const auto& l : spec) links.insert(new Link(l.field, l.flags, l.column, 0, 0));
}

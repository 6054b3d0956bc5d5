/*
 * Shows and edits one patient's demographic record, with the names of the referring doctor, payer,
 * next of kin and primary doctor read from related tables. makeFields() describes the controls,
 * makeLinks() ties record fields to columns, and tableList() gives the tables that those links
 * address by position. A second Vue, defaultVue, reads and writes default texts; they stand in for
 * empty notes in beforeShowRecord() and are taken out again in validateRecord(). The three notes
 * share one area: gridTable points at the note on show, and selectNote() swaps it while the others
 * wait out of sight.
 */
#include "app/patients/PatientInfoDoc.h"

#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FrameHelpers.h"
#include "app/documents/LinkRows.h"
#include "app/patients/PatientTexts.h"
#include "app/patients/rules/PatientRules.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace {

namespace pcol = col::patient;
using F = PatientInfoDoc::InfoField;

constexpr int kSideBarPatientPanel = 2;
constexpr long kChar = Link::linkCharacter;
// Names that come from a related row carry the read-only flag, so this form displays them without
// owning them.
constexpr long kRelated = Link::linkReadOnly | Link::linkCharacter;
// A note that is not on show is parked at this coordinate with zero size instead of being
// destroyed, so its window still holds its text for markNotes().
constexpr int kOutOfSight = -10000;

// Groups of the form (the header is group 20).
enum Group : int {
  // The groups after this one count upwards, so kReferGroup is 22 and kPayerGroup is 28. A control
  // names its parent by this number in makeFields().
  kAddressGroup = 21,
  kReferGroup,
  kPrimaryGroup,
  kCodesGroup,
  kKinGroup,
  kMarksGroup,
  kNotesGroup,
  kPayerGroup,
};

// A null text pointer becomes an empty string first, so callers can compare notes and test for
// empty without a null check of their own.
std::string textOf(const String& s) { return patients::trimmed(s.pText() ? s.pText() : ""); }

// Field takes a pointer to a member of Object, so the derived member pointer is cast down to the
// base type. That is valid only when it is applied to an object that really is a PatientInfoDoc,
// which is why a field that uses it is also given this.
Window* Object::* member(Window* PatientInfoDoc::* m) { return static_cast<Window* Object::*>(m); }

}  // namespace

PatientInfoDoc::PatientInfoDoc(int index, int mode, Record& initial, int hidden)
    : PatientDoc(Rect(0, 0, 420, 343), texts::kPatientInfoTitle, kSideBarPatientPanel, 0, initial, hidden) {
  // loadDefaultText() seeks through defaultVue, so the links, the table and the index must be in
  // place before the first default is loaded below.
  List links(1);
  links.insert(new Link(col::defaults::kKey, Link::linkAutoKey | kChar, col::defaults::kKey, 0, 0));
  links.insert(new Link(col::defaults::kLocation, kChar, col::defaults::kLocation, 0, 0));
  links.insert(new Link(col::defaults::kDesc, kChar, col::defaults::kDesc, 0, 0));
  links.insert(new Link(col::defaults::kText, kChar, col::defaults::kText, 0, 0));
  defaultVue.setLinks(links);
  List tables(1);
  tables.insert(new String(tablePath(tbl::kDefault)));
  defaultVue.setDataBases(tables);
  defaultVue.body()->indexNumber = tag::defaults::kLocation;
  defaultCity = loadDefaultText(texts::kDefaultCity);
  defaultProvince = loadDefaultText(texts::kDefaultProvince);
  defaultPostal = loadDefaultText(texts::kDefaultPostal);
  defaultNote1 = loadDefaultText(texts::kDefaultNote1);
  defaultNote2 = loadDefaultText(texts::kDefaultNote2);
  // indexNumber() hands out viewIndex and nodeRecord() reads statusMode, so both get their values
  // before initDocument() builds the document.
  viewIndex = index;
  statusMode = mode;
  initDocument(1);
  // The Note1 field is bound to gridTable in makeFields(), not to note1. The pointer is copied
  // here, while gridTable still means Note1; after selectNote() has run it may point at another
  // note, and Note1 could no longer be found through it.
  note1 = gridTable;
  openProvinceView();
  if (kinButton) kinButton->insertCallBack(CallBack(&PatientInfoDoc::gotoNextOfKin, this, evClicked));
  if (noteGroup) {
    // Button 0 is Note1, the note that gridTable points at to begin with.
    noteGroup->setCheckAt(0, 1);
    noteGroup->insertCallBack(CallBack(&PatientInfoDoc::selectNote, this, evClicked));
  }
  if (zoomButton) zoomButton->insertCallBack(CallBack(&PatientInfoDoc::zoomNote, this, evClicked));
  if (note1) note1->insertCallBack(CallBack(&PatientInfoDoc::noteKillFocus, this, evOkKillFocus));
  if (note2) note2->insertCallBack(CallBack(&PatientInfoDoc::noteKillFocus, this, evOkKillFocus));
  if (history) history->setEditOption(1);
  afterCreate();
}

int PatientInfoDoc::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

// Chooses the index and the starting key for walking through patients. Modes 1 to 4 put a status
// letter in the node, so mode 3 takes letters[2], "V", and walks the status index; other values,
// such as the initial -1, walk by name. This replaces the index given to the constructor, and
// formVue must be set to the same one that indexNumber() reports.
void PatientInfoDoc::nodeRecord(Record& node, int& fragment) {
  static const char* const letters[] = {"R", "O", "V", "I"};
  fragment = 0;
  viewIndex = tag::patient::kStatus;
  if (statusMode >= 1 && statusMode <= 4) {
    node.setString(String(letters[statusMode - 1]), patientheader::kStatus);
  } else {
    viewIndex = tag::patient::kName;
  }
  formVue.body()->indexNumber = viewIndex;
}

void PatientInfoDoc::indexNumber(int& index) { index = viewIndex; }

// The two codes handled here are the top bytes of the flags given to the Note1 and Note2 fields in
// makeFields(): 0x36400080 gives 0x36000000. A lookup from a note starts at that note's default
// text name; other codes are left to the base class.
void PatientInfoDoc::lookUpNode(long lookUpCode, Record& node) {
  if (lookUpCode == 0x36000000L) {
    node.setString(String(texts::kDefaultNote1, 1), 0);
  } else if (lookUpCode == 0x35000000L) {
    node.setString(String(texts::kDefaultNote2, 1), 0);
  } else {
    PatientDoc::lookUpNode(lookUpCode, node);
  }
}

// City and Province share the 0x45 top byte in their field flags, so a lookup from either one
// arrives here and fills the city, province and postal code together. The texts go straight into
// the windows, not into a Record.
void PatientInfoDoc::acceptLookUp(long lookUpCode, Record& chosen) {
  if (lookUpCode != 0x45000000L) return;
  if (cityEdit) cityEdit->setWindowText(chosen.getString(1).pText());
  if (provinceEdit) provinceEdit->setWindowText(chosen.getString(2).pText());
  if (postalEdit) postalEdit->setWindowText(chosen.getString(5).pText());
}

// Saves the patient on show, then turns the form into a new patient that keeps the shared data
// such as address, doctors and payer. If the save does not succeed, nothing is cleared.
void PatientInfoDoc::copy(Event&) {
  if (!dialog->doSaveRecord()) return;
  Record rec = dialog->getRecord();
  // Field 0 is the patient key. It is emptied along with what belongs to one person, so the copy
  // does not carry the identity of the patient it came from.
  for (int field : {0, patientheader::kFirstName, patientheader::kHealthNumber, patientheader::kVersion, patientheader::kSex,
                    patientheader::kEligibility, patientheader::kStatus, patientheader::kChart, patientheader::kSubChart}) {
    rec.setString(String(), field);
  }
  // Date fields need Date::kBlank to be empty, whereas the time stamp is reset with a plain 0.
  for (int field : {patientheader::kBirthDate, patientheader::kExpiry, patientheader::kStampDate}) rec.setLong(Date::kBlank, field);
  rec.setLong(0, patientheader::kStampTime);
  dialog->setRecord(rec, 1, 1, 0, 0);
  // The surname is still present in the first setRecord() and is removed in this second pass,
  // which starts from the record as the dialog now holds it.
  Record shown = dialog->getRecord();
  shown.setString(String(), patientheader::kSurname);
  dialog->setRecord(shown, 0, 1, 0, 0);
}

void PatientInfoDoc::add(Event& e) {
  Record blank;
  DocumentFrame::get().openDocument(doc::kPatientInfo, blank, 1, -1, 1);
  e.handled = 1;
}

// Prepares a record for display: sets the kin button, puts default texts into empty notes and
// marks the radio buttons. The showing flag makes a nested call return at once, so a setRecord()
// that raises this event again cannot recurse.
void PatientInfoDoc::beforeShowRecord(Event&) {
  if (showing) return;
  showing = 1;
  Record rec = dialog->getRecord();
  // gotoNextOfKin() needs a related patient, so the button is off while no kin surname was found.
  if (kinButton) kinButton->enableWindow(textOf(rec.getString(F::kKinSurname)).empty() ? 0 : 1);
  if (textOf(rec.getString(F::kNote1)).empty()) rec.setString(defaultNote1, F::kNote1);
  if (textOf(rec.getString(F::kNote2)).empty()) rec.setString(defaultNote2, F::kNote2);
  // The windows do not hold this record yet, so the marks are worked out from rec. A note that was
  // just filled with its default equals that default and stays unmarked.
  markNotes(0, rec);
  dialog->setRecord(rec, 1, 1, 0, 0);
  showing = 0;
}

void PatientInfoDoc::okCopy(Event& e) { e.handled = 1; }

// Undoes what beforeShowRecord() filled in: a note that still equals its default goes back to
// empty. Such a patient therefore follows later changes of the default text instead of keeping a
// copy of the old one. The record is fetched after the base class has run, so that any change made
// there is kept.
void PatientInfoDoc::validateRecord(Event& e) {
  PatientDoc::validateRecord(e);
  Record rec = dialog->getRecord();
  if (textOf(rec.getString(F::kNote1)) == textOf(defaultNote1)) rec.setString(String(), F::kNote1);
  if (textOf(rec.getString(F::kNote2)) == textOf(defaultNote2)) rec.setString(String(), F::kNote2);
  dialog->setRecord(rec, 0, 0, 0, 0);
}

// Saves the text of the focused control as a new default, after savePatientDefault() has had the
// first chance to deal with the request. City, province, postal code, Note1 and Note2 qualify;
// with the focus elsewhere, History included, the user is told that there is no default to save.
void PatientInfoDoc::saveDefault(Event& e) {
  e.handled = 1;
  if (savePatientDefault(0)) return;
  Window* focus = Qel::pWinFocus;
  const struct {
    Window* control;
    String* value;
    int keyId;
  } places[] = {{cityEdit, &defaultCity, texts::kDefaultCity},
                {provinceEdit, &defaultProvince, texts::kDefaultProvince},
                {postalEdit, &defaultPostal, texts::kDefaultPostal},
                {note1, &defaultNote1, texts::kDefaultNote1},
                {note2, &defaultNote2, texts::kDefaultNote2}};
  Record answers;
  for (const auto& p : places) {
    // A control that was not created is skipped, because its null pointer would otherwise match a
    // null focus.
    if (!p.control || focus != p.control) continue;
    if (Message::make(texts::kSaveDefaultText, texts::kSaveDefaultTitle, Message::kYes | Message::kNo,
                      Message::kQuestion, 1, answers) != Message::kAnswerYes) {
      return;
    }
    *p.value = p.control->getWindowText();
    storeDefaultText(*p.value, p.keyId);
    return;
  }
  Message::make(texts::kNoDefaultInfoText, texts::kNoDefaultTitle, Message::kOk, Message::kStop, 1, answers);
}

// Fills in a new patient. Card province and address defaults go into blank fields only, so values
// already in the record win, while the notes and the primary doctor are always set. The doctor
// comes from the frame's current doctor record, key and names together, so the names on show match
// the key.
void PatientInfoDoc::initRecord(Event&) {
  Record rec = dialog->getRecord();
  if (textOf(rec.getString(patientheader::kCardProvince)).empty()) rec.setString(String("ON"), patientheader::kCardProvince);
  if (textOf(rec.getString(F::kCity)).empty()) rec.setString(defaultCity, F::kCity);
  if (textOf(rec.getString(F::kProvince)).empty()) rec.setString(defaultProvince, F::kProvince);
  if (textOf(rec.getString(F::kPostal)).empty()) rec.setString(defaultPostal, F::kPostal);
  rec.setString(defaultNote1, F::kNote1);
  rec.setString(defaultNote2, F::kNote2);
  Record doctor = DocumentFrame::get().doctorRecord();
  rec.setString(doctor.getString(col::doctor::kKey), F::kDoctorKey);
  rec.setString(doctor.getString(col::doctor::kSurname), F::kDoctorSurname);
  rec.setString(doctor.getString(col::doctor::kFirstname), F::kDoctorFirstName);
  dialog->setRecord(rec, 0, 1, 0, 0);
}

void PatientInfoDoc::statusText(Event&) { dialog->setWindowTextSuffix(patientStatusText().pText()); }

// Draws the captions that have no control of their own. Positions are relative to the window,
// while the edits in makeFields() are placed inside their group: the City edit at (274, 3) in the
// group at (4, 74) lands at (278, 77), beside its label at (248, 80). Move a group and its labels
// here must move too.
void PatientInfoDoc::paintHeader(Event& e) {
  PatientDoc::paintHeader(e);
  e.handled = 0;
  if (e.modifier != 1) return;
  const struct {
    int textId, x, y;
  } labels[] = {{texts::kInfoAddress1, 8, 80},        {texts::kInfoCity, 248, 80},    {texts::kInfoAddress2, 8, 102},
                {texts::kInfoProvince, 248, 102},     {texts::kInfoPostal, 308, 102}, {texts::kInfoReferDoctor, 8, 130},
                {texts::kInfoFirst, 128, 130},        {texts::kInfoPrimaryDoctor, 210, 130},
                {texts::kInfoFirst, 334, 130},        {texts::kInfoCode1, 8, 158},    {texts::kInfoCode2, 148, 158},
                {texts::kInfoCode3, 280, 158},        {texts::kInfoSurname, 8, 186},  {texts::kInfoFirst, 138, 186},
                {texts::kInfoPayer, 230, 213}};
  dialog->textColor(0);
  for (const auto& l : labels) {
    Point at(l.x, l.y);
    dialog->labelOut(at, String(l.textId, 1).pText());
  }
}

Rect PatientInfoDoc::gridInsets() { return Rect(-4, 236, 6, 238); }

long PatientInfoDoc::buttonSet() {
  return static_cast<long>(Dialog::kOk | Dialog::kCancel | Dialog::kSave | Dialog::kAdd | Dialog::kDelete |
                           Dialog::kCopy | Dialog::kFind | Dialog::kFirst | Dialog::kPrior | Dialog::kNext |
                           Dialog::kLast | Dialog::kEditedPanel);
}

// The position in this list is the table number used in makeLinks(). The patient table is listed
// three times so that three rows can be held at once: 0 is the patient, 2 the payer and 3 the next
// of kin. Table 1 is the referring doctor and 4 the primary doctor.
void PatientInfoDoc::tableList(List& tables) {
  for (int id : {tbl::kPatient, tbl::kRefer, tbl::kPatient, tbl::kPatient, tbl::kDoctor}) {
    tables.insert(new String(tablePath(id)));
  }
}

// Builds the form from tables of groups and controls. A group's rectangle is relative to the
// window and a control's to its group; controls with group 0, such as the kin button, use window
// positions. Where bound is set, the member it names receives the window that is created, and the
// code elsewhere tests these members for null.
void PatientInfoDoc::makeFields(Array& fields) {
  makePatientHeaderFields(fields, 1, 1);
  CallBack none;
  struct Box {
    int group;
    Rect rect;
    unsigned long flags;
    Window* PatientInfoDoc::* bound;
  };
  const Box groups[] = {
      {kAddressGroup, Rect(4, 74, 406, 47), Field::kindNone, nullptr},
      {kReferGroup, Rect(4, 124, 200, 25), Field::kindNone, nullptr},
      {kPrimaryGroup, Rect(207, 124, 203, 25), Field::kindNone, nullptr},
      {kCodesGroup, Rect(4, 152, 406, 25), Field::kindNone, nullptr},
      {kKinGroup, Rect(4, 180, 208, 25), Field::kindNone, nullptr},
      {kMarksGroup, Rect(267, 180, 143, 25), Field::flagRegionFocus, nullptr},
      {kNotesGroup, Rect(4, 208, 160, 25), Field::flagRegionFocus, &PatientInfoDoc::noteGroup},
      {kPayerGroup, Rect(225, 208, 185, 25), Field::kindNone, nullptr},
  };
  for (const Box& g : groups) {
    Attr attr(nullptr, g.rect, String());
    fields.insert(new Field(attr, none, static_cast<long>(g.flags), 0, ctGroup, 0, g.group,
                              g.bound ? this : nullptr, g.bound ? member(g.bound) : nullptr));
  }
  struct Control {
    int group;
    int recordField;
    ClassType type;
    Rect rect;
    const char* caption;
    unsigned long editStyle;
    unsigned long fieldFlags;
    Window* PatientInfoDoc::* bound;
  };
  constexpr unsigned long kScroll = 0x80UL;
  constexpr unsigned long kNames = 0x04000000UL;
  constexpr unsigned long kDisabledButton = Field::flagDisabled | static_cast<unsigned long>(Field::kindNone);
  const Control controls[] = {
      {kAddressGroup, F::kAddress1, ctEdit, Rect(50, 3, 190, 19), "", kScroll, 0x80UL, nullptr},
      {kAddressGroup, F::kAddress2, ctEdit, Rect(50, 25, 190, 19), "", kScroll, 0x80UL, nullptr},
      {kAddressGroup, F::kCity, ctEdit, Rect(274, 3, 128, 19), "", kScroll, 0x45000080UL, &PatientInfoDoc::cityEdit},
      {kAddressGroup, F::kProvince, ctEdit, Rect(274, 25, 26, 19), "", 0x40400008UL, 0x45000080UL,
       &PatientInfoDoc::provinceEdit},
      {kAddressGroup, F::kPostal, ctEdit, Rect(328, 25, 74, 19), "", 0x8UL, 0x80000080UL, &PatientInfoDoc::postalEdit},
      {kReferGroup, F::kReferSurname, ctEdit, Rect(50, 3, 70, 19), "", kNames, 0x71400080UL, nullptr},
      {kReferGroup, F::kReferFirstName, ctEdit, Rect(147, 3, 50, 19), "", kNames, 0x71400080UL, nullptr},
      {kPrimaryGroup, F::kDoctorSurname, ctEdit, Rect(55, 3, 70, 19), "", kNames, 0x86400080UL, nullptr},
      {kPrimaryGroup, F::kDoctorFirstName, ctEdit, Rect(150, 3, 49, 19), "", kNames, 0x86400080UL, nullptr},
      {kCodesGroup, F::kCode1, ctEdit, Rect(50, 3, 85, 19), "", kScroll, 0x75400080UL, nullptr},
      {kCodesGroup, F::kCode2, ctEdit, Rect(185, 3, 85, 19), "", kScroll, 0x74400080UL, nullptr},
      {kCodesGroup, F::kCode3, ctEdit, Rect(317, 3, 85, 19), "", kScroll, 0x73400080UL, nullptr},
      {kKinGroup, F::kKinSurname, ctEdit, Rect(50, 3, 82, 19), "", 0, 0x83400080UL, nullptr},
      {kKinGroup, F::kKinFirstName, ctEdit, Rect(158, 3, 46, 19), "", 0, 0x83400080UL, nullptr},
      {0, 0, ctPushButton, Rect(215, 182, 48, 21), "<- Kin", 0, kDisabledButton,
       &PatientInfoDoc::kinButton},
      {kMarksGroup, F::kInactive, ctCheckBox, Rect(5, 4, 64, 17), "Inactive", 0, Field::kindCheck, nullptr},
      {kMarksGroup, F::kDeceased, ctCheckBox, Rect(68, 4, 71, 17), "Deceased", 0, Field::kindCheck, nullptr},
      {kNotesGroup, 0, ctRadioButton, Rect(4, 5, 47, 17), "Note1", 0, Field::kindNone, &PatientInfoDoc::note1Radio},
      {kNotesGroup, 0, ctRadioButton, Rect(52, 5, 47, 17), "Note2", 0, Field::kindNone, &PatientInfoDoc::note2Radio},
      {kNotesGroup, 0, ctRadioButton, Rect(102, 5, 50, 17), "History", 0, Field::kindNone,
       &PatientInfoDoc::historyRadio},
      {0, 0, ctPushButton, Rect(167, 210, 55, 21), "Zoom ...", 0, Field::kindNone, &PatientInfoDoc::zoomButton},
      {kPayerGroup, F::kPayerSurname, ctEdit, Rect(40, 3, 98, 19), "", 0, 0x83400080UL, nullptr},
      {kPayerGroup, F::kPayerFirstName, ctEdit, Rect(141, 3, 40, 19), "", 0, 0x83400080UL, nullptr},
      {0, F::kNote2, ctNote, Rect(kOutOfSight, kOutOfSight, 0, 0), "", 0, 0x35400080UL, &PatientInfoDoc::note2},
      {0, F::kHistory, ctNote, Rect(kOutOfSight, kOutOfSight, 0, 0), "", 0, 0x80UL, &PatientInfoDoc::history},
  };
  // The group numbers used here were inserted as fields above, so parents come before their
  // children.
  for (const Control& c : controls) {
    Attr attr(nullptr, c.rect, String(c.caption), 0, static_cast<long>(c.editStyle));
    fields.insert(new Field(attr, none, static_cast<long>(c.fieldFlags), c.recordField, c.type, c.group, 0,
                              c.bound ? this : nullptr, c.bound ? member(c.bound) : nullptr));
  }
  // Note1 is the note on show at first; the note area places it as it would
  // place a grid.
  Attr noteAttr(nullptr, Rect(kOutOfSight, kOutOfSight, 0, 0), String());
  // Bound to the base class member gridTable, so that the note area handles Note1 like a grid. The
  // constructor copies the pointer to note1 afterwards.
  fields.insert(new Field(noteAttr, none, static_cast<long>(0x36400080UL), F::kNote1, ctNote, 0, 0, this,
                          static_cast<Window* Object::*>(&DataDocument::gridTable)));
}

// Ties record fields to columns; the last number in a row is the position in tableList(). Payer
// and kin names use the same patient columns and differ only in that number, 2 or 3, so reordering
// the tables would swap or break them.
void PatientInfoDoc::makeLinks(List& links) {
  makePatientHeaderLinks(links, 0, 1);
  linkrows::add(links, {
      {F::kReferKey, 0x400008L, pcol::kReferkey, 0},
      {F::kAddress1, kChar, pcol::kAddr1, 0},
      {F::kAddress2, kChar, pcol::kAddr2, 0},
      {F::kCity, kChar, pcol::kCity, 0},
      {F::kProvince, kChar, pcol::kProvince, 0},
      {F::kPostal, kChar, pcol::kPostal, 0},
      {F::kPayerKey, 0x203808L, pcol::kPayerkey, 0},
      {F::kKinKey, 0x101808L, pcol::kKinkey, 0},
      {F::kDoctorKey, 0x80808L, pcol::kDoctorkey, 0},
      {F::kCode1, kChar, pcol::kCode1, 0},
      {F::kCode2, kChar, pcol::kCode2, 0},
      {F::kCode3, kChar, pcol::kCode3, 0},
      {F::kInactive, Link::linkLogical, pcol::kInactive, 0},
      {F::kDeceased, Link::linkLogical, pcol::kDeceased, 0},
      {F::kNote1, kChar, pcol::kNote1, 0},
      {F::kNote2, kChar, pcol::kNote2, 0},
      {F::kHistory, kRelated, pcol::kHistory, 0},
      {F::kReferSurname, kRelated, col::refer::kSurname, 1},
      {F::kReferFirstName, kRelated, col::refer::kFirstname, 1},
      {F::kPayerSurname, kRelated, pcol::kSurname, 2},
      {F::kPayerFirstName, kRelated, pcol::kFirstname, 2},
      {F::kKinSurname, kRelated, pcol::kSurname, 3},
      {F::kKinFirstName, kRelated, pcol::kFirstname, 3},
      {F::kDoctorSurname, kRelated, col::doctor::kSurname, 4},
      {F::kDoctorFirstName, kRelated, col::doctor::kFirstname, 4},
  });
}

// The key is the text name of the default followed by the kDefaultRow text, the same two parts
// that storeDefaultText() writes to the location and description columns. A default that was never
// stored gives an empty string, which leaves the field it is meant for empty.
String PatientInfoDoc::loadDefaultText(int keyId) {
  String key(keyId, 1);
  key += String(texts::kDefaultRow, 1);
  int found = 0;
  Record row = defaultVue.seek(key, found);
  return found ? row.getString(col::defaults::kText) : String();
}

void PatientInfoDoc::storeDefaultText(const String& text, int keyId) {
  String key(keyId, 1);
  key += String(texts::kDefaultRow, 1);
  int found = 0;
  Record row = defaultVue.seek(key, found);
  // Without a match the row starts blank, so nothing that seek() returned can slip into the new
  // row.
  if (!found) row = Record();
  row.setString(String(keyId, 1), col::defaults::kLocation);
  row.setString(String(texts::kDefaultRow, 1), col::defaults::kDesc);
  row.setString(text, col::defaults::kText);
  String none;
  defaultVue.write(row, none);
}

// Shows on the radio buttons which notes have content of their own. A note counts if it is neither
// empty nor equal to its default; History has no default, so being non-empty is enough. With
// fromControls set the windows are read, which picks up typing that is not yet in the record; a
// missing control falls back to rec.
void PatientInfoDoc::markNotes(int fromControls, Record& rec) {
  auto noteText = [&](Window* control, int field) {
    return textOf(fromControls && control ? control->getWindowText() : rec.getString(field));
  };
  const std::string first = noteText(note1, F::kNote1);
  const std::string second = noteText(note2, F::kNote2);
  const std::string past = noteText(history, F::kHistory);
  if (note1Radio) note1Radio->setWindowIndicia(!first.empty() && first != textOf(defaultNote1));
  if (note2Radio) note2Radio->setWindowIndicia(!second.empty() && second != textOf(defaultNote2));
  if (historyRadio) historyRadio->setWindowIndicia(!past.empty());
}

// Moves the current note out of sight, points gridTable at the chosen one and lets layoutGrid()
// place it. The order of notes[] must match the order of the radio buttons in makeFields(). If the
// choice is out of range or its window is missing, gridTable is unchanged and the same note is
// laid out again.
void PatientInfoDoc::selectNote(Event& e) {
  e.handled = 0;
  if (!noteGroup) return;
  Rect away(kOutOfSight, kOutOfSight, 0, 0);
  if (gridTable) gridTable->moveWindow(away);
  Window* notes[] = {note1, note2, history};
  const int chosen = noteGroup->getCheckAt();
  if (chosen >= 0 && chosen < 3 && notes[chosen]) gridTable = notes[chosen];
  layoutGrid();
  if (gridTable) gridTable->setFocus();
}

// Opens the note on show in a larger pad. History is opened without the edit option and the
// returned text is dropped, so it cannot be changed this way.
void PatientInfoDoc::zoomNote(Event& e) {
  e.handled = 0;
  if (!gridTable) return;
  const bool isHistory = gridTable == history;
  const String text = showNotePad(dialog, gridTable->getWindowText(), 540, 400, !isHistory);
  // gridTable is tested again because it is a member that may have changed while the pad was open.
  if (isHistory || !gridTable) return;
  gridTable->setWindowText(text.pText());
  Record rec = dialog->getRecord();
  markNotes(1, rec);
}

// Saves this patient first, and stays put if that fails, because the form is then reused for the
// kin's record. The kin's key goes into field 0 of an otherwise blank record, which serves as the
// search key.
void PatientInfoDoc::gotoNextOfKin(Event& e) {
  e.handled = 0;
  if (!dialog->doSaveRecord()) return;
  Record current = dialog->getRecord();
  Record kin;
  kin.setString(current.getString(F::kKinKey), 0);
  int here = 0;
  Record loaded = formVue.goOffSet(kin, here, 1);
  dialog->setRecord(loaded, 1, 1, 0, 0);
}

// Refreshes the marks from the windows when Note1 or Note2 loses the focus, and leaves the event
// unhandled so that normal processing goes on.
void PatientInfoDoc::noteKillFocus(Event& e) {
  Record rec = dialog->getRecord();
  markNotes(1, rec);
  e.handled = 0;
}

/*
 * Runs the patient part of a form, from building the header's controls and links to the checks on
 * typing, saving and deleting. A save passes through validateRecord, which settles the patient's
 * status and marks a new record in the event, and writeRecord, which reads that mark and gives a
 * new patient a chart number. The checks share patientCheckVue, which rests on the health-number
 * index and must be put back there after other use. A subclass has to have its controls made
 * before openProvinceView, since callbacks are attached only to controls that exist, and
 * makePatientHeaderLinks sets the patientKeyField that later methods read.
 */
#include "app/patients/PatientDoc.h"

#include <windows.h>

#include <cstdio>

#include "app/documents/DocumentFrame.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/RecordGrid.h"
#include "app/patients/PatientTexts.h"
#include "app/patients/rules/PatientRules.h"
#include "framework/core/CallBack.h"
#include "framework/core/Long.h"
#include "framework/core/Point.h"
#include "framework/core/Qel.h"
#include "framework/data/DataText.h"
#include "framework/data/Link.h"
#include "framework/data/Question.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

namespace {

namespace pcol = col::patient;

constexpr int kHeaderGroup = 20;
// Where a control the user never sees lies.
constexpr int kOff = -10000;
// Link flags of the header beyond the type bits.
constexpr unsigned long kUniqueHealthNumber = 0x80000000UL;
constexpr unsigned long kUniqueChart = 0x40000000UL;
constexpr unsigned long kStatusNode = 0x10000000UL;
constexpr long kChar = Link::linkCharacter;
constexpr long kDate = Link::linkDate;
constexpr long kNumber = Link::linkNumeric;

constexpr long kWhite = 0xFFFFFF;
// Widths to which typed text is padded before it is used as a key in a seek.
constexpr int kHealthNumberWidth = 10;
constexpr int kProvinceWidth = 2;

// Turns a null text into an empty one and trims it, so the comparisons and emptiness tests below
// treat blanks as nothing.
std::string textOf(const String& s) { return patients::trimmed(s.pText() ? s.pText() : ""); }

// Trims and pads a copy; the caller's text stays as typed.
String padded(const String& text, unsigned width) {
  String key(text);
  key.trim();
  return key.pad(width);
}

// The cast to a base member pointer is valid only together with an object that is a PatientDoc, so
// callers hand over this with it.
Window* Object::* member(Window* PatientDoc::* m) { return static_cast<Window* Object::*>(m); }

// Gathers what the completeness rules look at. The birth date is reduced to whether there is one;
// its value plays no part there.
patients::PatientFacts factsOf(Record& rec) {
  patients::PatientFacts f;
  f.surname = textOf(rec.getString(patientheader::kSurname));
  f.firstName = textOf(rec.getString(patientheader::kFirstName));
  f.hasBirthDate = !Date(rec.getLong(patientheader::kBirthDate)).isBlank();
  f.healthNumber = textOf(rec.getString(patientheader::kHealthNumber));
  f.cardProvince = textOf(rec.getString(patientheader::kCardProvince));
  f.sex = textOf(rec.getString(patientheader::kSex));
  return f;
}

}  // namespace

// Prepares patientCheckVue once for two uses: finding a patient by health number and comparing the
// stored version code by patient key. Its record has the key in field 0 but keeps the health
// number and version at their header positions, so the same patientheader constants read both
// records.
PatientDoc::PatientDoc(const Rect& size, int titleId, int panel, int item, Record& initial, int hidden)
    : DataDocument(size, titleId, panel, item, initial, hidden) {
  DocumentFrame::hidePrivateColumns();
  birthTimer.callBack = CallBack(&PatientDoc::onBirthTimer, this, evDefault);
  List links(1);
  links.insert(new Link(0, kChar, pcol::kPatkey, 0, 0));
  links.insert(new Link(patientheader::kHealthNumber, kChar, pcol::kHealthno, 0, 0));
  links.insert(new Link(patientheader::kVersion, kChar, pcol::kVersion, 0, 0));
  patientCheckVue.setLinks(links);
  List tables(1);
  tables.insert(new String(tablePath(tbl::kPatient)));
  patientCheckVue.setDataBases(tables);
  patientCheckVue.body()->indexNumber = tag::patient::kHealthno;
}

// The timer's callback points at this object, so it must not fire after the object is gone.
PatientDoc::~PatientDoc() { birthTimer.kill(); }

// Builds two header lines, or three when extended is set. The frame grows by 20, from 47 to 67, to
// hold the third line, whose edits end at 45 + 19 = 64. The choice is kept in extendedHeader so
// that paintHeader draws the matching captions.
void PatientDoc::makePatientHeaderFields(Array& fields, int focusSurname, int extended) {
  extendedHeader = static_cast<std::int16_t>(extended);
  CallBack none;
  Attr frame(nullptr, Rect(4, 4, 406, extended ? 67 : 47), String());
  fields.insert(new Field(frame, none, Field::kindNone, 0, ctGroup, 0, kHeaderGroup));
  // One row describes one control. The member named in bound receives the control's window
  // pointer, which the checks use later; nullptr stands for a control that no method here needs to
  // reach.
  struct Control {
    int recordField;
    ClassType type;
    Rect rect;
    unsigned long editStyle;
    unsigned long fieldFlags;
    Window* PatientDoc::* bound;
  };
  unsigned long surnameFlags = 0x83000080UL;
  if (focusSurname) surnameFlags |= Field::flagInitialFocus;
  const Control line12[] = {
      // The first name holds a name of eight capitals in the field font;
      // the surname, the date of birth and the age leave it the room they
      // do not need.
      {patientheader::kSurname, ctEdit, Rect(50, 3, 88, 19), 0x04000088UL, surnameFlags, nullptr},
      {patientheader::kFirstName, ctEdit, Rect(164, 3, 74, 19), 0x04000088UL, 0x80UL, nullptr},
      {patientheader::kBirthDate, ctEditDate, Rect(268, 3, 74, 19), 0x3UL, 0x88000002UL, &PatientDoc::birthDateControl},
      {patientheader::kAge, ctEdit, Rect(368, 3, 34, 19), 0x80000000UL, 0x80100UL, &PatientDoc::ageControl},
      {patientheader::kHealthNumber, ctEdit, Rect(50, 24, 92, 19), 0x88UL, 0x82000080UL, &PatientDoc::healthNumberControl},
      {patientheader::kVersion, ctEdit, Rect(145, 24, 28, 19), 0x40400088UL, 0x80UL, &PatientDoc::versionControl},
      {patientheader::kCardProvince, ctEdit, Rect(190, 24, 26, 19), 0x40400008UL, 0x72000080UL,
       &PatientDoc::provinceControl},
      {patientheader::kEligibility, ctEdit, Rect(235, 24, 22, 19), 0x80000000UL, 0x08400080UL, nullptr},
      {patientheader::kSex, ctEdit, Rect(283, 24, 18, 19), 0x20400008UL, 0x80UL, nullptr},
      {patientheader::kExpiry, ctEditDate, Rect(326, 24, 76, 19), 0x3UL, 0x88000002UL, nullptr},
  };
  const Control line3[] = {
      {patientheader::kChart, ctEdit, Rect(50, 45, 73, 19), 0x88UL, 0x78000080UL, &PatientDoc::chartControl},
      {patientheader::kSubChart, ctEdit, Rect(126, 45, 38, 19), 0x88UL, 0x78000080UL, nullptr},
      {patientheader::kPhone, ctEdit, Rect(183, 45, 90, 19), 0x08000000UL, 0x81000008UL, nullptr},
      {patientheader::kBusinessPhone, ctEdit, Rect(276, 45, 90, 19), 0x08000000UL, 0x8UL, nullptr},
      {patientheader::kBusinessExtension, ctEdit, Rect(369, 45, 33, 19), 0x80000080UL, 0x80UL, nullptr},
  };
  // The object and the member pointer go to Field as a pair, or both as null.
  auto add = [&](const Control& c, int group) {
    Attr attr(nullptr, c.rect, String(), 0, static_cast<long>(c.editStyle));
    fields.insert(new Field(attr, none, static_cast<long>(c.fieldFlags), c.recordField, c.type, group, 0,
                            c.bound ? this : nullptr, c.bound ? member(c.bound) : nullptr));
  };
  for (const Control& c : line12) add(c, kHeaderGroup);
  if (extended) {
    for (const Control& c : line3) add(c, kHeaderGroup);
    return;
  }
  // Without the third line a chart edit out of sight keeps the chart number.
  add({patientheader::kChart, ctEdit, Rect(-10000, -10000, 0, 0), 0x8UL, 0x80080UL, &PatientDoc::chartControl}, 0);
}

// patientTable does double duty: it is the table number of the links and also the record field
// that holds the patient's key. A form with PATIENT as table 0 has the key in field 0; a form with
// it as table 2 has the key in field 2. patientKeyField keeps the number for the later look-ups.
void PatientDoc::makePatientHeaderLinks(List& links, int patientTable, int requireNames) {
  patientKeyField = static_cast<std::int16_t>(patientTable);
  long names = kChar;
  if (requireNames) names |= Link::linkRequired;
  // With Qel::dupChart set, two patients may share a chart number, so the unique flag is left out.
  // uniqueIndexes applies the same condition, and the two must stay in step.
  const long chart = static_cast<long>(Qel::dupChart ? kChar : (kUniqueChart | kChar));
  // The status carries the extra node flag only where PATIENT is table 0 of the form.
  const long status = static_cast<long>(patientTable ? kChar : (kStatusNode | kChar));
  const struct {
    int recordField;
    int column;
    long flags;
  } spec[] = {
      {patientTable, pcol::kPatkey, Link::linkAutoKey | kChar},
      {patientheader::kSurname, pcol::kSurname, names},
      {patientheader::kFirstName, pcol::kFirstname, names},
      {patientheader::kBirthDate, pcol::kBirthdate, kDate},
      {patientheader::kHealthNumber, pcol::kHealthno, static_cast<long>(kUniqueHealthNumber | kChar)},
      {patientheader::kCardProvince, pcol::kHcprov, kChar},
      {patientheader::kVersion, pcol::kVersion, kChar},
      {patientheader::kEligibility, pcol::kObecresp, kChar},
      {patientheader::kSex, pcol::kSex, kChar},
      {patientheader::kExpiry, pcol::kExpiry, kDate},
      {patientheader::kChart, pcol::kChartno, chart},
      {patientheader::kSubChart, pcol::kSubchartno, kChar},
      {patientheader::kPhone, pcol::kPhoneno, kChar},
      {patientheader::kBusinessPhone, pcol::kBusno, kChar},
      {patientheader::kBusinessExtension, pcol::kBusext, kChar},
      {patientheader::kStatus, pcol::kStatus, status},
      {patientheader::kStampDate, pcol::kEditdate, kDate},
      {patientheader::kStampTime, pcol::kEdittime, kNumber},
  };
  // The one loop gives the links the same table number; a new header column needs only a row in
  // spec.
  for (const auto& l : spec) links.insert(new Link(l.recordField, l.flags, l.column, patientTable, 0));
}

// Opens the province table for checkProvince and attaches the header's callbacks. It must run
// after the fields were created: a control pointer that is still null is skipped without a
// message, and its check would then not run.
void PatientDoc::openProvinceView() {
  List links(1);
  links.insert(new Link(0, kChar, col::province::kKey, 0, 0));
  links.insert(new Link(1, kChar, col::province::kCode, 0, 0));
  links.insert(new Link(3, kNumber, col::province::kNumber, 0, 0));
  provinceVue.setLinks(links);
  List tables(1);
  tables.insert(new String(tablePath(tbl::kProvince)));
  provinceVue.setDataBases(tables);
  provinceVue.body()->indexNumber = tag::province::kCode;
  if (provinceControl) provinceControl->insertCallBack(CallBack(&PatientDoc::provinceKillFocus, this, evOkKillFocus));
  if (birthDateControl) birthDateControl->insertCallBack(CallBack(&PatientDoc::checkBirthdate, this, evEditChange));
  if (versionControl) versionControl->editLimitText(2);
  if (healthNumberControl) {
    // The two callbacks work as a pair: the first notes the number on entry, the second compares
    // with it on leaving.
    healthNumberControl->insertCallBack(CallBack(&PatientDoc::healthNumberSetFocus, this, evSetFocus));
    healthNumberControl->insertCallBack(CallBack(&PatientDoc::healthNumberKillFocus, this, evOkKillFocus));
  }
}

String PatientDoc::patientStatusText() {
  Record rec = getRecord();
  return String(patients::statusSuffix(textOf(rec.getString(patientheader::kStatus))).c_str());
}

int PatientDoc::checkHealthNumber(const String& number) {
  return patients::isValidHealthNumber(number.pText() ? number.pText() : "") ? 1 : 0;
}

// Compares day numbers against birthdays counted from the birth date. Born 15 June 2000, a patient
// shows "Y:2" on 14 June 2003, because the third birthday still lies ahead, and "Y:3" a day later.
// A child born yesterday shows "D:1"; one born today shows nothing, as the first test also catches
// an equal day.
String PatientDoc::ageText(const Date& birth) {
  Date today;
  today.today();
  if (birth.isBlank() || birth.dayNumber >= today.dayNumber) return String();
  Date oneYear(birth.dayNumber);
  oneYear.addYear(1);
  char text[24];
  if (oneYear.dayNumber > today.dayNumber) {
    std::snprintf(text, sizeof text, "D:%ld", static_cast<long>(today.dayNumber - birth.dayNumber));
    return String(text);
  }
  // The first birthday has been reached here, so counting starts at one.
  int years = 1;
  for (;;) {
    // Starts from the birth date again in each round, so an adjustment addYear makes to one
    // candidate does not carry over to the next.
    Date next(birth.dayNumber);
    next.addYear(years + 1);
    if (next.dayNumber > today.dayNumber) break;
    ++years;
  }
  std::snprintf(text, sizeof text, "Y:%d", years);
  return String(text);
}

// Checks the record before it is written and sets the status it will be saved with. A bad health
// number ends the method at once; a record that is merely incomplete still gets its status.
void PatientDoc::validateRecord(Event& e) {
  // One event travels through the validation and the write of one save:
  // its second word tells writeRecord whether the record was new.
  Record rec = dialog->getRecord();
  e.key = static_cast<std::int16_t>(rec.isBlank());
  const std::string number = textOf(rec.getString(patientheader::kHealthNumber));
  const std::string province = textOf(rec.getString(patientheader::kCardProvince));
  // Only Ontario numbers are tested. An empty number, or one with another or no province, passes.
  if (!number.empty() && province == "ON" && !patients::isValidHealthNumber(number)) {
    e.result = dialog->saveRecordReport(rec, vcInvalid, patientheader::kHealthNumber);
    e.handled = 1;
    return;
  }
  // Must come before checkPatientComplete, which sets handled to 1 when the user chooses to go
  // back to the form.
  e.handled = 0;
  const std::string status = textOf(rec.getString(patientheader::kStatus));
  bool versionChanged = false;
  if (status == "V") {
    // The stored row is wanted by patient key, so the view leaves its health-number index for this
    // one seek.
    patientCheckVue.body()->indexNumber = tag::patient::kPatkey;
    String key = rec.getString(patientKeyField);
    int found = 0;
    Record stored = patientCheckVue.seek(key, found);
    // healthNumberKillFocus seeks by health number and does not set the index itself; without this
    // line it would search the patient keys.
    patientCheckVue.body()->indexNumber = tag::patient::kHealthno;
    // A patient not yet stored counts as unchanged, since there is no earlier version code to
    // compare with.
    versionChanged = found && textOf(stored.getString(patientheader::kVersion)) != textOf(rec.getString(patientheader::kVersion));
  }
  // The answer is 0 for an incomplete patient even if the user chose to save anyway, so the status
  // still reflects the gap.
  const int complete = checkPatientComplete(e, 1);
  rec = dialog->getRecord();
  const std::string after = patients::statusAfterSave(status, versionChanged, complete != 0);
  rec.setString(String(after.c_str()), patientheader::kStatus);
  dialog->setRecord(rec, 0, 0, 0, 0);
}

// Tells whether the patient is complete and, with ask set, lets the user decide what to do about a
// gap. With ask at 0 it neither shows a message nor touches the event. The return value speaks of
// completeness alone; the user's decision travels in the event.
int PatientDoc::checkPatientComplete(Event& e, int ask) {
  Record rec = dialog->getRecord();
  const patients::PatientFacts facts = factsOf(rec);
  const bool complete = patients::isComplete(facts);
  if (!ask || complete) return complete ? 1 : 0;
  MessageBeep(0);
  Record answers;
  const int answer = Message::make(texts::kIncompleteText, texts::kIncompleteTitle, Message::kRetry | Message::kNo,
                                   Message::kQuestion, 1, answers);
  // Retry gives result 0 and also marks the event handled; another answer gives 1 and leaves
  // handled as the caller set it.
  e.result = answer == Message::kAnswerRetry ? 0 : 1;
  if (answer == Message::kAnswerRetry) {
    e.handled = 1;
    Record none;
    // Takes the user to the first field that is missing, with the focus-only code in place of the
    // invalid one.
    dialog->saveRecordReport(none, vcFocusOnly, patients::firstMissingField(facts));
  }
  return 0;
}

// Writes the record through the base class, then gives a new patient a chart number and writes a
// second time. The counter is therefore drawn on after the first write.
void PatientDoc::writeRecord(Event& e) {
  DataDocument::writeRecord(e);
  Record rec = dialog->getRecord();
  const bool isNew = e.key != 0;
  // Clears the mark so that a later write with the same event does not take the record for a new
  // one.
  e.key = 0;
  // A chart number typed by the user is kept, and a record without a surname does not use up a
  // number from the counter.
  if (!isNew || textOf(rec.getString(patientheader::kChart)).size() || textOf(rec.getString(patientheader::kSurname)).empty()) {
    return;
  }
  String chart = nextChartNumber();
  // If the counter gives no number, the patient stays as first written, without a chart number.
  if (!chart.length()) return;
  rec.setString(chart, patientheader::kChart);
  dialog->setRecord(rec, 1, 1, 0, 1);
  String key;
  formVue.write(rec, key);
}

String PatientDoc::nextChartNumber() {
  int ok = 0;
  String chart = DocumentFrame::get().takeCounterText(kChartCounter, ok);
  return ok ? chart : String();
}

// Makes the chart number in the focused edit the starting point of the counter. The return value 1
// means the request was dealt with, which includes a refused supervisor check and the answer No; 0
// means the focus was not in the chart edit, and warn decides whether the user is told.
int PatientDoc::savePatientDefault(int warn) {
  if (!DocumentFrame::get().requireSupervisor()) return 1;
  Record answers;
  if (chartControl && Qel::pWinFocus == chartControl) {
    if (Message::make(texts::kSaveDefaultText, texts::kSaveDefaultTitle, Message::kYes | Message::kNo,
                      Message::kQuestion, 1, answers) == Message::kAnswerYes) {
      String next = chartControl->getWindowText();
      next.trim();
      // The shown number is taken as used, so its successor is stored. An empty edit is stored as
      // empty text and is not incremented.
      if (next.length()) next.increment();
      DocumentFrame::get().storeCounterText(kChartCounter, next);
    }
    return 1;
  }
  if (warn) {
    Message::make(texts::kNoDefaultChartText, texts::kNoDefaultTitle, Message::kOk, Message::kStop, 1, answers);
  }
  return 0;
}

void PatientDoc::saveDefault(Event& e) {
  savePatientDefault(1);
  e.handled = 1;
}

// Runs on each change of the birth date edit: refuses a date after today and refreshes the age
// beside it. Today itself is accepted, though ageText shows no age for it.
void PatientDoc::checkBirthdate(Event& e) {
  e.handled = 0;
  if (!birthDateControl) return;
  // A change that arrives while the message is up must not open a second one; it goes straight on
  // to the age.
  if (!birthMessageShowing) {
    Date today;
    today.today();
    const Date typed(birthDateControl->getWindowLong());
    if (!typed.isBlank() && today.dayNumber < typed.dayNumber) {
      birthMessageShowing = 1;
      MessageBeep(0);
      Record answers;
      Message::make(texts::kBirthdateText, texts::kBirthdateTitle, Message::kOk, Message::kStop, 1, answers);
      birthMessageShowing = 0;
      // The wrong date is cleared later, from the timer's callback, and not inside the edit's own
      // change event.
      birthTimer.start(1);
    }
  }
  if (ageControl) ageControl->setWindowText(ageText(Date(birthDateControl->getWindowLong())).pText());
}

void PatientDoc::onBirthTimer(Event&) {
  // Stopping the timer first makes it fire once per message.
  birthTimer.kill();
  if (!birthDateControl) return;
  birthDateControl->setWindowLong(0);
  birthDateControl->setFocus();
}

// Accepts an empty province or one found in the table. An unknown code is wiped from the edit and
// reported as invalid, and the method answers 0.
int PatientDoc::checkProvince() {
  if (!provinceControl) return 1;
  String text = provinceControl->getWindowText();
  text.trim();
  if (!text.length()) return 1;
  String code = padded(text, kProvinceWidth);
  int found = 0;
  provinceVue.seek(code, found);
  if (found) return 1;
  provinceControl->setWindowText("");
  Record rec = dialog->getRecord();
  dialog->saveRecordReport(rec, vcInvalid, patientheader::kCardProvince);
  return 0;
}

// An unknown province marks the event handled; an empty or known one lets it pass on.
void PatientDoc::provinceKillFocus(Event& e) { e.handled = checkProvince() ? 0 : 1; }

void PatientDoc::healthNumberSetFocus(Event& e) {
  if (healthNumberControl) healthNumberOnFocus = healthNumberControl->getWindowText();
  e.handled = 0;
}

// When a number that belongs to a stored patient has been entered, brings that patient into the
// form. Leaving the edit unchanged or blank does nothing, so simply tabbing through does not
// reload the patient over edits in progress.
void PatientDoc::healthNumberKillFocus(Event& e) {
  e.handled = 0;
  if (!healthNumberControl) return;
  const String text = healthNumberControl->getWindowText();
  if (text == healthNumberOnFocus || textOf(text).empty()) return;
  // Remembers the number just looked up, so leaving the edit again with the same text does not
  // repeat the search.
  healthNumberOnFocus = text;
  String number = padded(text, kHealthNumberWidth);
  int found = 0;
  Record known = patientCheckVue.seek(number, found);
  if (!found) return;
  Window* focused = nullptr;
  long code = 0;
  int table = 0, keyField = 0;
  // The dialog supplies the patient's table and key field here; the focused window and the code
  // come along but are not used.
  dialog->getLookUpInfo(focused, code, table, keyField);
  Record rec = dialog->getRecord();
  // Field 0 of the check view is the patient key, as linked in the constructor. It goes into the
  // form's key field first, because loadRecord then works from that record.
  rec.setString(known.getString(0), keyField);
  formVue.loadRecord(rec, table, table);
  dialog->setRecord(rec, 0, 0, 0, 0);
  dialog->showRecord(table);
}

// Claims are named here for the delete check; the other tables that block a delete are listed in
// okDelete.
void PatientDoc::dependentCheck(String& table, int& index, int& messageId, int& cascade) {
  table = tablePath(tbl::kClaim);
  index = tag::claim::kPatient;
  messageId = texts::kHasClaims;
  cascade = 0;
}

// Answers 1 if no row of the table refers to the patient; otherwise shows the message as a stop
// and answers 0. The view gets no links because only the found flag matters.
int PatientDoc::checkDependents(int tableId, int index, int messageId) {
  Vue rule;
  List tables(1);
  tables.insert(new String(tablePath(tableId)));
  rule.setDataBases(tables);
  rule.body()->indexNumber = index;
  Record rec = dialog->getRecord();
  // The key is read from field 0, which the header links make the patient key when PATIENT is
  // table 0.
  String key = rec.getString(0);
  int found = 0;
  rule.seek(key, found);
  if (!found) return 1;
  const String text(messageId, 1);
  const String title(DataText::noDeletingRecord, 0);
  Question::ask(text.pText(), title.pText(), Question::buttonOk, Question::iconStop);
  return 0;
}

// Goes through the tables in order and stops at the first that still refers to the patient, so the
// user sees one message at most per attempt. PAYXCLAI is searched twice because its rows can name
// the patient under two indexes. A further table that should block the delete needs a row here.
void PatientDoc::okDelete(Event& e) {
  const struct {
    int tableId, index, messageId;
  } rules[] = {
      {tbl::kPayxclai, tag::payxclai::kPatkey, texts::kHasStatementItems},
      {tbl::kPayxclai, tag::payxclai::kAcctkey, texts::kHasStatementItems},
      {tbl::kLabreq, tag::labreq::kPatient, texts::kHasLabRequisitions},
      {tbl::kLabrepor, tag::labrepor::kPatient, texts::kHasLabReports},
      {tbl::kVisit, tag::visit::kPatient, texts::kHasEncounters},
      {tbl::kSchedule, tag::schedule::kPatient, texts::kHasAppointments},
  };
  for (const auto& r : rules) {
    if (!checkDependents(r.tableId, r.index, r.messageId)) {
      e.handled = 1;
      return;
    }
  }
  e.handled = 0;
}

// The patient's CREDIT row goes only once the patient's own delete went
// through, so a delete that fails keeps the patient's insurance data.
void PatientDoc::afterDelete(Event& e) {
  // The key is taken from the dialog's record, which must still hold the deleted patient at this
  // point.
  deleteRelatedRow(tbl::kCredit);
  DataDocument::afterDelete(e);
}

// Deletes the row that a single seek finds; further rows with the same key would remain. Column 0
// and index 0 of the table must both be the patient's key, since the view is linked and searched
// by these numbers.
void PatientDoc::deleteRelatedRow(int tableId) {
  Vue related;
  List links(1);
  links.insert(new Link(0, kChar, 0, 0, 0));
  related.setLinks(links);
  List tables(1);
  tables.insert(new String(tablePath(tableId)));
  related.setDataBases(tables);
  related.body()->indexNumber = 0;
  Record rec = dialog->getRecord();
  String key = rec.getString(0);
  int found = 0;
  Record row = related.seek(key, found);
  if (found) related.del(row, 0);
}

// Fills in the patient's key for this one look-up code and leaves the node untouched for others.
void PatientDoc::lookUpNode(long lookUpCode, Record& node) {
  if (lookUpCode != 0x20000000L) return;
  Record rec = getRecord();
  node.setString(rec.getString(patientKeyField), 0);
}

// The handled field carries the state of the hidden C.P.P. box back to the caller; a form without
// the box answers 0.
void PatientDoc::refreshButtons(Event& e) { e.handled = static_cast<std::int16_t>(cppCheckBox ? cppCheckBox->getCheck() : 0); }

// The age has no link to PATIENT, so it is worked out from the birth date of the record passed in
// lParam.
void PatientDoc::fillDisplayFields(Event& e) {
  auto* rec = reinterpret_cast<Record*>(e.lParam);
  if (!rec) return;
  rec->setString(ageText(Date(rec->getLong(patientheader::kBirthDate))), patientheader::kAge);
}

void PatientDoc::paintHeader(Event& e) {
  e.handled = 0;
  if (e.modifier != 1) return;
  // A separate event asks whether editing is allowed, so the answer does not overwrite the handled
  // flag of the paint event.
  Event asked;
  okEdit(asked);
  const long captionColour = asked.handled ? 0 : kWhite;
  // A colour of -1 means the caption follows the answer of okEdit; 0 and white are fixed. The
  // chart and phone captions belong to the third line and are skipped without it.
  const struct {
    int textId, x, y;
    long colour;
    bool extendedOnly;
  } captions[] = {
      {texts::kHeaderSurname, 8, 10, 0, false},        {texts::kHeaderFirst, 144, 10, 0, false},
      {texts::kHeaderBirth, 246, 10, 0, false},        {texts::kHeaderAge, 349, 10, kWhite, false},
      {texts::kHeaderHealthNumber, 8, 30, -1, false},  {texts::kHeaderProvince, 179, 30, -1, false},
      {texts::kHeaderEligibility, 222, 30, -1, false}, {texts::kHeaderSex, 265, 30, -1, false},
      {texts::kHeaderExpiry, 307, 30, -1, false},      {texts::kHeaderChart, 8, 51, -1, true},
      {texts::kHeaderPhone, 170, 51, -1, true},
  };
  for (const auto& c : captions) {
    if (c.extendedOnly && !extendedHeader) continue;
    dialog->textColor(c.colour < 0 ? captionColour : c.colour);
    Point at(c.x, c.y);
    dialog->labelOut(at, String(c.textId, 1).pText());
  }
}

// Passes the record through the frame's eligibility request before it is saved. The result has to
// reach two copies: the dialog's record, and the one being written, which lParam points to. Of the
// latter only the status and eligibility are replaced.
void PatientDoc::beforeWrite(Event& e) {
  Record rec = getRecord();
  rec = DocumentFrame::get().eligibilityRequest(rec, patientKeyField);
  dialog->setRecord(rec, 0, 0, 0, 0);
  if (auto* writing = reinterpret_cast<Record*>(e.lParam)) {
    writing->setString(rec.getString(patientheader::kStatus), patientheader::kStatus);
    writing->setString(rec.getString(patientheader::kEligibility), patientheader::kEligibility);
  }
  e.handled = 0;
}

void PatientDoc::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = patientheader::kStampDate;
  timeField = patientheader::kStampTime;
}

// Health numbers are listed as unique in either case, chart numbers only while Qel::dupChart is
// off, matching the flags set in makePatientHeaderLinks.
void PatientDoc::uniqueIndexes(List& indexes) {
  indexes.insert(new Long(tag::patient::kHealthno));
  if (!Qel::dupChart) indexes.insert(new Long(tag::patient::kChartno));
}

void PatientDoc::paintLabels(long colour, std::initializer_list<FormLabel> labels) {
  dialog->textColor(colour);
  for (const FormLabel& l : labels) {
    Point at(l.x, l.y);
    dialog->labelOut(at, l.text);
  }
}

void PatientDoc::addEditGrid(Array& fields, const Rect& place) {
  addRecordGrid(fields, this, place, Table::kFramed | Table::kTopTitles | Table::kEditMode, 0x00040001);
}

// The box lies far off the form with no size, so it is never seen; it is there to hold the value
// that refreshButtons reads.
void PatientDoc::addHiddenCppBox(Array& fields, int cppField, int group) {
  CallBack none;
  Attr hidden(nullptr, Rect(kOff, kOff, 0, 0), String(), 0, 0);
  fields.insert(new Field(hidden, none, 0x00080020, cppField, ctCheckBox, group, 0, this,
                          static_cast<Window* Object::*>(&PatientDoc::cppCheckBox)));
}

int PatientDoc::isShownDoctorAccepted(int doctorField) {
  Record rec = getRecord();
  if (rec.isBlank() || DocumentFrame::get().isSupervisorAccepted()) return 1;
  return DocumentFrame::get().checkDoctorPassword(rec.getString(doctorField), 0) ? 1 : 0;
}

void PatientDoc::takeDoctorNames(Record& rec, int keyField, int surnameField, int aliasField) {
  Record doctor = DocumentFrame::get().doctorRecord();
  rec.setString(doctor.getString(logondoctor::kKey), keyField);
  rec.setString(doctor.getString(logondoctor::kSurname), surnameField);
  rec.setString(doctor.getString(logondoctor::kAlias), aliasField);
}

// A province already given is kept. Filling in "ON" also brings the record under the health-number
// test of validateRecord.
void PatientDoc::defaultCardProvince(Record& rec) {
  String province = rec.getString(patientheader::kCardProvince);
  if (province.trim().length() == 0) rec.setString(String("ON"), patientheader::kCardProvince);
}

void PatientDoc::showWalkTitle(int titleId, int suffixId) {
  String title(titleId, 1);
  title += String(suffixId, 1);
  if (dialog) dialog->setWindowText(title.pText());
}

void PatientDoc::showStatusSuffix(int statusId) {
  String text = statusId ? String(statusId, 1) : String();
  text += patientStatusText();
  if (dialog) dialog->setWindowTextSuffix(text.pText());
}

// The list is never empty: a reader can tell a stored record, with two entries, from one without a
// key, with a single empty entry.
List PatientDoc::patientReportRecords(int patientField, int keyField) {
  List parameters(1);
  Record rec = getRecord();
  if (rec.getString(keyField).length()) {
    parameters.insert(new String(rec.getString(patientField)));
    parameters.insert(new String(rec.getString(keyField)));
  } else {
    parameters.insert(new String());
  }
  return parameters;
}

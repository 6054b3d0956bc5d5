/*
 * Runs the encounter form: one visit with its patient, doctor, notes and a grid of diagnoses. The
 * walk mode given to the constructor decides in nodeRecord and indexNumber which encounters are
 * stepped through. Diagnoses are held in the buffered gridVue while the encounter is edited;
 * writeRecord first stores the encounter, then has commitDiagnoses put them under its key. gridKey
 * remembers which encounter the grid is pointed at, so that showing the same one again keeps what
 * is held. Archiving takes its own way to the table and leaves the record no longer changeable.
 */
#include "app/clinical/EncounterDoc.h"

#include <windows.h>

#include "app/clinical/EncounterTexts.h"
#include "app/documents/CounterService.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FrameHelpers.h"
#include "app/documents/FrameOptions.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "framework/core/CallBack.h"
#include "framework/core/Long.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Table.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"

namespace {

namespace r = encounterrec;

constexpr int kSideBarPatientPanel = 2;
constexpr int kNoSideBarItem = -1;
constexpr int kWidth = 528;
constexpr int kWidthWithEditButtons = 592;
constexpr int kLeastHeight = 343;
// The wave file of an encounter: its key from the third character on.
constexpr int kWaveNameStart = 2;
constexpr int kWaveNameLength = 8;
constexpr const char* kWaveExtension = ".WAV";
// The voice note's text is this bare extension while a recording has no file name yet; writeRecord
// tests for it.
constexpr const char* kPendingRecording = ".WAV";
constexpr const char* kNoEncounter = "9999999999";

bool isBlankText(String text) { return text.trim().length() == 0; }

String letter(char c) { return String(std::string(1, c).c_str()); }

}  // namespace

EncounterDoc::EncounterDoc(int walkMode, int selector, Record& initial, int hidden)
    : DoctorRecordDoc(Rect(0, 0, kWidth, kLeastHeight), encountertext::kTitle, kSideBarPatientPanel, kNoSideBarItem,
                      initial, hidden, r::kCpp),
      walk(walkMode),
      stateSelector(selector) {
  gridVue.body()->isBuffered = 1;
  List links(1);
  links.insert(new Link(0, Link::linkAutoKey | Link::linkCharacter, col::defaults::kKey, 0, 0));
  links.insert(new Link(1, Link::linkCharacter, col::defaults::kLocation, 0, 0));
  links.insert(new Link(2, Link::linkCharacter, col::defaults::kDesc, 0, 0));
  links.insert(new Link(3, Link::linkCharacter, col::defaults::kText, 0, 0));
  defaultTextVue.setLinks(links);
  List tables(1);
  tables.insert(new String(tablePath(tbl::kDefault)));
  defaultTextVue.setDataBases(tables);
  defaultTextVue.body()->indexNumber = tag::defaults::kLocation;
  initDocument(1);
  openProvinceView();
  // placeWindow uses the dialog and registerCallBacks skips controls that are null, so both wait
  // until initDocument has run; called earlier, the buttons would stay without handlers.
  placeWindow();
  registerCallBacks();
  afterCreate();
}

void EncounterDoc::placeWindow() {
  Rect place = fitDocumentHeight(dialog, frame::showEditButtons ? kWidthWithEditButtons : kWidth, kLeastHeight, 0);
  if (dialog && place.width > 0) dialog->setRectInitial(place);
}

void EncounterDoc::registerCallBacks() {
  using Handler = void (EncounterDoc::*)(Event&);
  const struct {
    Window* control;
    Handler handler;
  } handlers[] = {
      {claimButton, &EncounterDoc::doClaim},
      {labButton, &EncounterDoc::doLabRequisition},
      {prescriptionButton, &EncounterDoc::doPrescription},
      {appointmentButton, &EncounterDoc::doAppointment},
      {cppButton, &EncounterDoc::doCppList},
      {healthCareButton, &EncounterDoc::doHealthCare},
      {assessmentZoom, &EncounterDoc::zoomAssessment},
      {planZoom, &EncounterDoc::zoomPlan},
  };
  for (const auto& h : handlers) {
    if (h.control) h.control->insertCallBack(CallBack(h.handler, this, evClicked));
  }
}

int EncounterDoc::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

List EncounterDoc::reportRecords() {
  List values(1);
  Record rec = getRecord();
  if (!rec.isBlank()) values.insert(new String(rec.getString(r::kPatientKey)));
  values.insert(new String(rec.getString(r::kKey)));
  return values;
}

void EncounterDoc::nodeRecord(Record& node, int& fragment) {
  Record doctor = DocumentFrame::get().doctorRecord();
  int suffix = encountertext::kByDoctor;
  // The fields filled here must suit the index that indexNumber picks for the same walk, so a new
  // mode needs a case in both. With kByStatus, selector kSelectArchived gives the doctor's
  // archived encounters, and another value gives the completed ones.
  switch (walk) {
    case encounterwalk::kByStatus:
      fragment = encounternode::kDoctorStatus;
      node.setString(doctor.getString(logondoctor::kKey), r::kDoctor);
      node.setString(letter(stateSelector == encounterstate::kSelectArchived ? encounterstate::kArchived
                                                                            : encounterstate::kCompleted),
                     r::kState);
      suffix = encountertext::kByStatus;
      break;
    case encounterwalk::kByPatient:
      fragment = encounternode::kPatient;
      node.setString(initialRecord.getString(r::kPatientKey), r::kPatient);
      suffix = encountertext::kByPatient;
      break;
    default:
      fragment = encounternode::kDoctor;
      node.setString(doctor.getString(logondoctor::kKey), r::kDoctor);
      break;
  }
  showWalkTitle(encountertext::kTitle, suffix);
}

void EncounterDoc::indexNumber(int& index) {
  switch (walk) {
    case encounterwalk::kByStatus: index = tag::visit::kDrstate; break;
    case encounterwalk::kByPatient: index = tag::visit::kPatient; break;
    default: index = tag::visit::kDoctor; break;
  }
}

char EncounterDoc::shownState() {
  const String state = getRecord().getString(r::kState);
  // A record without a state gives a blank, which matches neither state letter, so callers need no
  // separate test for it.
  return state.length() ? state.pText()[0] : ' ';
}

int EncounterDoc::isDoctorAccepted() { return isShownDoctorAccepted(r::kDoctor); }

// A completed encounter can still be edited by an accepted doctor; archiving is what closes it.
// DoctorRecordDoc asks this for both okEdit and okDelete.
int EncounterDoc::isChangeable() { return isDoctorAccepted() && shownState() != encounterstate::kArchived ? 1 : 0; }

void EncounterDoc::okSave(Event& e) { e.handled = 1; }

void EncounterDoc::okArchive(Event& e) {
  e.handled = !getRecord().isBlank() && shownState() != encounterstate::kArchived ? 1 : 0;
}

void EncounterDoc::archive(Event& e) {
  e.handled = 1;
  if (!dialog) return;
  Record rec = dialog->getRecord();
  if (rec.isBlank() || shownState() == encounterstate::kArchived) return;
  Date today;
  today.today();
  Time now;
  now.dosTime(0);
  // The row goes straight to formVue, past validateRecord and writeRecord, so the state and both
  // stamps are set here by hand.
  rec.setString(letter(encounterstate::kArchived), r::kState);
  rec.setLong(today.dayNumber, r::kEditDate);
  rec.setLong(now.seconds, r::kEditTime);
  String key = rec.getString(r::kKey);
  Record written = formVue.write(rec, key);
  if (formVue.writeCode() != vcOk) return;
  dialog->setRecord(written, 1, 1, 0, 0);
}

void EncounterDoc::add(Event& e) {
  e.handled = 1;
  Record blank;
  DocumentFrame::get().openDocument(doc::kEncounter, blank, encounterwalk::kByDoctor, -1);
}

// Diagnoses are not part of the form's record, so a change to them is reported here from the
// grid's buffer.
void EncounterDoc::compareRecord(Event& e) { e.handled = gridVue.body()->isBufferChanged ? 1 : 0; }

void EncounterDoc::beforeDelete(Event& e) {
  e.handled = 0;
  // The file name is read while the record is still shown; after the deletion there would be
  // nothing left to tell which wave belonged to it.
  String wave = getRecord().getString(r::kWaveFile);
  if (voiceNote && !isBlankText(wave)) voiceNote->writeNonDataBaseField(wave.trim(), 0);
}

// The diagnoses go by the view's delete rule with the encounter's row.
void EncounterDoc::afterDelete(Event& e) { e.handled = 1; }

void EncounterDoc::initRecord(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  Record rec = dialog->getRecord();
  takeDoctorNames(rec, r::kDoctor, r::kDoctorSurname, r::kDoctorAlias);
  Date today;
  today.today();
  rec.setLong(today.dayNumber, r::kDate);
  rec.setString(defaultText(encountertext::kAssessmentPrefix), r::kAssessment);
  rec.setString(defaultText(encountertext::kPlanPrefix), r::kPlan);
  defaultCardProvince(rec);
  dialog->setRecord(rec, 0, 1, 0, 0);
}

void EncounterDoc::statusText(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  int suffix = 0;
  if (shownState() == encounterstate::kCompleted) suffix = encountertext::kCompleted;
  if (shownState() == encounterstate::kArchived) suffix = encountertext::kArchived;
  showStatusSuffix(suffix);
}

void EncounterDoc::validateRecord(Event& e) {
  if (!dialog) return;
  PatientDoc::validateRecord(e);
  if (e.handled) return;
  Record rec = dialog->getRecord();
  // The first save completes the encounter: a blank state becomes kCompleted, while an existing
  // letter is left alone, so saving does not bring an archived one back.
  if (isBlankText(rec.getString(r::kState))) {
    rec.setString(letter(encounterstate::kCompleted), r::kState);
    // Shown without beginning it anew: a new encounter would take the
    // default notes and today's date again in place of what was typed.
    dialog->setRecord(rec, 0, 0, 0, 0);
    dialog->doShowRecord(0);
  }
  e.handled = 0;
}

String EncounterDoc::nextVisitNumber() {
  int ok = 0;
  String number = DocumentFrame::get().takeCounterText(kVisitCounter, ok);
  // Without a number the user is told and an empty text goes back, which writeRecord takes as
  // leaving the visit number blank.
  if (!ok) CounterService::tellNoNumber();
  return ok ? number : String();
}

void EncounterDoc::writeRecord(Event& e) {
  // The base write comes first because it gives a new encounter the key that the diagnoses and the
  // wave file name are built on. The number and the wave name are gathered afterwards and share
  // one second write.
  PatientDoc::writeRecord(e);
  e.handled = 1;
  if (!dialog) return;
  Record loaded = dialog->getRecordLoaded();
  Record rec = dialog->getRecord();
  const String key = rec.getString(r::kKey);
  if (gridVue.body()->isBufferChanged) commitDiagnoses(key);
  bool writeAgain = false;
  // A blank loaded record marks a new encounter. Saving an old one, or one whose number is already
  // filled in, takes nothing from the counter.
  if (loaded.isBlank() && isBlankText(rec.getString(r::kVisitNo))) {
    const String number = nextVisitNumber();
    if (number.length()) {
      rec.setString(number, r::kVisitNo);
      writeAgain = true;
    }
  }
  if (voiceNote && voiceNote->getWindowText() == String(kPendingRecording)) {
    // Key 0000012345 gives 00012345.WAV: two characters skipped, eight kept.
    String name = key;
    name.subString(kWaveNameStart, kWaveNameLength);
    name += String(kWaveExtension);
    rec.setString(name, r::kWaveFile);
    dialog->setRecord(rec, 1, 0, 0, 0);
    voiceNote->writeNonDataBaseField(name, 1);
    writeAgain = true;
  }
  if (!writeAgain) return;
  String sameKey = key;
  Record written = formVue.write(rec, sameKey);
  if (formVue.writeCode() == vcOk) rec = written;
  dialog->setRecord(rec, 1, 1, 0, 0);
}

void EncounterDoc::commitDiagnoses(const String& encounterKey) {
  for (Record row = gridVue.goBeg(); !row.isBlank();) {
    // Diagnoses entered before the encounter had a key stand under kNoEncounter, so the rows are
    // given the real one before commitBuffered writes them out.
    row.setString(encounterKey, diagnosisrec::kVisit);
    String rowKey = row.getString(diagnosisrec::kKey);
    Record held = gridVue.write(row, rowKey);
    int one = 1;
    // goOffSet leaves in one how far it moved: with two rows the first pass gets 1 and the second
    // row, and the second pass gets 0 and ends the loop. Where write hands back a blank record,
    // the walk goes on from the row itself.
    row = gridVue.goOffSet(held.isBlank() ? row : held, one, 0);
    if (one == 0) break;
  }
  gridVue.commitBuffered();
  // Buffering is off while the grid is pointed at the stored key, then on again so that the
  // reloaded rows are held as before.
  gridVue.body()->isBuffered = 0;
  pointGridAt(encounterKey);
  gridVue.body()->isBuffered = 1;
  gridVue.bufferedLoadRecords(0);
  if (gridTable) gridTable->refresh();
}

void EncounterDoc::pointGridAt(const String& encounterKey) {
  gridKey = isBlankText(encounterKey) ? String(kNoEncounter) : encounterKey;
  Record node;
  node.setString(gridKey, diagnosisrec::kVisit);
  gridVue.body()->nodeFragment = 0;
  gridVue.setNodeRecord(node);
}

// The same encounter shown again (a save shows it on its way) keeps the
// diagnoses held for it.
void EncounterDoc::afterShowRecord(Event& e) {
  e.handled = 0;
  String key = getRecord().getString(r::kKey);
  if (isBlankText(key)) key = String(kNoEncounter);
  // Both tests count. For a new encounter with a diagnosis entered, the blank key turns to
  // kNoEncounter, equals gridKey, and the buffer stays; with another key, or nothing changed, the
  // grid is pointed and drawn afresh.
  if (key == gridKey && gridVue.body()->isBufferChanged) return;
  pointGridAt(key);
  if (gridTable) gridTable->refresh();
}

void EncounterDoc::gridNodeRecord(Record& node, int& fragment) {
  fragment = 0;
  // The grid starts out on kNoEncounter and stays empty until afterShowRecord points it at an
  // encounter.
  node.setString(String(kNoEncounter), diagnosisrec::kVisit);
}

void EncounterDoc::doClaim(Event& e) {
  e.handled = 0;
  Record blank;
  DocumentFrame::get().openDocument(doc::kClaim, blank, 1, -1);
}

void EncounterDoc::doLabRequisition(Event& e) {
  e.handled = 0;
  Record blank;
  DocumentFrame::get().openDocument(doc::kLabRequisition, blank, 1, -1);
}

// Prescriptions and the C.P.P. list are not opened from here in this
// version.
void EncounterDoc::doPrescription(Event& e) {
  e.handled = 0;
  DocumentFrame::get().notImplemented();
}

void EncounterDoc::doCppList(Event& e) {
  e.handled = 0;
  DocumentFrame::get().notImplemented();
}

void EncounterDoc::doAppointment(Event& e) {
  e.handled = 0;
  Record blank;
  DocumentFrame::get().openDocument(doc::kAppointment, blank, 1);
}

void EncounterDoc::doHealthCare(Event& e) {
  e.handled = 0;
  Record blank;
  DocumentFrame::get().openDocument(doc::kHealthCare, blank);
}

Rect EncounterDoc::gridInsets() { return Rect(-4, 228, 6, 230); }

long EncounterDoc::buttonSet() { return static_cast<long>(0xF84F9000UL); }

void EncounterDoc::dependentCheck(String& table, int& index, int& messageId, int& cascade) {
  table = tablePath(tbl::kVisitdia);
  index = tag::visitdia::kVisit;
  // A cascade of 1 with no message lets the diagnoses go with the encounter, found through the
  // same index the grid uses.
  messageId = 0;
  cascade = 1;
}

void EncounterDoc::tableList(List& tables) {
  for (int id : {tbl::kVisit, tbl::kPatient, tbl::kDoctor}) tables.insert(new String(tablePath(id)));
}

void EncounterDoc::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = r::kEditDate;
  timeField = r::kEditTime;
}

void EncounterDoc::gridTableList(List& tables) { tables.insert(new String(tablePath(tbl::kVisitdia))); }

void EncounterDoc::gridIndexNumber(int& index) { index = tag::visitdia::kVisit; }

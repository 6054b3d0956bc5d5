/*
 * Builds the encounter's form from tables of rows and places the parts that follow the window's
 * size. makeFields creates the patient header, the rows of kForm and the diagnoses grid, while
 * makeLinks ties the same record field numbers to columns of VISIT, the patient and the doctor, so
 * a field number must mean the same in both. The grid has its own pair, makeGridFields and
 * makeGridLinks, over VISITDIA. The notes and zoom buttons start outside the form and get their
 * places from layoutGrid.
 */
#include <windows.h>

#include "app/clinical/EncounterDoc.h"
#include "app/documents/FormRows.h"
#include "app/documents/LinkRows.h"
#include "framework/core/CallBack.h"
#include "framework/core/Point.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

// The encounter form below the patient header, its links, the diagnoses
// grid, the labels and the layout of the notes.

namespace {

namespace r = encounterrec;
namespace vc = col::visit;

// A group row carries one of these as its own number and the fields inside it repeat it as their
// parent, so a number may not serve two groups of the form.
constexpr int kHeaderGroup = 20;
constexpr int kDoctorGroup = 21;
constexpr int kNumberGroup = 22;
constexpr int kReasonGroup = 23;
constexpr int kVitalsGroup = 24;
constexpr int kNone = FormRow<EncounterDoc>::kNoField;
// Far outside the form, for controls whose place depends on the window's size; with it they have
// no size either until layoutGrid moves them.
constexpr int kOff = -10000;

using FieldRow = FormRow<EncounterDoc>;

// A field inside a group is placed from the group's corner: the doctor's surname at 50, 3 in the
// group at 4, 74 stands at 54, 77 of the form, right of the label that paintHeader draws at 8, 80.
// Moving a group therefore means moving its labels too. A member in the last place receives the
// created window, which the layout, the lookups and the buttons use later.
const FieldRow kForm[] = {
    {ctGroup, 0, kDoctorGroup, 4, 74, 164, 25, "", kNone, 0x1, 0, nullptr},
    {ctEdit, kDoctorGroup, 0, 50, 3, 72, 19, "", r::kDoctorSurname, 0x86400080, 0x40000000, nullptr},
    {ctEdit, kDoctorGroup, 0, 125, 3, 35, 19, "", r::kDoctorAlias, 0x86400080, 0x40000000, nullptr},
    {ctGroup, 0, kNumberGroup, 171, 74, 239, 25, "", kNone, 0x1, 0, nullptr},
    {ctEdit, kNumberGroup, 0, 48, 3, 66, 19, "", r::kVisitNo, 0x55040080, 0x88, &EncounterDoc::visitNumberField},
    {ctEditDate, kNumberGroup, 0, 155, 3, 80, 19, "", r::kDate, 0x88000002, 0, nullptr},
    {ctGroup, 0, kReasonGroup, 4, 102, 287, 25, "", kNone, 0x1, 0, nullptr},
    {ctEdit, kReasonGroup, 0, 50, 3, 233, 19, "", r::kReason, 0x17020080, 0x80, nullptr},
    {ctGroup, 0, kVitalsGroup, 4, 130, 287, 47, "", kNone, 0x1, 0, nullptr},
    {ctEdit, kVitalsGroup, 0, 50, 3, 58, 19, "", r::kBloodPressure, 0x80, 0x80, nullptr},
    {ctEdit, kVitalsGroup, 0, 145, 3, 58, 19, "", r::kTemperature, 0x80, 0x80, nullptr},
    {ctEdit, kVitalsGroup, 0, 225, 3, 58, 19, "", r::kWeight, 0x80, 0x80, nullptr},
    {ctEdit, kVitalsGroup, 0, 50, 25, 58, 19, "", r::kRespiration, 0x80, 0x80, nullptr},
    {ctEdit, kVitalsGroup, 0, 145, 25, 58, 19, "", r::kPulse, 0x80, 0x80, nullptr},
    {ctEdit, kVitalsGroup, 0, 225, 25, 58, 19, "", r::kHeight, 0x80, 0x80, nullptr},
    {ctSound, 0, 0, 4, 180, 400, 25, "", r::kWaveFile, 0x80, 0, &EncounterDoc::voiceNote},
    {ctPushButton, 0, 0, kOff, kOff, 0, 0, "Assessment Zoom ...", kNone, 0x1, 0, &EncounterDoc::assessmentZoom},
    {ctPushButton, 0, 0, kOff, kOff, 0, 0, "Plan Zoom ...", kNone, 0x1, 0, &EncounterDoc::planZoom},
    {ctNote, 0, 0, kOff, kOff, 0, 0, "", r::kAssessment, 0x38000080, 0, &EncounterDoc::assessmentNote},
    {ctNote, 0, 0, kOff, kOff, 0, 0, "", r::kPlan, 0x37000080, 0, &EncounterDoc::planNote},
    {ctPushButton, 0, 0, 412, 4, 105, 17, "Claim", kNone, 0x1, 0, &EncounterDoc::claimButton},
    {ctPushButton, 0, 0, 412, 23, 105, 17, "Lab. Req.", kNone, 0x1, 0, &EncounterDoc::labButton},
    {ctPushButton, 0, 0, 412, 42, 105, 17, "Prescription", kNone, 0x1, 0, &EncounterDoc::prescriptionButton},
    {ctPushButton, 0, 0, 412, 61, 105, 17, "Appointment", kNone, 0x1, 0, &EncounterDoc::appointmentButton},
    {ctPushButton, 0, 0, 412, 80, 51, 17, "C.P.P.", kNone, 0x1, 0, &EncounterDoc::cppButton},
    {ctPushButton, 0, 0, 466, 80, 51, 17, "P.H.C.", kNone, 0x1, 0, &EncounterDoc::healthCareButton},
};

constexpr long kChar = Link::linkCharacter;
constexpr long kReadOnly = Link::linkReadOnly | Link::linkCharacter;
constexpr long kNoColumn = Link::linkNoColumn;
constexpr long kNoExist = Link::linkNoExistCheck;

using linkrows::relate;
using linkrows::node;

// Table positions of the form's view.
constexpr int kVisitTable = 0;
// The header's links are told this position because VISIT, the record being edited, takes position
// 0.
constexpr int kPatientTable = 1;
constexpr int kDoctorTable = 2;

}  // namespace

void EncounterDoc::makeFields(Array& fields) {
  makePatientHeaderFields(fields, 0, 1);
  addFormRows(fields, this, kForm, std::size(kForm));
  addEditGrid(fields, Rect(294, 102, 300, 75));
  addHiddenCppBox(fields, r::kCpp, kHeaderGroup);
}

void EncounterDoc::makeLinks(List& links) {
  makePatientHeaderLinks(links, kPatientTable, 1);
  const int v = kVisitTable;
  // Two fields appear twice, and in each pair one entry has kNoColumn so that the column is tied
  // to the record once. The patient is copied from the header's patient key by the first entry and
  // serves the patient walk and the relation to the patient table by the second. The doctor serves
  // the doctor walk and the relation to the doctor table, then again the status walk, where it is
  // part 0 and the state part 1. The doctor's names are read-only, as they belong to the doctor's
  // own row.
  linkrows::add(links, {
      {r::kKey, Link::linkAutoKey | kChar, vc::kKey, v, 0},
      {r::kPatient, Link::linkCopyFrom | kChar, vc::kPatient, v, r::kPatientKey},
      {r::kPatient, node(encounternode::kPatient) | relate(kPatientTable) | kNoExist | kNoColumn | kChar, vc::kPatient,
       v, 0},
      {r::kDoctor, node(encounternode::kDoctor) | relate(kDoctorTable) | kChar, vc::kDoctor, v, 0},
      {r::kDoctor, node(encounternode::kDoctorStatus) | kNoColumn | kChar, vc::kDoctor, v, 0},
      {r::kDate, Link::linkDate, vc::kDate, v, 0},
      {r::kState, node(encounternode::kDoctorStatus) | kChar, vc::kState, v, 1},
      {r::kVisitNo, kChar, vc::kVisitno, v, 0},
      {r::kWaveFile, kChar, vc::kWavefile, v, 0},
      {r::kAssessment, kChar, vc::kAssessment, v, 0},
      {r::kEditDate, Link::linkDate, vc::kEditdate, v, 0},
      {r::kEditTime, Link::linkNumeric, vc::kEdittime, v, 0},
      {r::kCpp, Link::linkLogical, vc::kCpp, v, 0},
      {r::kReason, kChar, vc::kReason, v, 0},
      {r::kBloodPressure, kChar, vc::kBp, v, 0},
      {r::kTemperature, kChar, vc::kTemp, v, 0},
      {r::kPulse, kChar, vc::kPulse, v, 0},
      {r::kRespiration, kChar, vc::kResp, v, 0},
      {r::kWeight, kChar, vc::kWeight, v, 0},
      {r::kHeight, kChar, vc::kHeight, v, 0},
      {r::kPlan, kChar, vc::kPlan, v, 0},
      {r::kDoctorSurname, kReadOnly, col::doctor::kSurname, kDoctorTable, 0},
      {r::kDoctorAlias, kReadOnly, col::doctor::kAlias, kDoctorTable, 0},
  });
}

void EncounterDoc::makeGridFields(Array& columns) {
  CallBack none;
  Attr marker(nullptr, Rect(0, 0, 25, 0), String(), 0, 0);
  columns.insert(new Field(marker, none, static_cast<long>(Table::kKindDelete), 0, ClassType(0), 0, 0));
  Attr diagnosis(nullptr, Rect(0, 0, 165, 0), String("Diagnoses"), 0, 0x80);
  // The cell's window is kept in diagnosisCell, through which acceptLookUp writes a chosen
  // diagnosis into the row being edited.
  columns.insert(new Field(diagnosis, none, 0x24000080, diagnosisrec::kDiagnosis, ctEdit, 0, 0, this,
                           static_cast<Window* Object::*>(&EncounterDoc::diagnosisCell)));
}

void EncounterDoc::makeGridLinks(List& links) {
  namespace dc = col::visitdia;
  links.insert(new Link(diagnosisrec::kKey, Link::linkAutoKey | kChar, dc::kKey, 0, 0));
  // The encounter key is the grid's node, so the rows shown are those of one encounter.
  links.insert(new Link(diagnosisrec::kVisit, node(0) | kChar, dc::kVisit, 0, 0));
  links.insert(new Link(diagnosisrec::kDiagnosis, kChar, dc::kDiagnosis, 0, 0));
}

// Black labels while the encounter may be changed, white when not.
void EncounterDoc::paintHeader(Event& e) {
  PatientDoc::paintHeader(e);
  e.handled = 0;
  // The base has painted the header by now; the labels are added on the pass with modifier 1 only.
  if (e.modifier != 1 || !dialog) return;
  constexpr long kBlack = 0;
  constexpr long kWhite = 0xFFFFFF;
  paintLabels(isChangeable() ? kBlack : kWhite, {{"Doctor", 8, 80}, {"Visit #", 178, 80}, {"Date", 292, 80},
                                                 {"Re", 8, 108}, {"B.P.", 8, 136}, {"Temp.", 115, 136},
                                                 {"Wt.", 210, 136}, {"Resp.", 8, 158}, {"Pulse", 115, 158},
                                                 {"Ht.", 210, 158}});
  // Text drawn on the dialog afterwards would otherwise stay white for an encounter that may not
  // be changed.
  dialog->textColor(kBlack);
}

// The grid keeps its place; the notes share the area below the zoom
// buttons, the voice note spans the form.
void EncounterDoc::layoutGrid() {
  if (!dialog) return;
  const Rect region = dialog->getRectRegion();
  const Rect inset = gridInsets();
  // The x inset is subtracted but the y inset added, so an x inset of -4 moves the notes 4 to the
  // right.
  Rect notes(region.x - inset.x, region.y + inset.y, region.width - inset.width, region.height - inset.height);
  // Each note gets half the height plus one: a height of 200 gives 101 each, with the plan note
  // starting 105 below the top of the assessment. A height under 32 gives less than 17, and both
  // notes then collapse to 0, which also keeps a small window from producing a negative height.
  int half = notes.height / 2 + 1;
  if (half < 17) half = 0;
  if (assessmentNote) {
    Rect at(notes.x, notes.y, notes.width, half);
    assessmentNote->moveWindow(at);
  }
  if (planNote) {
    Rect at(notes.x, notes.y + half + 4, notes.width, half);
    planNote->moveWindow(at);
  }
  if (voiceNote) {
    Rect placed(4, 180, region.width - 7, 25);
    voiceNote->moveWindow(placed);
  }
  // At a width of 420 both buttons are 205 wide; the first ends at 209 and the second starts at
  // 213, leaving a gap of 4.
  const int zoomWidth = region.width / 2 - 5;
  if (assessmentZoom) {
    Rect at(4, 208, zoomWidth, 17);
    assessmentZoom->moveWindow(at);
  }
  if (planZoom) {
    Rect at(region.width / 2 + 3, 208, zoomWidth, 17);
    planZoom->moveWindow(at);
  }
}

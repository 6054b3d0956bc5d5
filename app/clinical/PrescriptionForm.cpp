/*
 * Describes the prescription form as data and draws what the data cannot express. makeFields turns
 * the kForm table into controls below the patient header, and makeLinks ties the record's fields
 * to the prescription row and to the patient, doctor, drug and diagnosis rows related to it. The
 * labels are not controls: paintHeader draws them in a colour that tells whether a field may be
 * typed. The notes control has no fixed place; layoutGrid fits it into the space left under the
 * last row.
 */
#include <windows.h>

#include "app/clinical/PrescriptionDoc.h"
#include "app/documents/FormRows.h"
#include "app/documents/LinkRows.h"
#include "framework/core/CallBack.h"
#include "framework/core/Point.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

// The prescription form below the patient header, its links, its labels
// and the place of the notes.

namespace {

namespace r = rxrec;
namespace rc = col::rx;

constexpr int kHeaderGroup = 20;
// The row numbers tie a control in kForm to its group: a group carries its number in the third
// column, its controls in the second.
constexpr int kDoctorRow = 21;
constexpr int kDrugRow = 22;
constexpr int kNamesRow = 23;
constexpr int kFormRow = 24;
constexpr int kQuantityRow = 25;
constexpr int kDiagnosisRow = 26;
constexpr int kNone = FormRow<PrescriptionDoc>::kNoField;
// Keeps the notes far outside the window until layoutGrid knows the dialog's region and moves them
// in.
constexpr int kOff = -10000;

// Edit styles: digits, "-" and "." only; the first key replaces the text;
// upper case; scrolling.
constexpr unsigned long kDigits = 0x80000000UL;
constexpr unsigned long kReplace = 0x400000UL;
constexpr unsigned long kUpper = 0x8;
constexpr unsigned long kScroll = 0x80;
constexpr unsigned long kNumberEdit = kDigits | kReplace | kScroll;
// Field styles: a text, shown only, a date; a lookup code raised by F9 and
// by typing.
constexpr unsigned long kText = 0x80;
constexpr unsigned long kShown = 0x00080080;
constexpr unsigned long kDateField = 0x88000002;
// Puts the look-up code into the top byte, so typed(0x56) is 0x56400080.
// PrescriptionDoc::acceptLookUp compares with the bare code, 0x56.
constexpr unsigned long typed(unsigned long code) { return (code << 24) | 0x400000UL | kText; }

using FieldRow = FormRow<PrescriptionDoc>;

// Groups are placed in the dialog and their controls within the group: the doctor row starts at 74
// and its fields 3 below that, so moving a group moves its fields. The last column names the
// member that receives the control. Callbacks, the duration and the notes' placing depend on these
// pointers, and an entry changed to nullptr would quietly switch its part off, because the methods
// skip null controls.
const FieldRow kForm[] = {
    {ctGroup, 0, kDoctorRow, 4, 74, 406, 25, "", kNone, 0x1, 0, nullptr},
    {ctEdit, kDoctorRow, 0, 50, 3, 72, 19, "", r::kDoctorSurname, typed(0x86), 0x40000000, nullptr},
    {ctEdit, kDoctorRow, 0, 125, 3, 35, 19, "", r::kDoctorAlias, typed(0x86), 0x40000000, nullptr},
    {ctEdit, kDoctorRow, 0, 212, 3, 66, 19, "", r::kNumber, typed(0x58), kDigits | kScroll, &PrescriptionDoc::numberField},
    {ctEditDate, kDoctorRow, 0, 318, 3, 80, 19, "", r::kDate, kDateField, 0, nullptr},
    {ctGroup, 0, kDrugRow, 4, 102, 406, 25, "", kNone, 0x1, 0, nullptr},
    {ctEdit, kDrugRow, 0, 50, 3, 210, 19, "", r::kTrade, typed(0x56) | 0x20000, kUpper | kScroll, nullptr},
    {ctEdit, kDrugRow, 0, 312, 3, 86, 19, "", r::kDin, kShown, kScroll, nullptr},
    {ctGroup, 0, kNamesRow, 4, 130, 406, 25, "", kNone, 0x1, 0, nullptr},
    {ctEdit, kNamesRow, 0, 50, 3, 210, 19, "", r::kGeneric, kShown, kScroll, nullptr},
    {ctEdit, kNamesRow, 0, 312, 3, 86, 19, "", r::kDrugCode, kShown, kScroll, nullptr},
    {ctGroup, 0, kFormRow, 4, 158, 406, 25, "", kNone, 0x1, 0, nullptr},
    {ctEdit, kFormRow, 0, 38, 3, 60, 19, "", r::kForm, kShown, kScroll, nullptr},
    {ctEdit, kFormRow, 0, 150, 3, 60, 19, "", r::kStrength, kShown, kScroll, nullptr},
    {ctEdit, kFormRow, 0, 245, 3, 50, 19, "", r::kCost, kShown, kScroll, nullptr},
    {ctEdit, kFormRow, 0, 338, 3, 60, 19, "", r::kManufacturer, kShown, kScroll, nullptr},
    {ctGroup, 0, kQuantityRow, 4, 186, 406, 25, "", kNone, 0x1, 0, &PrescriptionDoc::quantityRow},
    {ctEdit, kQuantityRow, 0, 48, 3, 30, 19, "", r::kQuantity, kText, kNumberEdit, &PrescriptionDoc::quantityField},
    {ctEdit, kQuantityRow, 0, 104, 3, 50, 19, "", r::kSig, typed(0x57), kScroll, &PrescriptionDoc::sigField},
    {ctEdit, kQuantityRow, 0, 184, 3, 26, 19, "", r::kDose, kText, kNumberEdit, &PrescriptionDoc::doseField},
    {ctEdit, kQuantityRow, 0, 238, 3, 22, 19, "", r::kRepeats, kText, kNumberEdit, &PrescriptionDoc::repeatsField},
    {ctEdit, kQuantityRow, 0, 286, 3, 34, 19, "", r::kDuration, kText, kNumberEdit, &PrescriptionDoc::durationField},
    {ctEditDate, kQuantityRow, 0, 348, 3, 54, 19, "", r::kEndDate, kDateField, 0, nullptr},
    {ctGroup, 0, kDiagnosisRow, 4, 214, 406, 25, "", kNone, 0x1, 0, nullptr},
    {ctEdit, kDiagnosisRow, 0, 50, 3, 60, 19, "", r::kDiagCode, typed(0x87), kUpper | kScroll, nullptr},
    {ctEdit, kDiagnosisRow, 0, 113, 3, 230, 19, "", r::kDiagDescription, typed(0x87), kScroll, nullptr},
    {ctPushButton, kDiagnosisRow, 0, 348, 3, 54, 19, "Zoom", kNone, 0x1, 0, &PrescriptionDoc::zoomButton},
    {ctNote, 0, 0, kOff, kOff, 0, 0, "", r::kNotes, kText, 0, &PrescriptionDoc::notesField},
};

constexpr long kChar = Link::linkCharacter;
constexpr long kReadOnly = Link::linkReadOnly | Link::linkCharacter;
constexpr long kNoColumn = Link::linkNoColumn;
constexpr long kNoExist = Link::linkNoExistCheck;
constexpr long kRequired = Link::linkRequired;

using linkrows::relate;
using linkrows::node;

// Table positions of the form's view.
constexpr int kRxTable = 0;
constexpr int kPatientTable = 1;
constexpr int kDoctorTable = 2;
constexpr int kDrugTable = 3;
constexpr int kDiagnosisTable = 4;

}  // namespace

void PrescriptionDoc::makeFields(Array& fields) {
  makePatientHeaderFields(fields, 0, 1);
  addFormRows(fields, this, kForm, std::size(kForm));
  addHiddenCppBox(fields, r::kCpp, kHeaderGroup);
}

// Interval, expiry and status have links but no control on the form: acceptLookUp and
// validateRecord set them in the dialog's record, and these links carry them to the table.
void PrescriptionDoc::makeLinks(List& links) {
  makePatientHeaderLinks(links, kPatientTable, 1);
  const int t = kRxTable;
  // The last value depends on the flags: with linkCopyFrom it is the source field, in a node link
  // the part's position, so the doctor is part 0 and the status part 1 of the doctor-status node.
  // Patient and doctor are linked twice because they serve two purposes, and the extra links carry
  // linkNoColumn. The node numbers must agree with the fragments nodeRecord chooses. The required
  // flag sits on the related surname and D.I.N., not on the doctor and drug keys.
  linkrows::add(links, {
      {r::kKey, Link::linkAutoKey | kChar, rc::kKey, t, 0},
      {r::kPatient, Link::linkCopyFrom | kChar, rc::kPatient, t, r::kPatientKey},
      {r::kPatient, node(rxnode::kPatient) | relate(kPatientTable) | kNoExist | kNoColumn | kChar, rc::kPatient, t, 0},
      {r::kDoctor, node(rxnode::kDoctor) | relate(kDoctorTable) | kChar, rc::kDoctor, t, 0},
      {r::kDoctor, node(rxnode::kDoctorStatus) | kNoColumn | kChar, rc::kDoctor, t, 0},
      {r::kDrug, relate(kDrugTable) | kChar, rc::kDrug, t, 0},
      {r::kDiagnosis, relate(kDiagnosisTable) | kChar, rc::kDiag, t, 0},
      {r::kDate, kRequired | Link::linkDate, rc::kDate, t, 0},
      {r::kExpiry, Link::linkDate, rc::kExpiry, t, 0},
      {r::kStatus, node(rxnode::kDoctorStatus) | kChar, rc::kStatus, t, 1},
      {r::kNumber, kChar, rc::kRxno, t, 0},
      {r::kQuantity, kChar, rc::kQuantity, t, 0},
      {r::kDose, kChar, rc::kDose, t, 0},
      {r::kDuration, kChar, rc::kDuration, t, 0},
      {r::kRepeats, kChar, rc::kRepeats, t, 0},
      {r::kSig, kRequired | kChar, rc::kSig, t, 0},
      {r::kInterval, kChar, rc::kInterval, t, 0},
      {r::kCpp, Link::linkLogical, rc::kCpp, t, 0},
      {r::kNotes, kChar, rc::kNotes, t, 0},
      {r::kEditDate, Link::linkDate, rc::kEditdate, t, 0},
      {r::kEditTime, Link::linkNumeric, rc::kEdittime, t, 0},
      {r::kEndDate, Link::linkDate, rc::kEnddate, t, 0},
      {r::kDoctorSurname, kRequired | kReadOnly, col::doctor::kSurname, kDoctorTable, 0},
      {r::kDoctorAlias, kReadOnly, col::doctor::kAlias, kDoctorTable, 0},
      {r::kDin, kRequired | kReadOnly, col::rxcode::kDin, kDrugTable, 0},
      {r::kDrugCode, kReadOnly, col::rxcode::kCode, kDrugTable, 0},
      {r::kTrade, kReadOnly, col::rxcode::kTrade, kDrugTable, 0},
      {r::kGeneric, kReadOnly, col::rxcode::kGeneric, kDrugTable, 0},
      {r::kStrength, kReadOnly, col::rxcode::kStrength, kDrugTable, 0},
      {r::kForm, kReadOnly, col::rxcode::kForm, kDrugTable, 0},
      {r::kManufacturer, kReadOnly, col::rxcode::kManu, kDrugTable, 0},
      {r::kCost, kReadOnly, col::rxcode::kCost, kDrugTable, 0},
      {r::kDiagCode, kReadOnly, col::diagcode::kCode, kDiagnosisTable, 0},
      {r::kDiagDescription, kReadOnly, col::diagcode::kDesc, kDiagnosisTable, 0},
  });
}

// The labels of the fields that may be typed are black while the
// prescription may be changed, white when not; those of the drug's own
// columns always white; Dur. black only while it may be typed.
void PrescriptionDoc::paintHeader(Event& e) {
  // The base class goes first with its own part of the header; its answer in the event is then
  // overwritten with 0.
  PatientDoc::paintHeader(e);
  e.handled = 0;
  if (e.modifier != 1 || !dialog) return;
  constexpr long kBlack = 0;
  constexpr long kWhite = 0xFFFFFF;
  // Label positions count from the dialog, not from the rows: they stand 6 below their row's top,
  // such as 192 for the quantity row at 186. Moving a row in kForm means moving its labels here as
  // well.
  paintLabels(isEditable() ? kBlack : kWhite, {{"Doctor", 8, 80}, {"Pres. #", 170, 80}, {"Date", 290, 80},
                                               {"Trade", 8, 108}, {"Quantity", 8, 192}, {"SIG", 86, 192},
                                               {"Dose", 160, 192}, {"Rep.", 216, 192}});
  paintLabels(kWhite, {{"D.I.N.", 272, 108}, {"Generic", 8, 136}, {"Code", 272, 136}, {"Form", 8, 164},
                       {"Strength", 106, 164}, {"Cost", 218, 164}, {"Manu.", 304, 164}});
  paintLabels(hasInterval() ? kWhite : kBlack, {{"Dur.", 266, 192}});
  paintLabels(kBlack, {{"End", 328, 192}, {"Diag.", 8, 220}});
  // Leaves the dialog's text colour black for whatever is drawn next.
  dialog->textColor(kBlack);
}

void PrescriptionDoc::layoutGrid() {
  if (!dialog || !notesField) return;
  const Rect region = dialog->getRectRegion();
  const Rect inset = gridInsets();
  // With gridInsets of -4, 242, 6 and 244, a region at 0, 0 of 420 by 343 puts the notes at 4, 242
  // with a size of 414 by 99. The negative x inset moves them right, and 242 clears the last row,
  // which ends at 214 + 25 = 239.
  Rect notes(region.x - inset.x, region.y + inset.y, region.width - inset.width, region.height - inset.height);
  // Heights under 17, negative ones included, become 0: a region 260 high would leave 16 and so
  // shows no notes, while 261 leaves 17 and keeps them.
  if (notes.height < 17) notes.height = 0;
  notesField->moveWindow(notes);
}

/*
 * Lays out the claim document's window from constant tables and paints the labels beside its
 * fields. makeFields and makeGridFields pass the tables to row helpers together with this
 * document; the rows hold pointers to ClaimDoc members, not windows, so the same tables serve any
 * number of open claims. The handlers in ClaimItems.cpp then work on the controls through those
 * members. The labels are no controls: paintHeader draws them at coordinates of its own, so a
 * group moved in kForm needs its labels moved there too.
 */
#include <windows.h>

#include "app/claims/ClaimDoc.h"
#include "app/documents/FormRows.h"
#include "framework/core/CallBack.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"

// The claim form below the patient header, the item grid's columns and the
// header's labels.

namespace {

namespace r = claimrec;
namespace ir = itemrec;

// These ids tie a group's row in kForm to the rows inside it: the group carries the id as its
// third value, its children as their second, and a child's position counts from the group's
// corner. The "Std." box at 6, 3 in the group at 4, 102 thus lands at 10, 105. kHeaderGroup has no
// row in kForm; the kHidden rows name it as their parent.
constexpr int kHeaderGroup = 20;
constexpr int kDoctorGroup = 21;
constexpr int kPayProgramGroup = 22;
constexpr int kPrivateGroup = 23;
constexpr int kInsurerGroup = 24;
constexpr int kKindGroup = 25;
constexpr int kReviewGroup = 26;
constexpr int kEntryGroup = 27;
constexpr int kReferGroup = 28;
constexpr int kHospitalGroup = 29;
constexpr int kNumbersGroup = 30;
// Marks a control that shows no record field. Zero could not serve, because field 0 is a real one,
// the claim's key.
constexpr int kNone = -1;
// Used for both x and y, always with zero width and height, by rows whose control must exist
// without being seen where it is created: the private and insurer panels and the controls of
// kHidden.
constexpr int kOff = -2000;

using FieldRow = FormRow<ClaimDoc>;

// The claim header's controls in their order on the form.
const FieldRow kForm[] = {
    {ctGroup, 0, kDoctorGroup, 4, 74, 164, 25, "", kNone, 0x1, 0, nullptr},
    {ctEdit, kDoctorGroup, 0, 50, 3, 72, 19, "", r::kDoctorSurname, 0x86400080, 0x40000000, &ClaimDoc::doctorSurname},
    {ctEdit, kDoctorGroup, 0, 125, 3, 35, 19, "", r::kDoctorAlias, 0x86400080, 0x40000000, nullptr},
    {ctGroup, 0, kPayProgramGroup, 171, 74, 239, 25, "", r::kPayProgram, 0x10, 0, &ClaimDoc::payProgramGroup},
    {ctRadioButton, kPayProgramGroup, 0, 4, 5, 41, 17, "HCP", kNone, 0x1, 0, nullptr},
    {ctRadioButton, kPayProgramGroup, 0, 44, 5, 44, 17, "WCB", kNone, 0x1, 0, nullptr},
    {ctRadioButton, kPayProgramGroup, 0, 87, 5, 42, 17, "RMB", kNone, 0x1, 0, nullptr},
    {ctRadioButton, kPayProgramGroup, 0, 130, 5, 52, 17, "Private", kNone, 0x1, 0, &ClaimDoc::privateRadio},
    {ctRadioButton, kPayProgramGroup, 0, 182, 5, 53, 17, "Insured", kNone, 0x1, 0, &ClaimDoc::insuredRadio},
    {ctGroup, 0, kPrivateGroup, kOff, kOff, 0, 0, "", kNone, 0x1, 0, &ClaimDoc::privatePanel},
    {ctPushButton, kPrivateGroup, 0, 4, 3, 48, 19, "Other ...", kNone, 0x00080001, 0, &ClaimDoc::privateOther},
    {ctEdit, kPrivateGroup, 0, 94, 3, 80, 19, "", r::kAccountSurname, 0x77480080, 0x40000000, &ClaimDoc::accountSurname},
    {ctEdit, kPrivateGroup, 0, 177, 3, 58, 19, "", r::kAccountFirstName, 0x77480080, 0x40000000,
     &ClaimDoc::accountFirstName},
    {ctGroup, 0, kInsurerGroup, kOff, kOff, 0, 0, "", kNone, 0x1, 0, &ClaimDoc::insurerPanel},
    {ctPushButton, kInsurerGroup, 0, 4, 3, 48, 19, "Other ...", kNone, 0x00080001, 0, &ClaimDoc::insurerOther},
    {ctEdit, kInsurerGroup, 0, 94, 3, 60, 19, "", r::kInsurerColumn2, 0x42480080, 0x02000000, &ClaimDoc::insurerCode},
    {ctEdit, kInsurerGroup, 0, 157, 3, 78, 19, "", r::kInsurerColumn1, 0x42480080, 0x02000000, &ClaimDoc::insurerName},
    {ctGroup, 0, kKindGroup, 4, 102, 164, 23, "", kNone, 0x11, 0, nullptr},
    {ctCheckBox, kKindGroup, 0, 6, 3, 48, 17, "Std.", r::kStandard, 0x20, 0, &ClaimDoc::standardBox},
    {ctCheckBox, kKindGroup, 0, 56, 3, 50, 17, "Refer", r::kReferred, 0x20, 0, &ClaimDoc::referBox},
    {ctCheckBox, kKindGroup, 0, 108, 3, 50, 17, "Hosp.", r::kInHospital, 0x20, 0, &ClaimDoc::hospitalBox},
    {ctGroup, 0, kReviewGroup, 171, 102, 107, 23, "", kNone, 0x11, 0, nullptr},
    {ctCheckBox, kReviewGroup, 0, 6, 3, 94, 17, "Manual Review", r::kManualReview, 0x20, 0, &ClaimDoc::manualReviewBox},
    {ctGroup, 0, kEntryGroup, 281, 102, 129, 23, "", kNone, 0x1, 0, nullptr},
    {ctEditDate, kEntryGroup, 0, 63, 3, 62, 17, "", r::kEntryDate, 0x00080002, 1, nullptr},
    {ctGroup, 0, kReferGroup, 4, 128, 164, 25, "", kNone, 0x1, 0, &ClaimDoc::referGroup},
    {ctEdit, kReferGroup, 0, 50, 3, 110, 19, "", r::kReferSurname, 0x71480080, 0x40000000, &ClaimDoc::referSurname},
    {ctGroup, 0, kHospitalGroup, 171, 128, 239, 25, "", kNone, 0x1, 0, &ClaimDoc::hospitalGroup},
    {ctEdit, kHospitalGroup, 0, 57, 3, 40, 19, "", r::kHospitalNo, 0x70480080, 0x80000000, &ClaimDoc::hospitalNumber},
    {ctEditDate, kHospitalGroup, 0, 155, 3, 80, 19, "", r::kAdmitDate, 0x88080002, 0, &ClaimDoc::admitDate},
    {ctGroup, 0, kNumbersGroup, 4, 156, 406, 47, "", kNone, 0x1, 0, nullptr},
    {ctEdit, kNumbersGroup, 0, 50, 3, 73, 19, "", r::kVisitNo, 0x80, 0x88, nullptr},
    {ctEdit, kNumbersGroup, 0, 173, 3, 73, 19, "", r::kClaimNo, 0x84440080, 0x80000000, &ClaimDoc::claimNumber},
    {ctEdit, kNumbersGroup, 0, 289, 3, 113, 19, "", r::kMohClaimNo, 0x84440080, 0x80000000, nullptr},
    {ctEditDate, kNumbersGroup, 0, 50, 25, 80, 19, "", r::kClaimDate, 0x88000002, 0, &ClaimDoc::claimDate},
    {ctEdit, kNumbersGroup, 0, 173, 25, 55, 19, "", r::kAmount, 0x00080080, 0x01000000, nullptr},
    {ctEdit, kNumbersGroup, 0, 231, 25, 55, 19, "", r::kOpen, 0x00080080, 0x01000000, nullptr},
    {ctPushButton, kNumbersGroup, 0, 289, 25, 55, 19, "Shadow", kNone, 0x1, 0, &ClaimDoc::shadowButton},
    {ctPushButton, kNumbersGroup, 0, 347, 25, 55, 19, "S.C's ...", kNone, 0x53000001, 0, &ClaimDoc::superCodeButton},
    {ctPushButton, 0, 0, 4, 206, 78, 19, "Note1 ...", kNone, 0x34000001, 0, &ClaimDoc::note1Button},
    {ctPushButton, 0, 0, 85, 206, 78, 19, "Note2 ...", kNone, 0x33000001, 0, &ClaimDoc::note2Button},
    {ctPushButton, 0, 0, 166, 206, 78, 19, "History ...", kNone, 0x32000001, 0, &ClaimDoc::historyButton},
    {ctPushButton, 0, 0, 247, 206, 78, 19, "Manual ...", kNone, 0x31080001, 0, &ClaimDoc::manualButton},
    {ctPushButton, 0, 0, 328, 206, 79, 19, "Error ...", kNone, 0x00080001, 0, &ClaimDoc::errorButton},
};

// The notes travel with the record through hidden controls, so they are
// shown, compared and saved like any field; the note buttons edit them.
const FieldRow kHidden[] = {
    {ctEdit, kHeaderGroup, 0, kOff, kOff, 0, 0, "", r::kNote1, 0x00080080, 0, &ClaimDoc::note1Edit},
    {ctEdit, kHeaderGroup, 0, kOff, kOff, 0, 0, "", r::kNote2, 0x00080080, 0, &ClaimDoc::note2Edit},
    {ctEdit, kHeaderGroup, 0, kOff, kOff, 0, 0, "", r::kHistory, 0x00080080, 0, &ClaimDoc::historyEdit},
    {ctEdit, kHeaderGroup, 0, kOff, kOff, 0, 0, "", r::kReviewNote, 0x00080080, 0, &ClaimDoc::manualEdit},
    {ctCheckBox, kHeaderGroup, 0, kOff, kOff, 0, 0, "", r::kClaimLogical34, 0x00080020, 0, &ClaimDoc::hiddenCheck},
};

// The last value names the member that stands for the column's cell. ClaimItems.cpp needs it to
// read what is typed before the record has it, as computeItemFee does for fee code, suffix, units
// and percent. The delete column and "Date" name none; the service date is handled there through
// the record's kServiceDate.
const GridCellRow<ClaimDoc> kColumns[] = {
    {"", ClassType(0), 17, 0, Table::kKindDeleteSmall, 0, nullptr},
    {"Fee", ctEdit, 38, ir::kFeeCode, 0x67020080, 0x00400088, &ClaimDoc::feeCell},
    {"S", ctEdit, 15, ir::kSuffix, 0x80, 0x10400008, &ClaimDoc::suffixCell},
    {"Diag", ctEdit, 44, ir::kDiagCode, 0x68000080, 0x00400088, &ClaimDoc::diagCell},
    {"Date", ctEditDate, 60, ir::kServiceDate, 0x88000002, 1, nullptr},
    {"#", ctEdit, 22, ir::kUnits, 0x80, 0x80400080, &ClaimDoc::unitsCell},
    {"%", ctEdit, 26, ir::kPercent, 0x80, 0x80400080, &ClaimDoc::percentCell},
    {"Invoice", ctEdit, 53, ir::kFeeSubmitted, 0x80, 0x81C00080, &ClaimDoc::invoiceCell},
    {"Paid", ctEdit, 53, ir::kFeePaid, 0x00080080, 0x81C00080, &ClaimDoc::paidCell},
    {"Ex.", ctEdit, 19, ir::kExplCode, 0x15480080, 0, &ClaimDoc::explainCell},
    {"R", ctEdit, 16, ir::kRMark, 0x00080080, 0x02400000, &ClaimDoc::rCell},
};

}  // namespace

// The fields are appended in the order of the calls: patient header, claim form, item grid, hidden
// note controls. A control added to a table therefore shifts the place of those after it.
void ClaimDoc::makeFields(Array& fields) {
  makePatientHeaderFields(fields, 0, 1);
  addFormRows(fields, this, kForm, std::size(kForm));
  // The rectangle is empty, so this call gives the grid neither a place nor a size.
  addEditGrid(fields, Rect(0, 0, 0, 0));
  addFormRows(fields, this, kHidden, std::size(kHidden));
}

void ClaimDoc::makeGridFields(Array& columns) {
  addGridCellRows(columns, this, kColumns, std::size(kColumns));
}

// The labels beside the header's fields: black where the claim may be
// edited, white where not; the referring doctor's and the hospital's only
// while their box is checked.
void ClaimDoc::paintHeader(Event& e) {
  // The patient header paints first and may mark the event; clearing handled afterwards makes this
  // method report 0 on every path, the early return below included.
  PatientDoc::paintHeader(e);
  e.handled = 0;
  if (e.modifier != 1 || !dialog) return;
  Event asked;
  // The question goes out in an event of its own, so that the answer in asked.handled does not
  // overwrite the paint event's handled.
  okEdit(asked);
  constexpr long kBlack = 0;
  constexpr long kWhite = 0xFFFFFF;
  const long editColour = asked.handled ? kBlack : kWhite;
  const int program = shownPayProgram();
  // White unless the claim may be edited, the box exists and it is checked; a box not yet created
  // counts as unchecked. doReferral and doHospital enable the fields on a like condition, so label
  // and field should be changed together.
  const long referColour = asked.handled && referBox && referBox->getCheck() ? kBlack : kWhite;
  const long hospitalColour = asked.handled && hospitalBox && hospitalBox->getCheck() ? kBlack : kWhite;
  const struct {
    const char* text;
    int x, y;
    long colour;
    bool shown;
  } labels[] = {
      {"Doctor", 8, 80, editColour, true},
      {"Private", 227, 80, editColour, program == payprogram::kPrivate},
      {"Insured", 227, 80, editColour, program == payprogram::kInsured},
      {"Visit #", 8, 162, editColour, true},
      {"Claim #", 135, 162, editColour, true},
      {"MOH #", 252, 162, editColour, true},
      {"Default", 8, 184, editColour, true},
      {"Entry Date", 288, 106, kWhite, true},
      {"Refer Dr.", 8, 134, referColour, true},
      {"Hosp. #", 180, 134, hospitalColour, true},
      {"Admit Date", 271, 134, hospitalColour, true},
      {"Totals", 143, 184, kWhite, true},
  };
  // "Private" and "Insured" share the spot 227, 80 and cannot both be drawn, since program holds
  // one value. For an editable claim with program 3 and "Refer" unchecked, "Private" is drawn in
  // black, "Insured" is skipped and "Refer Dr." comes out white. With program 0 both are skipped.
  for (const auto& l : labels) {
    if (!l.shown) continue;
    dialog->textColor(l.colour);
    Point at(l.x, l.y);
    dialog->labelOut(at, l.text);
  }
  // The colour set in the loop stays with the dialog, and the last label, "Totals", is white;
  // without this, later text could be drawn in white.
  dialog->textColor(kBlack);
}

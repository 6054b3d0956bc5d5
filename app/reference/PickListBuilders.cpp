/*
 * Builds the pick lists from which a row is chosen. buildPickList sends three kinds to builders of
 * their own and looks the others up in a static table of descriptions. For these, buildFromSpec
 * copies the entry into a Build, lets the entry's fit step adapt that copy to the request and the
 * active document, and then creates the window, its view and its columns. The fit step has to run
 * first, because it can still change options, paths and columns or decline the list. The PickList
 * that takes the window keeps a guard on it, to know whether it still exists and to close it at
 * the end.
 */
#include "app/reference/PickListBuilders.h"

#include <cstdint>
#include <vector>

#include "app/documents/FormWindow.h"
#include "app/reference/AvailableTimesLookUp.h"
#include "app/reference/LookUpHost.h"
#include "app/reference/LookUpTexts.h"
#include "app/reference/PickListDescription.h"
#include "framework/core/CallBack.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Field.h"
#include "framework/ui/LookUp.h"
#include "schema/Columns.h"

namespace {

using namespace picklist;
namespace t = lookuptext;

// The record field of the active document's record that names its doctor
// (the doctor's laboratories) and its laboratory's name.
constexpr int kDocumentDoctorField = 29;
// Read only for the title of a laboratory code list that is limited to one group.
constexpr int kDocumentLabNameField = 52;
// The number's field of the records of the lists of a patient's or a
// doctor's documents: reports, requisitions, prescriptions, encounters.
constexpr int kLabReportNumberField = 34;
// Requisitions and prescriptions both have their number in field 35, but of different tables, so
// the two constants can change independently. Each of these numbers must match the field of the
// list's search column in the table below.
constexpr int kRequisitionNumberField = 35;
constexpr int kPrescriptionNumberField = 35;
constexpr int kEncounterNumberField = 32;
// An encounter-description list without a node shows the general ones.
constexpr const char* kGeneralEncounters = "9999999999";
// A group value compared as text, so both zeros count.
constexpr const char* kLabGroup00 = "00";

// Node lists whose node record and fragment come from the document: the
// order of each fragment.
struct FragmentOrders {
  // Indexed by fragment: 0 for the patient, 1 for the doctor or provider, 2 for the doctor
  // together with a status, priority or state. The links flagged kNode0, kNode1 and kNode2 in the
  // table follow the same numbering.
  int orders[3];
};

// Shared by the lists of a patient's or a doctor's documents. The document decides whose records
// are listed by filling in the node and the fragment, and the fragment in turn picks the order,
// since the index walked has to begin with the columns the node fixes.
void takeDocumentNode(Build& b, const FragmentOrders& f) {
  FormWindow* doc = b.host.activeDocument();
  if (doc) doc->nodeRecord(b.node, b.fragment);
  // Set even when no document is active; the node and fragment then stay as the Build was created
  // with them.
  b.useNode = 1;
  // The range check guards the array access. For a fragment outside 0 to 2 the order stays that of
  // the table entry, which is kNoOrder for the lists that come through here.
  if (b.fragment >= 0 && b.fragment < 3) b.order = f.orders[b.fragment];
}

// Only code 0x45 keeps the Add button on the address list. Plain assignment loses nothing, as the
// entry's own options are 0.
void addressOptions(Build& b) {
  if (b.request.code != 0x45) b.options = LookUp::kNoAdd;
}

// Limits the list to the group named in the request; code 0x22 also gets the view mode.
void cppOptions(Build& b) {
  if (b.request.code == 0x22) b.options |= LookUp::kViewMode;
  // The kGroup link carries kNode0 in the table entry, which is what ties this value to the rows
  // shown.
  b.node.setString(b.request.node, col::cpplook::kGroup);
  b.useNode = 1;
  // The description is the first search box when the document's number is
  // 0, and has a title button of its own otherwise.
  ColumnSpec& description = b.columns[1];
  // Changes the Build's own copy of the columns, so the shared table keeps its entry for the next
  // request. Index 1 relies on the description being the second column there. With number 7, say,
  // the column gets kOrder and sorts by tag::cpplook::kDesc; with number 0 it gets kFirst and
  // order 0.
  description.style = b.request.number ? (kSearch | kOrder | kText) : (kSearch | kFirst | kText);
  description.order = b.request.number ? tag::cpplook::kDesc : 0;
}

// Lists the defaults of the one location given as the request's node; the entry's order,
// tag::defaults::kLocation, fits that restriction.
void defaultNode(Build& b) {
  b.node.setString(b.request.node, col::defaults::kLocation);
  b.useNode = 1;
}

// The replacement for an empty node has to happen before the node record is filled, otherwise the
// list would be restricted to an empty group.
void encounterNode(Build& b) {
  if (b.request.node.length() == 0) b.request.node = String(kGeneralEncounters);
  b.node.setString(b.request.node, col::encnt::kGroup);
  b.useNode = 1;
}

// Lists the laboratories of the doctor named in the active document's record. Without a document
// an empty record stands in, so the node is still set, from whatever field 29 of an empty record
// yields.
void doctorLabNode(Build& b) {
  FormWindow* doc = b.host.activeDocument();
  Record rec = doc ? doc->getRecord() : Record();
  // The 3 is the field number of the kDoctor link in the kDoctorLab entry, the link flagged
  // kNode0.
  b.node.setString(rec.getString(kDocumentDoctorField), 3);
  b.useNode = 1;
}

// The documents are walked by date; the number typed is found among them.
void numberedDocumentNode(Build& b, const FragmentOrders& orders, int numberField) {
  takeDocumentNode(b, orders);
  // Needed because the index is ordered by patient or doctor and not by number, so a typed number
  // cannot be looked up through it directly.
  b.scanField = numberField;
}

// For fragment 1, for example, the order becomes tag::labrepor::kProvider and typed numbers are
// looked for in field 34. The three functions after this one work alike with their own tables'
// orders and fields.
void labReportNode(Build& b) {
  numberedDocumentNode(b, {{tag::labrepor::kPatient, tag::labrepor::kProvider, tag::labrepor::kPriority}},
                       kLabReportNumberField);
}
void labRequisitionNode(Build& b) {
  numberedDocumentNode(b, {{tag::labreq::kPatient, tag::labreq::kProvider, tag::labreq::kStatus}},
                       kRequisitionNumberField);
}
void prescriptionNode(Build& b) {
  numberedDocumentNode(b, {{tag::rx::kPatient, tag::rx::kDoctor, tag::rx::kDrstatus}}, kPrescriptionNumberField);
}
void encounterRecordNode(Build& b) {
  numberedDocumentNode(b, {{tag::visit::kPatient, tag::visit::kDoctor, tag::visit::kDrstate}}, kEncounterNumberField);
}

// Unlike the numbered document lists, claims set no scan field: their number column sorts through
// an index of its own.
void patientClaimNode(Build& b) {
  takeDocumentNode(b, {{tag::claim::kPatient, tag::claim::kDoctor, tag::claim::kDrstatus}});
  // The claim number column has a title button, and its order must agree with the fragment. The
  // table names the patient's order; with fragment 1 both the list and this column use
  // tag::claim::kDoctor instead. It has to follow takeDocumentNode, which sets b.order.
  b.columns[0].order = b.order;
}

// Three codes show one kind of patient code each: 0x73 shows kind 2, 0x74 kind 1 and 0x75 kind 0.
// Another code shows every kind.
void patientCodeNode(Build& b) {
  const char* kind = b.request.code == 0x73 ? "2" : b.request.code == 0x74 ? "1" : b.request.code == 0x75 ? "0" : nullptr;
  if (!kind) {
    // Without a node the rows of all kinds are mixed, so they are sorted by the code alone.
    b.order = tag::patcode::kCode;
    return;
  }
  b.node.setString(String(kind), col::patcode::kKind);
  b.useNode = 1;
  // With the kind fixed by the node, the index has to start with the kind; within it the rows come
  // in code order.
  b.order = tag::patcode::kKindcode;
}

// Codes 0x71 and 0x23 keep the entry as it is, with the Add button and the referring doctors'
// title. For other codes the same table serves as a list of recipients, without Add.
void referOptions(Build& b) {
  if (b.request.code == 0x71 || b.request.code == 0x23) return;
  b.options = LookUp::kNoAdd;
  b.title = String(t::kTitleRecipients, 1);
}

// Adds the view mode to the entry's options instead of replacing them, so options given in the
// table remain in force.
void superCodeOptions(Build& b) {
  if (b.request.viewButton) b.options |= LookUp::kViewMode;
}

// Chooses between the whole code table and the codes of one group. The group comes from the
// request, or is fixed for kGroup00, and the group's list differs in table path, title and column
// orders.
void labCodeMode(Build& b) {
  if (b.request.labMode == LabCodeMode::kWholeTable) {
    // Leaves path, node and orders as the table entry gives them, so the columns sort across all
    // groups.
    b.title = b.host.labName() + String(t::kTitleLabCodes, 1);
    return;
  }
  // A document's group list makes no sense without a group. Declining here, before a window
  // exists, makes buildPickList return 0 and leaves the PickList empty.
  if (b.request.labMode == LabCodeMode::kDocumentGroup && b.request.node.length() == 0) {
    b.decline = 1;
    return;
  }
  // Overrides whatever node the request brought, and must come before the node record is filled
  // from it.
  if (b.request.labMode == LabCodeMode::kGroup00) b.request.node = String(kLabGroup00);
  // Replaces the path that buildFromSpec has already put at index 0; the fit step relies on it
  // being there. The second argument differs from the 0 used for the other tables' paths.
  b.paths[0] = b.host.tablePath(tbl::kLabcode0, 1);
  b.node.setString(b.request.node, col::labcode0::kReqtype);
  b.useNode = 1;
  FormWindow* doc = b.host.activeDocument();
  Record rec = doc ? doc->getRecord() : Record();
  // Here the laboratory's name comes from the document's record, not from the host as for the
  // whole table.
  b.title = rec.getString(kDocumentLabNameField) + String(t::kTitleLabCodes, 1);
  // The three columns, lab code, fee and description, switch to orders that start with the type,
  // since the node now fixes kReqtype. The plain orders in the table entry would not keep one
  // group's rows together. The indices follow the column order of the kLabCode entry.
  b.columns[0].order = tag::labcode0::kTypecode;
  b.columns[1].order = tag::labcode0::kTypefee;
  b.columns[2].order = tag::labcode0::kTypedesc;
}

}  // namespace

namespace picklist {

// Every family built over a table: its title, buttons, table and links,
// order, columns and the step that fits it to the request.
const std::vector<PickListDescription>& pickListDescriptions() {
  // Built on the first call and kept until the program ends, so pointers to entries stay valid. An
  // entry lists kind, title, options, height, table, second table, order, links, columns and fit
  // step. A link gives field, column, flags, then table and part; a column gives label, field,
  // width, style and order. Columns find their data by field number: in kAddress, the column with
  // field 5 shows the link with field 5, the postal code. A link or column added must keep these
  // numbers in step, and fit steps address columns by position.
  static const std::vector<PickListDescription> specs = {
      {PickListKind::kAddress, t::kTitleAddresses, 0, 0, tbl::kAddress, 0, kNoOrder,
       {{0, col::address::kKey, kChr}, {1, col::address::kCity, kChr}, {2, col::address::kProvince, kChr},
        {5, col::address::kPostal, kChr}},
       {{t::kCity, 1, 200, kOrder | kSearch | kFirst | kText, tag::address::kCity},
        {t::kProvince, 2, 70, kOrder | kSearch | kText, tag::address::kProvince},
        {t::kPostal, 5, 74, kText}},
       addressOptions},
      {PickListKind::kCpp, t::kTitleCpp, 0, 0, tbl::kCpplook, 0, tag::cpplook::kDesc,
       {{0, col::cpplook::kKey, kChr}, {1, col::cpplook::kGroup, kChr | kNode0}, {2, col::cpplook::kCode, kChr},
        {3, col::cpplook::kDesc, kChr}},
       {{t::kCode, 2, 60, kOrder | kSearch | kFirst | kText, tag::cpplook::kCode},
        {t::kDescription, 3, 250, kSearch | kFirst | kText}},
       cppOptions},
      {PickListKind::kDefault, t::kTitleDefaults, LookUp::kNoPosition, 0, tbl::kDefault, 0, tag::defaults::kLocation,
       {{0, col::defaults::kKey, kChr}, {1, col::defaults::kLocation, kChr | kNode0}, {2, col::defaults::kDesc, kChr},
        {3, col::defaults::kText, kChr}},
       {{t::kDescription, 2, 200, kText}},
       defaultNode},
      {PickListKind::kDiagCode, t::kTitleDiagCodes, 0, 0, tbl::kDiagcode, 0, kNoOrder,
       {{0, col::diagcode::kKey, kChr}, {1, col::diagcode::kCode, kChr}, {2, col::diagcode::kDesc, kChr}},
       {{t::kCode, 1, 48, kOrder | kSearch | kFirst | kText, tag::diagcode::kCode},
        {t::kDescription, 2, 250, kOrder | kSearch | kText, tag::diagcode::kDesc}},
       nullptr},
      {PickListKind::kDoctor, t::kTitleBillingDoctors, LookUp::kNoAdd, 0, tbl::kDoctor, 0, tag::doctor::kName,
       {{0, col::doctor::kKey, kChr}, {12, col::doctor::kHospital, kChr}, {1, col::doctor::kSurname, kChr},
        {2, col::doctor::kFirstname, kChr}, {7, col::doctor::kAlias, kChr}, {4, col::doctor::kProvider, kChr},
        {5, col::doctor::kGroupno, kChr}, {6, col::doctor::kSpecialty, kChr}, {14, col::doctor::kDefdiag, kChr},
        {17, col::doctor::kDeffee, kChr}, {33, col::doctor::kRefer, kLogical}, {34, col::doctor::kHosp, kLogical}},
       {{t::kSurname, 1, 110, kSearch | kFirst | kText},
        {t::kFirst, 2, 92, kText},
        {t::kAlias, 7, 35, kText},
        {t::kGroup, 5, 40, kText},
        {t::kSpeciality, 6, 20, kText}},
       nullptr},
      {PickListKind::kEncounter, t::kTitleEncounters, LookUp::kNoAdd, 0, tbl::kEncnt, 0, tag::encnt::kDesc,
       {{0, col::encnt::kKey, kChr}, {1, col::encnt::kGroup, kChr | kNode0}, {2, col::encnt::kDesc, kChr}},
       {{t::kDescription, 2, 170, kSearch | kFirst | kText}},
       encounterNode},
      {PickListKind::kExplanatoryCode, t::kTitleExplanatoryCodes, LookUp::kNoAdd, 0, tbl::kExcode, 0, tag::excode::kCode,
       {{0, col::excode::kKey, kChr}, {1, col::excode::kCode, kChr}, {2, col::excode::kDesc, kChr}},
       {{t::kExplanatory, 1, 25, kSearch | kFirst | kText}, {t::kDescription, 2, 400, kText}},
       nullptr},
      {PickListKind::kFeeCode, t::kTitleFeeCodes, 0, 0, tbl::kFeecode, 0, kNoOrder,
       {{0, col::feecode::kKey, kChr}, {1, col::feecode::kCode, kChr}, {2, col::feecode::kDesc, kChr}},
       {{t::kCode, 1, 42, kOrder | kSearch | kFirst | kText, tag::feecode::kCode},
        {t::kDescription, 2, 220, kOrder | kSearch | kText, tag::feecode::kDesc}},
       nullptr},
      {PickListKind::kHospital, t::kTitleHospitals, 0, 0, tbl::kHospital, 0, kNoOrder,
       {{0, col::hospital::kKey, kChr}, {1, col::hospital::kHospno, kChr}, {2, col::hospital::kDesc, kChr}},
       {{t::kHospitalNumber, 1, 40, kOrder | kSearch | kFirst | kText, tag::hospital::kHospno},
        {t::kDescription, 2, 120, kOrder | kSearch | kText, tag::hospital::kDesc}},
       nullptr},
      {PickListKind::kInsurer, t::kTitleInsurers, LookUp::kNoAdd, 0, tbl::kInsuranc, 0, tag::insuranc::kName,
       {{0, col::insuranc::kKey, kChr}, {2, col::insuranc::kCode, kChr}, {1, col::insuranc::kName, kChr}},
       {{t::kCode, 2, 50, kText}, {t::kName, 1, 200, kSearch | kFirst | kText}},
       nullptr},
      {PickListKind::kLab, t::kTitleLaboratories, LookUp::kNoAdd, 0, tbl::kLab, 0, kNoOrder,
       {{0, col::lab::kKey, kChr}, {2, col::lab::kName, kChr}, {3, col::lab::kCodetable, kChr}, {1, col::lab::kDesc, kChr}},
       {{t::kName, 2, 67, kOrder | kSearch | kText, tag::lab::kName},
        {t::kDescription, 1, 240, kOrder | kSearch | kFirst | kText, tag::lab::kDesc}},
       nullptr},
      {PickListKind::kLabCode, t::kTitleLabCodes, 0, 0, tbl::kLabcode0, 0, kNoOrder,
       {{0, col::labcode0::kKey, kChr}, {1, col::labcode0::kLabcode, kChr}, {2, col::labcode0::kFeecode, kChr},
        {3, col::labcode0::kReqtype, kChr | kNode0}, {4, col::labcode0::kDesc, kChr},
        {7, col::labcode0::kPrivate, kLogical}, {8, col::labcode0::kExtra3, kLogical},
        {9, col::labcode0::kExtra4, kLogical}, {10, col::labcode0::kExtra5, kLogical},
        {11, col::labcode0::kDepartid, kChr}, {12, col::labcode0::kReportid, kChr}, {13, col::labcode0::kExtra1, kChr},
        {14, col::labcode0::kExtra2, kChr}},
       {{t::kLab, 1, 50, kOrder | kSearch | kFirst | kText, tag::labcode0::kLabcode},
        {t::kFee, 2, 50, kOrder | kSearch | kText, tag::labcode0::kFeecode},
        {t::kDescription, 4, 220, kOrder | kSearch | kText, tag::labcode0::kDesc}},
       labCodeMode},
      {PickListKind::kDoctorLab, t::kTitleLaboratories, LookUp::kNoAdd, 0, tbl::kLablist, tbl::kLab, tag::lablist::kDrname,
       {{0, col::lablist::kKey, kChr}, {3, col::lablist::kDoctor, kChr | kNode0}, {4, col::lablist::kLab, kChr | kRelate1},
        {5, col::lablist::kAccount, kChr}, {8, col::lab::kName, kChr, 1}, {11, col::lab::kPlugin, kChr, 1},
        {9, col::lab::kDesc, kChr, 1}, {10, col::lab::kCodetable, kChr, 1}},
       {{t::kName, 8, 67, kSearch | kFirst | kText}, {t::kDescription, 9, 240, kText}},
       doctorLabNode},
      {PickListKind::kLabReport, t::kTitleLabReports, LookUp::kNoAdd, 0, tbl::kLabrepor, 0, kNoOrder,
       {{0, col::labrepor::kKey, kChr}, {34, col::labrepor::kReportno, kChr}, {31, col::labrepor::kDate, kDate},
        {28, col::labrepor::kPatient, kChr | kNode0}, {38, col::labrepor::kProvider, kChr | kNode1},
        {38, col::labrepor::kProvider, kChr | kNode2 | kNodeOnly, 0, 0},
        {32, col::labrepor::kPriority, kChr | kNode2, 0, 1}},
       {{t::kReportNumber, 34, 86, kSearch | kFirst | kText}, {t::kDate, 31, 80, kDateCell}},
       labReportNode},
      {PickListKind::kLabRequisition, t::kTitleLabRequisitions, LookUp::kNoAdd, 0, tbl::kLabreq, 0, kNoOrder,
       {{0, col::labreq::kKey, kChr}, {35, col::labreq::kReqno, kChr}, {33, col::labreq::kDate, kDate},
        {28, col::labreq::kPatient, kChr | kNode0}, {39, col::labreq::kProvider, kChr | kNode1},
        {39, col::labreq::kProvider, kChr | kNode2 | kNodeOnly, 0, 0}, {34, col::labreq::kStatus, kChr | kNode2, 0, 1}},
       {{t::kRequisitionNumber, 35, 86, kSearch | kFirst | kText}, {t::kDate, 33, 80, kDateCell}},
       labRequisitionNode},
      {PickListKind::kObecCode, t::kTitleObecCodes, LookUp::kNoAdd, 0, tbl::kObeccode, 0, tag::obeccode::kCode,
       {{0, col::obeccode::kKey, kChr}, {1, col::obeccode::kCode, kChr}, {2, col::obeccode::kDesc, kChr}},
       {{t::kNumber, 1, 25, kSearch | kFirst | kText}, {t::kDescription, 2, 280, kText}},
       nullptr},
      {PickListKind::kPatient, t::kTitlePatients, 0, 0, tbl::kPatient, 0, kNoOrder,
       {{0, col::patient::kPatkey, kChr}, {1, col::patient::kSurname, kChr}, {2, col::patient::kFirstname, kChr},
        {8, col::patient::kBirthdate, kDate}, {7, col::patient::kPhoneno, kChr}},
       {{t::kSurname, 1, 110, kOrder | kSearch | kFirst | kPrefix | kText, tag::patient::kName},
        {t::kFirst, 2, 92, kSearch | kPrefixed | kText},
        {t::kBirth, 8, 62, kOrder | kDateCell, tag::patient::kBirth},
        {t::kPhone, 7, 94, kOrder | kSearch | kPhoneCell, tag::patient::kPhone}},
       nullptr},
      {PickListKind::kPatientChart, t::kTitlePatients, 0, 0, tbl::kPatient, 0, kNoOrder,
       {{0, col::patient::kPatkey, kChr}, {5, col::patient::kChartno, kChr}, {6, col::patient::kSubchartno, kChr},
        {1, col::patient::kSurname, kChr}, {2, col::patient::kFirstname, kChr}},
       {{t::kChart, 5, 67, kOrder | kSearch | kFirst | kText, tag::patient::kChartno},
        {0, 6, 22, kText},
        {t::kSurname, 1, 110, kOrder | kSearch | kPrefix | kText, tag::patient::kName},
        {t::kFirst, 2, 92, kSearch | kPrefixed | kText}},
       nullptr},
      {PickListKind::kPatientHealthNo, t::kTitlePatients, 0, 0, tbl::kPatient, 0, kNoOrder,
       {{0, col::patient::kPatkey, kChr}, {3, col::patient::kHealthno, kChr}, {1, col::patient::kSurname, kChr},
        {2, col::patient::kFirstname, kChr}},
       {{t::kHealthNumber, 3, 92, kOrder | kSearch | kFirst | kText, tag::patient::kHealthno},
        {t::kSurname, 1, 110, kOrder | kSearch | kPrefix | kText, tag::patient::kName},
        {t::kFirst, 2, 92, kSearch | kPrefixed | kText}},
       nullptr},
      {PickListKind::kPatientPhone, t::kTitlePatients, 0, 0, tbl::kPatient, 0, kNoOrder,
       {{0, col::patient::kPatkey, kChr}, {7, col::patient::kPhoneno, kChr}, {1, col::patient::kSurname, kChr},
        {2, col::patient::kFirstname, kChr}},
       {{t::kPhone, 7, 94, kOrder | kSearch | kFirst | kPhoneCell, tag::patient::kPhone},
        {t::kSurname, 1, 110, kOrder | kSearch | kPrefix | kText, tag::patient::kName},
        {t::kFirst, 2, 92, kSearch | kPrefixed | kText}},
       nullptr},
      {PickListKind::kPatientPostal, t::kTitlePatients, 0, 0, tbl::kPatient, 0, kNoOrder,
       {{0, col::patient::kPatkey, kChr}, {11, col::patient::kPostal, kChr}, {1, col::patient::kSurname, kChr},
        {2, col::patient::kFirstname, kChr}},
       {{t::kPostal, 11, 74, kOrder | kSearch | kFirst | kText, tag::patient::kPostal},
        {t::kSurname, 1, 110, kOrder | kSearch | kPrefix | kText, tag::patient::kName},
        {t::kFirst, 2, 92, kSearch | kPrefixed | kText}},
       nullptr},
      {PickListKind::kPatientClaim, t::kTitlePatientClaims, LookUp::kNoAdd, 0, tbl::kClaim, 0, kNoOrder,
       {{0, col::claim::kClaimkey, kChr}, {48, col::claim::kClaimno, kChr}, {49, col::claim::kMohclaimno, kChr},
        {28, col::claim::kPatkey, kChr | kNode0}, {29, col::claim::kDoctor, kChr | kNode1},
        {29, col::claim::kDoctor, kChr | kNode2 | kNodeOnly, 0, 0}, {41, col::claim::kStatus, kChr | kNode2, 0, 1}},
       {{t::kClaimNumber, 48, 84, kOrder | kSearch | kFirst | kText, tag::claim::kPatient},
        {t::kMohNumber, 49, 94, kOrder | kSearch | kText, tag::claim::kMohno}},
       patientClaimNode},
      {PickListKind::kProvince, t::kTitleProvinces, LookUp::kNoAdd, 0, tbl::kProvince, 0, tag::province::kCode,
       {{0, col::province::kKey, kChr}, {1, col::province::kCode, kChr}, {2, col::province::kDesc, kChr}},
       {{t::kCode, 1, 30, kSearch | kFirst | kText}, {t::kDescription, 2, 140, kText}},
       nullptr},
      {PickListKind::kReappt, t::kTitleReappts, 0, 0, tbl::kReappt, 0, kNoOrder,
       {{0, col::reappt::kKey, kChr}, {1, col::reappt::kCode, kChr}, {2, col::reappt::kDescriptio, kChr}},
       {{t::kCode, 1, 48, kOrder | kSearch | kFirst | kText, tag::reappt::kCode},
        {t::kDescription, 2, 250, kOrder | kSearch | kText, tag::reappt::kDesc}},
       nullptr},
      {PickListKind::kRefer, t::kTitleReferringDoctors, 0, 0, tbl::kRefer, 0, kNoOrder,
       {{0, col::refer::kKey, kChr}, {1, col::refer::kSurname, kChr}, {2, col::refer::kFirstname, kChr},
        {13, col::refer::kSpecialty, kChr}, {3, col::refer::kDoctorno, kChr}, {4, col::refer::kPhone, kChr}},
       {{t::kSurname, 1, 110, kOrder | kSearch | kFirst | kText, tag::refer::kName},
        {t::kFirst, 2, 92, kText},
        {t::kSpeciality, 13, 20, kOrder | kSearch | kText, tag::refer::kSpecial},
        {t::kDoctorNumber, 3, 50, kOrder | kSearch | kText, tag::refer::kDoctorno}},
       referOptions},
      {PickListKind::kReport, t::kTitleReports, LookUp::kNoAdd, 0, tbl::kReport, 0, tag::report::kDocudesc,
       {{0, col::report::kKey, kChr}, {2, col::report::kDescriptio, kChr}, {1, col::report::kDocu, kChr}},
       {{t::kDescription, 2, 240, kText}, {t::kDocuNumber, 1, 45, kText}},
       nullptr},
      {PickListKind::kPrescription, t::kTitlePrescriptions, LookUp::kNoAdd, 0, tbl::kRx, 0, kNoOrder,
       {{0, col::rx::kKey, kChr}, {35, col::rx::kRxno, kChr}, {32, col::rx::kDate, kDate},
        {28, col::rx::kPatient, kChr | kNode0}, {29, col::rx::kDoctor, kChr | kNode1},
        {29, col::rx::kDoctor, kChr | kNode2 | kNodeOnly, 0, 0}, {34, col::rx::kStatus, kChr | kNode2, 0, 1}},
       {{t::kPrescriptionNumber, 35, 86, kSearch | kFirst | kText}, {t::kDate, 32, 80, kDateCell}},
       prescriptionNode},
      {PickListKind::kDrug, t::kTitleDrugs, 0, kTallList, tbl::kRxcode, 0, kNoOrder,
       {{0, col::rxcode::kKey, kChr}, {2, col::rxcode::kCode, kChr}, {1, col::rxcode::kDin, kChr},
        {4, col::rxcode::kGeneric, kChr}, {3, col::rxcode::kTrade, kChr}, {5, col::rxcode::kStrength, kChr},
        {6, col::rxcode::kForm, kChr}, {7, col::rxcode::kManu, kChr}, {10, col::rxcode::kInterval, kChr},
        {9, col::rxcode::kSig, kChr}},
       {{t::kCode, 2, 65, kOrder | kSearch | kText, tag::rxcode::kCode},
        {t::kDin, 1, 65, kOrder | kSearch | kText, tag::rxcode::kDin},
        {t::kGenericName, 4, 143, kOrder | kSearch | kText, tag::rxcode::kGeneric},
        {t::kTradeName, 3, 143, kOrder | kSearch | kFirst | kText, tag::rxcode::kTrade},
        {t::kStrength, 5, 75, kText},
        {t::kForm, 6, 35, kText},
        {t::kManufacturer, 7, 35, kText}},
       nullptr},
      {PickListKind::kFrequency, t::kTitleFrequencies, LookUp::kNoAdd, 0, tbl::kRxfreq, 0, kNoOrder,
       {{0, col::rxfreq::kKey, kChr}, {1, col::rxfreq::kCode, kChr}, {2, col::rxfreq::kDesc, kChr},
        {3, col::rxfreq::kInterval, kChr}},
       {{t::kCode, 1, 51, kOrder | kSearch | kFirst | kText, tag::rxfreq::kCode},
        {t::kDescription, 2, 290, kOrder | kSearch | kText, tag::rxfreq::kDesc}},
       nullptr},
      {PickListKind::kScheduleGroup, t::kTitleScheduleGroup, 0, 0, tbl::kSchedgrp, 0, tag::schedgrp::kCode,
       {{0, col::schedgrp::kKey, kChr}, {1, col::schedgrp::kCode, kChr}, {2, col::schedgrp::kDescriptio, kChr},
        {3, col::schedgrp::kDoctor1, kChr}, {4, col::schedgrp::kDoctor2, kChr}, {5, col::schedgrp::kDoctor3, kChr},
        {6, col::schedgrp::kDoctor4, kChr}, {7, col::schedgrp::kDoctor5, kChr}, {8, col::schedgrp::kDoctor6, kChr},
        {9, col::schedgrp::kDoctor7, kChr}, {10, col::schedgrp::kDoctor8, kChr}, {11, col::schedgrp::kDoctor9, kChr},
        {12, col::schedgrp::kDoctor10, kChr}},
       {{t::kCode, 1, 90, kSearch | kFirst | kText}, {t::kDescription, 2, 180, kText}},
       nullptr},
      {PickListKind::kSpeciality, t::kTitleSpecialities, LookUp::kNoAdd, 0, tbl::kSpeccode, 0, kNoOrder,
       {{0, col::speccode::kKey, kChr}, {1, col::speccode::kCode, kChr}, {2, col::speccode::kDesc, kChr}},
       {{t::kCode, 1, 33, kOrder | kSearch | kFirst | kText, tag::speccode::kCode},
        {t::kDescription, 2, 320, kOrder | kSearch | kText, tag::speccode::kDesc}},
       nullptr},
      {PickListKind::kSuperCode, t::kTitleSuperCodes, 0, kTallList, tbl::kSupercod, 0, kNoOrder,
       {{0, col::supercod::kKey, kChr}, {1, col::supercod::kCode, kChr}, {2, col::supercod::kDesc, kChr}},
       {{t::kCode, 1, 60, kOrder | kSearch | kText, tag::supercod::kCode},
        {t::kDescription, 2, 164, kOrder | kSearch | kFirst | kText, tag::supercod::kDesc}},
       superCodeOptions},
      {PickListKind::kEncounterRecord, t::kTitleEncounterRecords, LookUp::kNoAdd, 0, tbl::kVisit, 0, kNoOrder,
       {{0, col::visit::kKey, kChr}, {32, col::visit::kVisitno, kChr}, {30, col::visit::kDate, kDate},
        {28, col::visit::kPatient, kChr | kNode0}, {29, col::visit::kDoctor, kChr | kNode1},
        {29, col::visit::kDoctor, kChr | kNode2 | kNodeOnly, 0, 0}, {31, col::visit::kState, kChr | kNode2, 0, 1}},
       {{t::kEncounterRecordNumber, 32, 86, kSearch | kFirst | kText}, {t::kDate, 30, 80, kDateCell}},
       encounterRecordNode},
      {PickListKind::kPatientCode, t::kTitlePatientCodes, 0, 0, tbl::kPatcode, 0, kNoOrder,
       {{0, col::patcode::kKey, kChr}, {1, col::patcode::kKind, kChr | kNode0}, {2, col::patcode::kCode, kChr}},
       {{t::kCode, 2, 150, kSearch | kFirst | kText}},
       patientCodeNode},
  };
  return specs;
}

// Walks the entries in order and returns the first match. The kinds with builders of their own
// have no entry and give null, so callers must check the result.
const PickListDescription* findPickListDescription(PickListKind kind) {
  for (const PickListDescription& s : pickListDescriptions()) {
    if (s.kind == kind) return &s;
  }
  return nullptr;
}

// Creates an empty list window; the caller takes charge of it and gives it a view, columns and a
// title. The height is cut to 16 bits, so it must not exceed 32767.
LookUp* makeListWindow(unsigned long options, int height) {
  Attr attr(nullptr, Rect(-32768, 0, 0, static_cast<std::int16_t>(height)), String(), 0, static_cast<long>(options));
  CallBack none;
  auto* window = new LookUp(attr, none);
  // Sets the text for a choice made while no row is selected, the same for each list built here.
  window->setNoSelectionText(String(lookuptext::kNoSelection, 1).pText());
  return window;
}

// Turns the column descriptions into fields, appended in the order given, which the fit steps have
// already adjusted.
void makeColumns(const std::vector<ColumnSpec>& columns, Array& into) {
  for (const ColumnSpec& c : columns) {
    // Only the width matters in the rectangle; the other values stay 0. A label of 0 means no text
    // and must not be loaded as a string id: the sub chart number beside the chart number, 22
    // wide, is such a column.
    Attr attr(nullptr, Rect(0, 0, static_cast<std::int16_t>(c.width), 0), c.label ? String(c.label, 1) : String());
    CallBack none;
    into.insert(new Field(attr, none, static_cast<long>(c.style), c.field, ClassType(0), c.order));
  }
}

}  // namespace picklist

// Starts without a guard, so pWindow gives null until adopt is called.
PickList::PickList() = default;

// Runs before the members are destroyed, so the window closes while the view and the columns it
// was given still exist. The guard is asked first because the window may already be gone, and
// calling close through the stale pointer would be undefined.
PickList::~PickList() {
  if (guard && guard->alive()) window->close();
}

// Keeps the plain pointer for use and the guard for knowing whether it may be used. One PickList
// tracks one window: a second call replaces the guard and does not close the earlier window.
void PickList::adopt(Window* w) {
  window = w;
  guard = std::make_unique<WindowGuard>(w);
}

// Callers should ask each time they need the window and not keep the result, since it turns null
// once the window is gone.
Window* PickList::pWindow() const { return guard && guard->alive() ? window : nullptr; }

namespace {

// Carries out one table entry and returns 1 with the window in list, or 0 when the fit step
// declines. Nothing is stored in list before that decision.
int buildFromSpec(const PickListDescription& spec, PickListRequest& request, LookUpHost& host, PickList& list) {
  Build b{request, host};
  b.options = spec.options;
  b.title = String(spec.title, 1);
  b.order = spec.order;
  // A copy, because fit steps rewrite column styles and orders while the table is shared by all
  // requests.
  b.columns = spec.columns;
  // The paths have to be in place before the fit step, as labCodeMode overwrites the first. Their
  // position is the table number used by the links: for kDoctorLab, path 0 is tbl::kLablist and
  // path 1 is tbl::kLab, from which the links with table 1 take the name and description.
  b.paths.push_back(host.tablePath(spec.tableId, 0));
  // A second table id of 0 means that the list reads a single table.
  if (spec.secondTableId) b.paths.push_back(host.tablePath(spec.secondTableId, 0));
  if (spec.fit) spec.fit(b);
  if (b.decline) return 0;

  LookUp* window = makeListWindow(b.options, spec.height);
  if (!window) return 0;
  // Adopted before anything else is set up, so that the PickList closes the window even if a later
  // step throws.
  list.adopt(window);
  List links(1);
  for (const LinkSpec& l : spec.links) links.insert(new Link(l.field, static_cast<long>(l.flags), l.column, l.table, l.part));
  list.view.setLinks(links);
  List paths(1);
  for (const String& p : b.paths) paths.insert(new String(p));
  list.view.setDataBases(paths);
  if (b.useNode) {
    // The fragment says which of the kNode0, kNode1 or kNode2 links the node record applies to.
    // With fragment 2 these are two links, told apart by part 0 and part 1, such as doctor and
    // status.
    list.view.body()->nodeFragment = b.fragment;
    list.view.setNodeRecord(b.node);
  }
  // kNoOrder is a marker and not an index, so it must not reach the view. Entries that use it
  // leave the sorting to their columns or have the order set by their fit step.
  if (b.order != kNoOrder) list.view.body()->indexNumber = b.order;
  list.view.body()->scanField = b.scanField;
  // The view is handed over only after its links, paths, node and order are complete.
  window->setVue(list.view);
  // The fields are created first, because makeFields works from the filled array. They are kept in
  // the PickList and so outlive this function.
  makeColumns(b.columns, list.columns);
  window->makeFields(list.columns);
  window->setWindowText(b.title.pText());
  return 1;
}

}  // namespace

// The entry point for building a list of any kind. It returns the chosen builder's result, and 0
// for a kind that has neither a builder nor a table entry; on 0 the caller should not count on a
// window in list.
int buildPickList(PickListKind kind, PickListRequest& request, LookUpHost& host, PickList& list) {
  // These three kinds do not go through the table, so changes to descriptions or fit steps do not
  // affect them. Of the three, only the patient insurers use the request, taking its node and
  // number.
  switch (kind) {
    case PickListKind::kDoctorName:
      return makeDoctorNameLookUp(host, list);
    case PickListKind::kPatientInsurer:
      return makePatientInsurerLookUp(host, request.node, request.number, list);
    case PickListKind::kAvailableTimes:
      return makeAvailableTimesLookUp(host, list);
    default:
      break;
  }
  // A new kind needs only an entry in the table to be built here; a case above is for lists that a
  // description cannot express.
  const picklist::PickListDescription* spec = picklist::findPickListDescription(kind);
  return spec ? buildFromSpec(*spec, request, host, list) : 0;
}

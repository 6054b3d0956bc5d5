/*
 * Describes to the data layer how record fields map to table columns, for the claim form, its
 * items and the lookup views. Each function fills a list of links, and the make functions also
 * hand the view its table paths and, in most cases, the index to search by. A link names its table
 * by position in the path list, so links and paths have to be changed together. The node links
 * decide which groups of rows a caller can select with setNodeRecord.
 */
#include "app/claims/ClaimViews.h"

#include "app/claims/ClaimLayout.h"
#include "app/claims/rules/FeeCodeRow.h"
#include "app/documents/DataDocument.h"
#include "app/documents/LinkRows.h"
#include "framework/data/Link.h"
#include "schema/Columns.h"

namespace claimviews {

namespace {

namespace cc = col::claim;
namespace cp = col::patient;
namespace cs = col::service;
namespace cx = col::payxclai;
namespace r = claimrec;
namespace ir = itemrec;

constexpr long kChar = Link::linkCharacter;
constexpr long kDate = Link::linkDate;
constexpr long kLogical = Link::linkLogical;
constexpr long kNumber = Link::linkNumeric;
constexpr long kKey = Link::linkAutoKey | Link::linkCharacter;
constexpr long kReadOnly = Link::linkReadOnly | Link::linkCharacter;
constexpr long kNoColumn = Link::linkNoColumn;
constexpr long kNoExist = Link::linkNoExistCheck;
constexpr long kCopy = Link::linkCopyFrom;

// The relation, node and unique groups' bits.
using linkrows::relate;
using linkrows::node;
// Groups count down from the top bit of a 32-bit word: unique(1) is 0x40000000 and unique(2) is
// 0x20000000.
constexpr long unique(int u) { return static_cast<long>(0x80000000UL >> u); }

// The meaning of extra depends on the flags. For a copy link it is the field the value comes from;
// for a node link it is the column's place within that node, starting at 0.
void add(List& links, int field, long flags, int column, int t, int extra = 0) {
  links.insert(new Link(field, flags, column, t, extra));
}

// One field may have several links. One of them moves the column's value, and those with kNoColumn
// only add the same field to another node, relation or unique group.
void claimOwnLinks(List& links, int dupChart) {
  const int c = table::kClaim;
  add(links, r::kClaimKey, kKey, cc::kClaimkey, c);
  // The claim's patient is filled from the kPatientKey field, so a change of patient in the form
  // reaches the claim's own column.
  add(links, r::kClaimPatient, kCopy | kChar, cc::kPatkey, c, r::kPatientKey);
  add(links, r::kClaimPatient, node(claimnode::kPatient) | relate(table::kPatient) | kNoExist | kNoColumn | kChar,
      cc::kPatkey, c, 0);
  add(links, r::kClaimPatient, node(claimnode::kPatientPayer) | kNoColumn | kChar, cc::kPatkey, c, 0);
  add(links, r::kDoctor, node(claimnode::kDoctor) | relate(table::kDoctor) | kChar, cc::kDoctor, c, 0);
  add(links, r::kDoctor, node(claimnode::kDoctorStatus) | kNoColumn | kChar, cc::kDoctor, c, 0);
  add(links, r::kDoctor, node(claimnode::kDoctorStatusPayer) | kNoColumn | kChar, cc::kDoctor, c, 0);
  add(links, r::kReferKey, relate(table::kRefer) | kChar, cc::kReferkey, c);
  add(links, r::kHospitalKey, relate(table::kHospital) | kChar, cc::kHospkey, c);
  add(links, r::kStatementKey, kCopy | kChar, cc::kStmtkey, c, r::kStmtKey);
  // A claim may have no statement item, so this relation does not insist on an existing row.
  add(links, r::kStatementKey, relate(table::kStatementItem) | kNoExist | kNoColumn | kChar, cc::kStmtkey, c);
  // dupChart selects which of two unique groups the statement's reference number joins.
  add(links, r::kStatementKey, unique(dupChart ? 1 : 2) | kNoColumn | kChar, cx::kRefno, table::kStatementItem);
  add(links, r::kPayer, relate(table::kInsurer) | kNoExist | kChar, cc::kPayer, c);
  // Third place in the node made of doctor (0), status (1) and payer (2). In the patient and payer
  // node below, the same column takes second place.
  add(links, r::kPayer, node(claimnode::kDoctorStatusPayer) | kNoColumn | kChar, cc::kPayer, c, 2);
  add(links, r::kPayer, node(claimnode::kPatientPayer) | kNoColumn | kChar, cc::kPayer, c, 1);
  add(links, r::kClaimDate, Link::linkRequired | kDate, cc::kClaimdate, c);
  // Required on the joined surname as well as read-only, so the doctor's key has to lead to an
  // actual doctor row.
  add(links, r::kDoctorSurname, Link::linkRequired | kReadOnly, col::doctor::kSurname, table::kDoctor);
  add(links, r::kDoctorAlias, kReadOnly, col::doctor::kAlias, table::kDoctor);
  add(links, r::kDoctorProvider, kReadOnly, col::doctor::kProvider, table::kDoctor);
  add(links, r::kStatus, node(claimnode::kDoctorStatus) | kChar, cc::kStatus, c, 1);
  add(links, r::kStatus, node(claimnode::kDoctorStatusPayer) | kNoColumn | kChar, cc::kStatus, c, 1);
  add(links, r::kPayProgram, kNumber, cc::kPayprog, c);
  add(links, r::kStandard, kLogical, cc::kStandard, c);
  add(links, r::kReferred, kLogical, cc::kReferred, c);
  add(links, r::kInHospital, kLogical, cc::kInhosp, c);
  add(links, r::kManualReview, kLogical, cc::kManreview, c);
  add(links, r::kHospitalNo, kReadOnly, col::hospital::kHospno, table::kHospital);
  add(links, r::kVisitNo, kChar, cc::kVisitno, c);
  add(links, r::kAdmitDate, kDate, cc::kAdmitdate, c);
  add(links, r::kReferSurname, kReadOnly, col::refer::kSurname, table::kRefer);
  add(links, r::kClaimNo, kChar, cc::kClaimno, c);
  add(links, r::kMohClaimNo, kChar, cc::kMohclaimno, c);
  add(links, r::kOpen, kChar, cc::kPaid, c);
  add(links, r::kClaimLogical24, kLogical, cc::kFlag24, c);
  add(links, r::kEditDate, kDate, cc::kEditdate, c);
  add(links, r::kEditTime, kNumber, cc::kEdittime, c);
  add(links, r::kNote1, kChar, cc::kNote1, c);
  add(links, r::kNote2, kChar, cc::kNote2, c);
  add(links, r::kHistory, kChar, cc::kHistory, c);
  add(links, r::kReviewNote, kChar, cc::kManualnote, c);
  add(links, r::kClaimLogical34, kLogical, cc::kFlag34, c);
  add(links, r::kErrorCode1, kChar, cc::kErrcode1, c);
  add(links, r::kErrorCode2, kChar, cc::kErrcode2, c);
  add(links, r::kErrorCode3, kChar, cc::kErrcode3, c);
  add(links, r::kErrorCode4, kChar, cc::kErrcode4, c);
  add(links, r::kErrorCode5, kChar, cc::kErrcode5, c);
  add(links, r::kEdtError, kLogical, cc::kEdterror, c);
  add(links, r::kEdtDate, kDate, cc::kEdtdate, c);
  add(links, r::kRaDate, Link::linkReadOnly | kDate, cc::kRadate, c);
  // This link and the memo are not read-only, so writing a claim can also change the patient's
  // row. validateRecord depends on that to keep the referrer for the next claim.
  add(links, r::kPatientReferKey, kChar, cp::kReferkey, table::kPatient);
  add(links, r::kPatientPayerKey, kReadOnly, cp::kPayerkey, table::kPatient);
  add(links, r::kPatientMemo, kChar, cp::kHistory, table::kPatient);
  add(links, r::kEntryDate, kDate, cc::kEntrydate, c);
  add(links, r::kAmount, kChar, cc::kAmount, c);
  add(links, r::kAdjust, kChar, cc::kAdjust, c);
  // Claims that are not private are saved with an empty account, so the missing account holder
  // must be tolerated here.
  add(links, r::kAccount,
      node(claimnode::kAccount) | relate(table::kAccountHolder) | Link::linkNoExistPosition | kNoExist | kChar,
      cc::kAccount, c);
  add(links, r::kAccountSurname, kReadOnly, cp::kSurname, table::kAccountHolder);
  add(links, r::kAccountFirstName, kReadOnly, cp::kFirstname, table::kAccountHolder);
}

// Most of the statement row is copied from the claim's fields, with the source field in the last
// argument. The key is generated here and copied back into the claim by the kStatementKey link.
void statementItemLinks(List& links) {
  const int t = table::kStatementItem;
  add(links, r::kStmtKey, kKey, cx::kStmtkey, t);
  add(links, r::kStmtDoctor, kCopy | kChar, cx::kDoctor, t, r::kDoctor);
  add(links, r::kStmtPatient, kCopy | kChar, cx::kPatkey, t, r::kClaimPatient);
  add(links, r::kStmtPayer, kCopy | kChar, cx::kPayer, t, r::kPayer);
  add(links, r::kStmtAccount, kCopy | kChar, cx::kAccount, t, r::kAccount);
  add(links, r::kStmtSourceKey, kCopy | kChar, cx::kSourcekey, t, r::kClaimKey);
  add(links, r::kStmtProvider, kCopy | kChar, cx::kProvider, t, r::kDoctorProvider);
  add(links, r::kStmtItemDate, kCopy | kDate, cx::kItemdate, t, r::kClaimDate);
  // Not copied from the claim; initRecord sets this field to 0 for a new claim.
  add(links, r::kStmtLogical8, kLogical, cx::kIspayment, t);
  add(links, r::kStmtRefNo, kCopy | kChar, cx::kRefno, t, r::kClaimNo);
  add(links, r::kStmtAmount, kCopy | kChar, cx::kAmount, t, r::kAmount);
  add(links, r::kStmtOpen, kCopy | kChar, cx::kPaid, t, r::kOpen);
  add(links, r::kStmtAdjust, kCopy | kChar, cx::kAdjust, t, r::kAdjust);
  // Filled only through the payer relation, which is why validateRecord can test this field to see
  // whether an insured claim has its insurer.
  add(links, r::kInsurerColumn2, kReadOnly, col::insuranc::kCode, table::kInsurer);
  add(links, r::kInsurerColumn1, kReadOnly, col::insuranc::kName, table::kInsurer);
}

}  // namespace

// The order fixes the table numbers used in the links. The patient table is listed twice because
// the patient and the account holder are two different rows of it, read at the same time.
void claimTables(List& paths) {
  for (const int id : {tbl::kClaim, tbl::kPatient, tbl::kDoctor, tbl::kRefer, tbl::kHospital, tbl::kPatient,
                       tbl::kPayxclai, tbl::kInsuranc}) {
    paths.insert(new String(DataDocument::tablePath(id)));
  }
}

void claimLinks(List& links, int dupChart) {
  claimOwnLinks(links, dupChart);
  statementItemLinks(links);
}

// The claim key is the only node, so a view with these links can be narrowed to the items of one
// claim. All columns come from a single table, number 0.
void itemLinks(List& links) {
  add(links, ir::kItemKey, kKey, cs::kItemkey, 0);
  add(links, ir::kClaimKey, node(0) | kChar, cs::kClaimkey, 0);
  add(links, ir::kFeeCode, Link::linkRequired | kChar, cs::kFeecode, 0);
  add(links, ir::kSuffix, Link::linkRequired | kChar, cs::kSuffix, 0);
  add(links, ir::kDiagCode, kChar, cs::kDiagcode, 0);
  add(links, ir::kUnits, kChar, cs::kUnits, 0);
  add(links, ir::kPercent, kChar, cs::kPercent, 0);
  add(links, ir::kRMark, kChar, cs::kRflag, 0);
  add(links, ir::kNeedRefer, kLogical, cs::kNeedrefer, 0);
  add(links, ir::kNeedHosp, kLogical, cs::kNeedhosp, 0);
  add(links, ir::kNeedAdmit, kLogical, cs::kNeedadmit, 0);
  add(links, ir::kNeedDiag, kLogical, cs::kNeeddiag, 0);
  add(links, ir::kRuleFlag, kLogical, cs::kRuleflag, 0);
  add(links, ir::kPatientKey, kChar, cs::kPatkey, 0);
  add(links, ir::kServiceDate, kDate, cs::kServdate, 0);
  add(links, ir::kPayProgram, kNumber, cs::kPayprog, 0);
  add(links, ir::kDoctor, kChar, cs::kDoctor, 0);
  add(links, ir::kEntryDate, kDate, cs::kEntrydate, 0);
  add(links, ir::kFeeSubmitted, kChar, cs::kFeesub, 0);
  add(links, ir::kFeePaid, kChar, cs::kFeepaid, 0);
  add(links, ir::kRaDate, kDate, cs::kRadate, 0);
  add(links, ir::kExplCode, kChar, cs::kExplcode, 0);
}

// Holds the fields that defaultClaimDate and carryFromLastClaim read from an earlier claim;
// another value to be carried over needs its link here first. The two nodes let the view be
// narrowed to one patient or one doctor.
void makeClaimHistoryView(Vue& view) {
  List links(1);
  add(links, r::kClaimKey, kChar, cc::kClaimkey, 0);
  add(links, r::kClaimPatient, node(claimnode::kPatient) | kChar, cc::kPatkey, 0);
  add(links, r::kDoctor, node(claimnode::kDoctor) | kChar, cc::kDoctor, 0);
  add(links, r::kHospitalKey, kChar, cc::kHospkey, 0);
  add(links, r::kInHospital, kLogical, cc::kInhosp, 0);
  add(links, r::kAdmitDate, kDate, cc::kAdmitdate, 0);
  add(links, r::kClaimDate, kDate, cc::kClaimdate, 0);
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(DataDocument::tablePath(tbl::kClaim)));
  view.setDataBases(paths);
}

// Offers two ways in: node 0 gives the items of a claim, as carryFromLastClaim uses it, and node 1
// gives a patient's items by fee code.
void makeServiceHistoryView(Vue& view) {
  List links(1);
  add(links, ir::kItemKey, kChar, cs::kItemkey, 0);
  add(links, ir::kClaimKey, node(0) | kChar, cs::kClaimkey, 0);
  // Second place in node 1. The patient key, added further down, has place 0, so the last argument
  // sets the order within the node and not the order of the calls.
  add(links, ir::kFeeCode, node(1) | kChar, cs::kFeecode, 0, 1);
  add(links, ir::kSuffix, kChar, cs::kSuffix, 0);
  add(links, ir::kDiagCode, kChar, cs::kDiagcode, 0);
  add(links, ir::kUnits, kChar, cs::kUnits, 0);
  add(links, ir::kPercent, kChar, cs::kPercent, 0);
  add(links, ir::kRMark, kChar, cs::kRflag, 0);
  add(links, ir::kNeedRefer, kLogical, cs::kNeedrefer, 0);
  add(links, ir::kNeedHosp, kLogical, cs::kNeedhosp, 0);
  add(links, ir::kNeedAdmit, kLogical, cs::kNeedadmit, 0);
  add(links, ir::kNeedDiag, kLogical, cs::kNeeddiag, 0);
  add(links, ir::kRuleFlag, kLogical, cs::kRuleflag, 0);
  add(links, ir::kPatientKey, node(1) | kChar, cs::kPatkey, 0, 0);
  add(links, ir::kServiceDate, kDate, cs::kServdate, 0);
  // Relation 1 is the doctor table, the second path below; swapping the two paths would break both
  // this link and the provider's.
  add(links, ir::kDoctor, relate(1) | kChar, cs::kDoctor, 0);
  add(links, ir::kDoctorProvider, kReadOnly, col::doctor::kProvider, 1);
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(DataDocument::tablePath(tbl::kService)));
  paths.insert(new String(DataDocument::tablePath(tbl::kDoctor)));
  view.setDataBases(paths);
}

// Record fields carry the same numbers as the table's columns, so callers can use the column
// constants for both. Rows are searched by location, not by key.
void makeDefaultTextView(Vue& view) {
  List links(1);
  add(links, col::defaults::kKey, kKey, col::defaults::kKey, 0);
  add(links, col::defaults::kLocation, kChar, col::defaults::kLocation, 0);
  add(links, col::defaults::kDesc, kChar, col::defaults::kDesc, 0);
  add(links, col::defaults::kText, kChar, col::defaults::kText, 0);
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(DataDocument::tablePath(tbl::kDefault)));
  view.setDataBases(paths);
  view.body()->indexNumber = tag::defaults::kLocation;
}

namespace {

// Takes a single table, so links passed in here must all use table number 0.
void openView(Vue& view, List& links, int tableId, int index) {
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(DataDocument::tablePath(tableId)));
  view.setDataBases(paths);
  view.body()->indexNumber = index;
}

// Columns not listed are linked as text. A new logical, date or numeric column needs a case of its
// own, or it would be treated as characters.
long feeCodeLinkType(int column) {
  namespace fc = col::feecode;
  switch (column) {
    case fc::kFeetype:
      return kNumber;
    case fc::kNeedrefer: case fc::kNeedhosp: case fc::kNeedadmit: case fc::kNeeddiag: case fc::kRulecheck:
    case fc::kReview: case fc::kChiro: case fc::kPrivate: case fc::kInsured: case fc::kOther:
    case fc::kPstexempt: case fc::kGstexempt:
      return kLogical;
    case fc::kEditdate:
      return kDate;
    case fc::kEdittime:
      return kNumber;
    default:
      return kChar;
  }
}

}  // namespace

// Field numbers equal column numbers here, and the view is searched by diagnosis code.
void makeDiagCodeView(Vue& view) {
  List links(1);
  for (int c : {col::diagcode::kKey, col::diagcode::kCode, col::diagcode::kDesc}) add(links, c, kChar, c, 0);
  openView(view, links, tbl::kDiagcode, tag::diagcode::kCode);
}

// The provider is the view's only node and matches the index chosen below, so a doctor can be
// found by provider number.
void makeDoctorView(Vue& view) {
  namespace cd = col::doctor;
  List links(1);
  add(links, cd::kKey, kChar, cd::kKey, 0);
  add(links, cd::kSurname, kChar, cd::kSurname, 0);
  add(links, cd::kAlias, kChar, cd::kAlias, 0);
  add(links, cd::kProvider, node(0) | kChar, cd::kProvider, 0, 0);
  openView(view, links, tbl::kDoctor, tag::doctor::kProvider);
}

// Walks the column numbers from kKey to kGstexempt and therefore needs them to be consecutive. A
// column numbered after kGstexempt would be left out until the bound is moved. The record field is
// not the column number but comes from feeCodeRecordField.
void makeFeeCodeView(Vue& view) {
  List links(1);
  for (int c = col::feecode::kKey; c <= col::feecode::kGstexempt; ++c) {
    add(links, kvo::claims::feeCodeRecordField(c), feeCodeLinkType(c), c, 0);
  }
  openView(view, links, tbl::kFeecode, tag::feecode::kCode);
}

// Borrows the claim record's field numbers for a patient row: in this view kClaimKey holds the
// patient's key, not a claim's.
void makePatientMemoView(Vue& view) {
  List links(1);
  add(links, r::kClaimKey, kChar, cp::kPatkey, 0);
  add(links, r::kSurname, kChar, cp::kSurname, 0);
  add(links, r::kFirstName, kChar, cp::kFirstname, 0);
  add(links, kPatientMemoField, kChar, cp::kHistory, 0);
  openView(view, links, tbl::kPatient, tag::patient::kPatkey);
}

// Links just key and code, so a record from this view can tell whether a code exists but carries
// none of its other columns.
void makeSuperCodeView(Vue& view) {
  List links(1);
  add(links, col::supercod::kKey, kChar, col::supercod::kKey, 0);
  add(links, col::supercod::kCode, kChar, col::supercod::kCode, 0);
  openView(view, links, tbl::kSupercod, tag::supercod::kCode);
}

}  // namespace claimviews

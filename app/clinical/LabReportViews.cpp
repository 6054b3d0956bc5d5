/*
 * Opens views by listing links, which tie a field of a record layout to a column of a table, and
 * handing them to openView() with the tables and the starting index. A link's table number is the
 * table's place in that list, so links and list must be changed together. Where two tables carry
 * the same value, a copy link names the field it is taken from, which keeps a report or
 * requisition and its cross-reference row in step on a write. requisitionOf() works on a view that
 * openRequisitions() has opened.
 */
#include "app/clinical/LabReportViews.h"

#include "app/documents/LinkRows.h"
#include "app/documents/TableViews.h"
#include "framework/data/Link.h"
#include "plugins/lab/LabReportLayout.h"
#include "plugins/lab/LabRequisitionLayout.h"
#include "schema/Columns.h"
#include "schema/PatientHeaderLayout.h"

using tableviews::addLink;

namespace labreportviews {

namespace {

constexpr long kChar = Link::linkCharacter;
constexpr long kDate = Link::linkDate;
constexpr long kLogical = Link::linkLogical;
constexpr long kNumber = Link::linkNumeric;
constexpr long kKey = Link::linkAutoKey | Link::linkCharacter;
// Combined with the column's type; the last argument of addLink() then names the field the value
// is copied from.
constexpr long kCopy = Link::linkCopyFrom;
// For a field that is linked a second time just to reach the related table: the first link holds
// the column, this one adds none and does not insist that the related row exists.
constexpr long kRelation = Link::linkNoExistCheck | Link::linkNoColumn | Link::linkCharacter;
using linkrows::relate;
using linkrows::node;

// The report view's tables, in this order.
constexpr int kReportTable = 0;
constexpr int kPatientTable = 1;
constexpr int kCrossTable = 2;

// The patient header fields a report carries, with their PATIENT columns.
struct HeaderColumn {
  int field;
  int column;
  long type;
};
// Shared by openReports() and openPatients(), so a field added here appears in both views.
constexpr HeaderColumn kHeader[] = {
    {patientheader::kSurname, col::patient::kSurname, kChar},
    {patientheader::kFirstName, col::patient::kFirstname, kChar},
    {patientheader::kBirthDate, col::patient::kBirthdate, kDate},
    {patientheader::kHealthNumber, col::patient::kHealthno, kChar},
    {patientheader::kCardProvince, col::patient::kHcprov, kChar},
    {patientheader::kVersion, col::patient::kVersion, kChar},
    {patientheader::kSex, col::patient::kSex, kChar},
    {patientheader::kStampDate, col::patient::kEditdate, kDate},
    {patientheader::kStampTime, col::patient::kEdittime, kNumber},
};

// PATIENT is table 1 in the reports view and table 0 in the patients view, hence the parameter.
void addHeaderLinks(List& links, int table) {
  for (const HeaderColumn& h : kHeader) addLink(links, h.field, h.type, h.column, table);
}

}  // namespace

void openReports(Vue& view, const String& folder) {
  namespace r = labrep;
  namespace c = col::labrepor;
  List links(1);
  const int q = kReportTable;
  addLink(links, r::kKey, kKey, c::kKey, q);
  // The report's patient column is filled from the key of the joined PATIENT row, so a patient
  // created in the same write is the one the report points to. The next link uses the same column
  // to find that row.
  addLink(links, r::kPatient, kCopy | kChar, c::kPatient, q, patientheader::kPatientKey);
  addLink(links, r::kPatient, relate(kPatientTable) | kRelation, c::kPatient, q);
  addLink(links, r::kDoctor, kChar, c::kDoctor, q);
  // Report and cross-reference row point at each other: this column takes the row's key, and
  // kCrossItem below takes the report's key.
  addLink(links, r::kCrossKey, kCopy | kChar, c::kXref, q, r::kCrossRowKey);
  addLink(links, r::kCrossKey, relate(kCrossTable) | kRelation, c::kXref, q);
  addLink(links, r::kDate, kDate, c::kDate, q);
  addLink(links, r::kPriority, kChar, c::kPriority, q);
  addLink(links, r::kReadState, kChar, c::kReadstate, q);
  addLink(links, r::kNumber, kChar, c::kReportno, q);
  addLink(links, r::kText, kChar, c::kText, q);
  addLink(links, r::kStateDate, kDate, c::kStatedate, q);
  addLink(links, r::kStateTime, kNumber, c::kStatetime, q);
  addLink(links, r::kProvider, kChar, c::kProvider, q);
  addLink(links, r::kPlugin, kChar, c::kPlugin, q);
  addLink(links, r::kCpp, kLogical, c::kCpp, q);
  addLink(links, patientheader::kPatientKey, kKey, col::patient::kPatkey, kPatientTable);
  addHeaderLinks(links, kPatientTable);
  namespace x = col::labreqxr;
  const int t = kCrossTable;
  addLink(links, r::kCrossRowKey, kKey, x::kKey, t);
  addLink(links, r::kCrossPatient, kCopy | kChar, x::kPatient, t, r::kPatient);
  addLink(links, r::kCrossDoctor, kCopy | kChar, x::kDoctor, t, r::kDoctor);
  addLink(links, r::kCrossItem, kCopy | kChar, x::kItemkey, t, r::kKey);
  addLink(links, r::kCrossDate, kCopy | kDate, x::kDate, t, r::kDate);
  // Not copied from the report, unlike the row's other fields apart from its key, so whoever fills
  // the record has to set it.
  addLink(links, r::kCrossIsReport, kLogical, x::kIsreport, t);
  addLink(links, r::kCrossNumber, kCopy | kChar, x::kNumber, t, r::kNumber);
  // The report's priority is kept in the cross-reference row's state column, the same column that
  // holds a requisition's status in openRequisitions().
  addLink(links, r::kCrossPriority, kCopy | kChar, x::kState, t, r::kPriority);
  addLink(links, r::kCrossReadState, kCopy | kChar, x::kReadstate, t, r::kReadState);
  tableviews::openView(view, links, {tbl::kLabrepor, tbl::kPatient, tbl::kLabreqxr}, tag::labrepor::kKey, folder);
}

void openReadStates(Vue& view, const String& folder) {
  namespace r = labrep;
  namespace c = col::labrepor;
  List links(1);
  // Linked without linkAutoKey, unlike in openReports(): this view works on reports that already
  // have their key. Columns not linked here, such as the text or the priority, are outside its
  // writes.
  addLink(links, r::kKey, kChar, c::kKey, 0);
  addLink(links, r::kCrossKey, kChar, c::kXref, 0);
  addLink(links, r::kCrossKey, relate(1) | kRelation, c::kXref, 0);
  addLink(links, r::kReadState, kChar, c::kReadstate, 0);
  addLink(links, r::kStateDate, kDate, c::kStatedate, 0);
  addLink(links, r::kStateTime, kNumber, c::kStatetime, 0);
  addLink(links, r::kCrossRowKey, kChar, col::labreqxr::kKey, 1);
  addLink(links, r::kCrossReadState, kCopy | kChar, col::labreqxr::kReadstate, 1, r::kReadState);
  tableviews::openView(view, links, {tbl::kLabrepor, tbl::kLabreqxr}, tag::labrepor::kKey, folder);
}

void openDoctors(Vue& view, const String& folder) {
  List links(1);
  addLink(links, labdoctor::kKey, kChar, col::doctor::kKey, 0);
  addLink(links, labdoctor::kProvider, kChar, col::doctor::kProvider, 0);
  tableviews::openView(view, links, {tbl::kDoctor}, tag::doctor::kProvider, folder);
}

void openPatients(Vue& view, const String& folder) {
  List links(1);
  // Read-only, so that writing patient data through this view leaves the key alone.
  addLink(links, patientheader::kPatientKey, Link::linkReadOnly | kChar, col::patient::kPatkey, 0);
  addHeaderLinks(links, 0);
  tableviews::openView(view, links, {tbl::kPatient}, tag::patient::kHealthno, folder);
}

void openRequisitions(Vue& view, const String& folder) {
  namespace r = labreq;
  namespace c = col::labreq;
  List links(1);
  addLink(links, r::kKey, kChar, c::kKey, 0);
  addLink(links, r::kCrossKey, kChar, c::kXref, 0);
  addLink(links, r::kCrossKey, relate(1) | kRelation, c::kXref, 0);
  addLink(links, r::kStatus, kChar, c::kStatus, 0);
  // Provider and number form fragment 0, at places 0 and 1; requisitionOf() fills exactly these
  // two fields.
  addLink(links, r::kProvider, node(0) | kChar, c::kProvider, 0, 0);
  addLink(links, r::kNumber, node(0) | kChar, c::kReqno, 0, 1);
  addLink(links, r::kReported, kLogical, c::kReported, 0);
  addLink(links, r::kCrossRowKey, kChar, col::labreqxr::kKey, 1);
  // Carries the status into the cross-reference row, so a caller sets it once, in r::kStatus.
  addLink(links, r::kCrossState, kCopy | kChar, col::labreqxr::kState, 1, r::kStatus);
  tableviews::openView(view, links, {tbl::kLabreq, tbl::kLabreqxr}, tag::labreq::kProvider, folder);
}

// Moves the view as well as answering the record. If several requisitions share provider and
// number, the first in index order is answered.
Record requisitionOf(Vue& view, const String& provider, const String& number) {
  Record wanted;
  wanted.setString(provider, labreq::kProvider);
  wanted.setString(number, labreq::kNumber);
  // The fragment is chosen before the node record is set, because it decides which fields of that
  // record count.
  view.body()->nodeFragment = 0;
  view.setNodeRecord(wanted);
  return view.goBeg();
}

}  // namespace labreportviews

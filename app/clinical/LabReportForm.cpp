/*
 * Describes the report form as data: rows for the controls, a list of tables, and links that tie
 * record fields to table columns. The tables' order in tableList() gives the positions that
 * makeLinks() uses, and the node flags on the links define the walks that nodeRecord() in the
 * document fills. paintHeader() draws the labels by hand, and layoutGrid() stretches the text
 * viewer using gridInsets().
 */
#include "app/clinical/LabReportDoc.h"
#include "app/documents/FormRows.h"
#include "app/documents/LinkRows.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "plugins/lab/LabReportLayout.h"
#include "schema/Columns.h"

// The report form below the patient header and the view over the report,
// its patient, its cross-reference row and its doctor.

namespace {

namespace r = labrep;
namespace c = col::labrepor;

// The view's tables, in this order.
namespace table {
// These are positions in the list built by tableList(), not table ids; changing one side alone
// would tie columns to the wrong table.
constexpr int kReport = 0;
constexpr int kPatient = 1;
constexpr int kCross = 2;
constexpr int kDoctor = 3;
}  // namespace table

constexpr int kHeaderGroup = 21;
constexpr int kNone = -1;

constexpr long kChar = Link::linkCharacter;
constexpr long kShown = Link::linkReadOnly | Link::linkCharacter;
constexpr long kCopy = Link::linkCopyFrom;
// For a link that only joins or walks: the same field has another link that brings in the column's
// value.
constexpr long kRelation = Link::linkNoExistCheck | Link::linkNoColumn | Link::linkCharacter;
using linkrows::relate;
using linkrows::node;

// Display only; the report number keeps F9 (the patient's reports) and the
// text keeps its scroll bars on an archived report.
constexpr unsigned long kDisplay = 0x00080080UL;
constexpr unsigned long kReportNumberPick = 0x61040080UL;
constexpr unsigned long kDisplayDate = 0x00080002UL;
constexpr unsigned long kAlwaysEnabled = 0x00040080UL;
constexpr unsigned long kButton = 0x00040001UL;

using FieldRow = FormRow<LabReportDoc>;

// The last entry of a row names the document member for that control. The number edit, the zoom
// button and the text viewer have one because the document's methods use them later; the others
// are only shown.
const FieldRow kHeader[] = {
    {ctGroup, 0, kHeaderGroup, 4, 74, 406, 25, "", kNone, 0x1, 0, nullptr},
    {ctEdit, kHeaderGroup, 0, 50, 3, 80, 19, "", r::kDoctorSurname, kDisplay, 0, nullptr},
    {ctEdit, kHeaderGroup, 0, 133, 3, 40, 19, "", r::kDoctorAlias, kDisplay, 0, nullptr},
    {ctEdit, kHeaderGroup, 0, 228, 3, 72, 19, "", r::kNumber, kReportNumberPick, 0, &LabReportDoc::numberEdit},
    {ctEditDate, kHeaderGroup, 0, 334, 3, 68, 19, "", r::kDate, kDisplayDate, 0, nullptr},
    {ctPushButton, 0, 0, 414, 4, 95, 95, "Zoom", kNone, kButton, 0, &LabReportDoc::zoomButton},
    {ctViewerNote, 0, 0, 4, 104, 505, 200, "", r::kText, kAlwaysEnabled, 0, &LabReportDoc::textViewer},
};

void link(List& links, int field, long flags, int column, int t, int extra = 0) {
  links.insert(new Link(field, flags, column, t, extra));
}

}  // namespace

void LabReportDoc::makeFields(Array& fields) {
  makePatientHeaderFields(fields, 0, 1);
  addFormRows(fields, this, kHeader, std::size(kHeader));
}

// The labels, in white: nothing of a report is typed in.
void LabReportDoc::paintHeader(Event& e) {
  // The patient's labels are painted by the base class first; handled is then set to 0 whatever
  // that call left in it.
  PatientDoc::paintHeader(e);
  e.handled = 0;
  if (e.modifier != 1 || !dialog) return;
  constexpr long kBlack = 0;
  constexpr long kWhite = 0xFFFFFF;
  dialog->textColor(kWhite);
  const struct {
    const char* text;
    int x, y;
  } labels[] = {{"Doctor", 8, 80}, {"Report #", 180, 80}, {"Date", 310, 80}};
  for (const auto& l : labels) {
    Point at(l.x, l.y);
    dialog->textOut(at, l.text);
  }
  // The colour is set back so that later drawing in the dialog does not come out white.
  dialog->textColor(kBlack);
}

// x and y place the corner, with x subtracted and y added, while width and height are taken off
// the region. The 8 is 4 pixels on each side, and the 108 is the 104 of the header plus 4 below.
Rect LabReportDoc::gridInsets() { return Rect(-4, 104, 8, 108); }

// The text fills the form below the header.
void LabReportDoc::layoutGrid() {
  if (!dialog || !textViewer) return;
  const Rect region = dialog->getRectRegion();
  const Rect inset = gridInsets();
  // A region of 520 by 400 at 0, 0 puts the text at 4, 104 with a size of 512 by 292.
  Rect place(region.x - inset.x, region.y + inset.y, region.width - inset.width, region.height - inset.height);
  // Below 17 pixels the text is given no height at all: a region 120 high would leave 12, which
  // becomes 0.
  if (place.height < 17) place.height = 0;
  textViewer->moveWindow(place);
}

// The set names no save button, in line with okSave(), which always answers 0.
long LabReportDoc::buttonSet() {
  return static_cast<long>(Dialog::kCancel | Dialog::kArchive | Dialog::kFind | Dialog::kFirst | Dialog::kPrior |
                           Dialog::kNext | Dialog::kLast | Dialog::kEditedPanel);
}

void LabReportDoc::tableList(List& tables) {
  // The order must stay that of the table constants: the cross-reference table is third here and
  // so has position 2, table::kCross.
  for (const int id : {tbl::kLabrepor, tbl::kPatient, tbl::kLabreqxr, tbl::kDoctor}) {
    tables.insert(new String(tablePath(id)));
  }
}

// Every report field is read only: the state is written through the
// report's own state view.
void LabReportDoc::makeLinks(List& links) {
  makePatientHeaderLinks(links, table::kPatient, 0);
  const int q = table::kReport;
  link(links, r::kKey, Link::linkAutoKey | kChar, c::kKey, q);
  // The patient field is linked twice. This link reads the column and takes its starting value
  // from the patient header; the next one joins the patient table and carries the walk by patient.
  link(links, r::kPatient, kCopy | kShown, c::kPatient, q, patientheader::kPatientKey);
  link(links, r::kPatient, node(labreportnode::kPatient) | relate(table::kPatient) | kRelation, c::kPatient, q, 0);
  link(links, r::kDoctor, relate(table::kDoctor) | Link::linkNoExistCheck | kShown, c::kDoctor, q);
  link(links, r::kCrossKey, kShown, c::kXref, q);
  link(links, r::kCrossKey, relate(table::kCross) | kRelation, c::kXref, q);
  link(links, r::kDate, Link::linkReadOnly | Link::linkDate, c::kDate, q);
  // In the walks by priority and by read state the letter has part number 1, behind the provider,
  // which has 0 in the links further down.
  link(links, r::kPriority, node(labreportnode::kPriority) | kShown, c::kPriority, q, 1);
  link(links, r::kReadState, node(labreportnode::kReadState) | kShown, c::kReadstate, q, 1);
  link(links, r::kNumber, kShown, c::kReportno, q);
  link(links, r::kText, kShown, c::kText, q);
  link(links, r::kStateDate, Link::linkReadOnly | Link::linkDate, c::kStatedate, q);
  link(links, r::kStateTime, Link::linkReadOnly | Link::linkNumeric, c::kStatetime, q);
  // The provider serves three walks: alone in its own node, and as the first part of the priority
  // and read state nodes. Those two links have no column of their own, since this one already
  // reads it.
  link(links, r::kProvider, node(labreportnode::kProvider) | kShown, c::kProvider, q, 0);
  link(links, r::kProvider, node(labreportnode::kPriority) | Link::linkNoColumn | kShown, c::kProvider, q, 0);
  link(links, r::kProvider, node(labreportnode::kReadState) | Link::linkNoColumn | kShown, c::kProvider, q, 0);
  // This prefix is what loadLabLogo() uses to choose the plug-in.
  link(links, r::kPlugin, kShown, c::kPlugin, q);
  link(links, r::kCpp, Link::linkReadOnly | Link::linkLogical, c::kCpp, q);
  namespace x = col::labreqxr;
  link(links, r::kCrossRowKey, kShown, x::kKey, table::kCross);
  // Read from the cross-reference row through the join above; writeReadState() refreshes this
  // field after a state change.
  link(links, r::kCrossReadState, kShown, x::kReadstate, table::kCross);
  link(links, r::kDoctorSurname, kShown, col::doctor::kSurname, table::kDoctor);
  link(links, r::kDoctorAlias, kShown, col::doctor::kAlias, table::kDoctor);
}

void LabReportDoc::uniqueIndexes(List& indexes) { PatientDoc::uniqueIndexes(indexes); }

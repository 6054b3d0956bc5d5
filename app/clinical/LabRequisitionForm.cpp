/*
 * Describes the requisition form to the framework: the header and hidden controls, the test boxes
 * in five groups, the grid of other tests, the painted labels, and the tables, links and indexes
 * behind them. Controls and links meet through the record positions of the labreq namespace, so a
 * control shows the column that is linked to the same position. Links name their table by its
 * place in tableList(), and the member mode decides which index the records are walked by. The
 * field rows also carry the member pointers through which the document reaches its controls later.
 */
#include <windows.h>

#include "app/clinical/LabRequisitionDoc.h"
#include "app/clinical/LabRequisitionViews.h"
#include "app/clinical/LabTexts.h"
#include "app/documents/FormRows.h"
#include "app/documents/LinkRows.h"
#include "framework/core/CallBack.h"
#include "framework/core/Long.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "plugins/lab/LabRequisitionLayout.h"
#include "schema/Columns.h"

// The requisition form below the patient header, its grid's columns, the
// header's labels and the view over the requisition and its joins.

namespace {

namespace r = labreq;
namespace cr = col::labreq;

// The view's tables, in this order.
namespace table {
// These are positions, not table ids, and must match the order in which tableList() inserts the
// paths. A table added in the middle without renumbering would make the links after it read
// another table's columns.
constexpr int kRequisition = 0;
constexpr int kPatient = 1;
constexpr int kDoctor = 2;
constexpr int kRefer = 3;
constexpr int kLab = 4;
constexpr int kCross = 5;
}  // namespace table

// Node groups of the three walks.
constexpr int kNodePatient = 1;
constexpr int kNodeDoctor = 2;
constexpr int kNodeStatus = 3;

constexpr int kHeaderGroup = 21;
// The five test groups take consecutive numbers from here, 22 to 26, so no other group of the form
// may use these.
constexpr int kFirstTestGroup = 22;
constexpr int kNone = -1;
constexpr int kOff = -2000;

constexpr long kChar = Link::linkCharacter;
constexpr long kDate = Link::linkDate;
constexpr long kLogical = Link::linkLogical;
constexpr long kNumber = Link::linkNumeric;
constexpr long kKey = Link::linkAutoKey | Link::linkCharacter;
constexpr long kShown = Link::linkReadOnly | Link::linkCharacter;
constexpr long kCopy = Link::linkCopyFrom;
using linkrows::relate;
using linkrows::node;

using FieldRow = FormRow<LabRequisitionDoc>;

// The controls name kHeaderGroup as their parent and are placed relative to its frame at 4, 74.
// Moving the frame row moves them all, but the labels in paintHeader() have coordinates of their
// own and must be moved by hand.
const FieldRow kHeader[] = {
    {ctGroup, 0, kHeaderGroup, 4, 74, 406, 47, "", kNone, 0x1, 0, nullptr},
    {ctEdit, kHeaderGroup, 0, 50, 3, 92, 19, "", r::kDoctorSurname, 0x86400080, 0x40000000, nullptr},
    {ctEdit, kHeaderGroup, 0, 145, 3, 45, 19, "", r::kDoctorAlias, 0x86400080, 0x40000000, nullptr},
    {ctEdit, kHeaderGroup, 0, 227, 3, 65, 19, "", r::kNumber, 0x60000080, 0,
     &LabRequisitionDoc::numberEdit},
    {ctEditDate, kHeaderGroup, 0, 322, 3, 80, 19, "", r::kDate, 0x88000002, 0x3, nullptr},
    {ctEdit, kHeaderGroup, 0, 50, 25, 92, 19, "", r::kLabName, 0x62400080, 0x40000000, &LabRequisitionDoc::labEdit},
    {ctEdit, kHeaderGroup, 0, 227, 25, 92, 19, "", r::kReferSurname, 0x71400080, 0x40000000, nullptr},
    {ctPushButton, kHeaderGroup, 0, 322, 25, 80, 19, "Note ...", kNone, 0x30000001, 0,
     &LabRequisitionDoc::noteButton},
};

// The note and the status travel with the record through hidden controls.
const FieldRow kHidden[] = {
    {ctEdit, kHeaderGroup, 0, kOff, kOff, 0, 0, "", r::kNote, 0x00080080, 0, &LabRequisitionDoc::noteEdit},
    {ctEdit, kHeaderGroup, 0, kOff, kOff, 0, 0, "", r::kStatus, 0x00080080, 0, &LabRequisitionDoc::statusEdit},
};

// The five test groups, the number of boxes stacked in each and where the
// first box starts: the second group's boxes start below its "<-..." label.
const struct TestGroup {
  int x, y, width, height;
  // The counts add up to kBoxes: 9 + 4 + 5 + 7 + 6 = 31. A larger sum would run past the end of
  // boxFields in makeFields(), and a smaller one would leave null entries in it.
  int boxes;
  int boxHeight;
  int top;
} kTestGroups[] = {
    {4, 124, 100, 189, 9, 16, 2}, {107, 124, 99, 81, 4, 16, 15}, {107, 208, 99, 105, 5, 16, 2},
    {209, 124, 99, 112, 7, 15, 2}, {311, 124, 99, 112, 6, 16, 2},
};

constexpr unsigned long kBoxStyle = 0x66000001UL;
// Wide enough for "Urinalysis-chem." in the field font beside its box.
constexpr int kBoxWidth = 96;


// Here t is a position from the table namespace. What extra means depends on the flags: with kCopy
// it is the record field the value is copied from, and with a node flag it is the field's place in
// the index key.
void link(List& links, int field, long flags, int column, int t, int extra = 0) {
  links.insert(new Link(field, flags, column, t, extra));
}

}  // namespace

void LabRequisitionDoc::makeFields(Array& fields) {
  makePatientHeaderFields(fields, 0, 1);
  addFormRows(fields, this, kHeader, std::size(kHeader));
  CallBack none;
  // Runs on across the groups and counts from 0. The first box of the second group is box 10 to
  // the other methods, has index 9 here and takes the caption kFirstBoxCaption + 9, so the
  // captions must be consecutive strings in box order.
  int box = 0;
  int groupNumber = kFirstTestGroup;
  for (const TestGroup& g : kTestGroups) {
    Attr frame(nullptr, Rect(g.x, g.y, g.width, g.height), String());
    fields.insert(new Field(frame, none, Field::kindNone, 0, ctGroup, 0, groupNumber));
    // Spreads the boxes evenly over the height below top, less two units at the bottom. The first
    // group gets (189 - 2 - 2) / 9 = 20, the second (81 - 15 - 2) / 4 = 16 and the fourth (112 - 2
    // - 2) / 7 = 15. The last two equal their box height exactly, so one more box or a shorter
    // frame there would make the boxes overlap.
    const int step = (g.height - g.top - 2) / g.boxes;
    for (int k = 0; k < g.boxes; ++k, ++box) {
      Attr attr(nullptr, Rect(2, g.top + k * step, kBoxWidth, g.boxHeight), String(labtext::kFirstBoxCaption + box, 1));
      boxFields[box] = new Field(attr, none, static_cast<long>(kBoxStyle), 0, ctSelectBox, groupNumber);
      fields.insert(boxFields[box]);
    }
    ++groupNumber;
  }
  addFormRows(fields, this, kHidden, std::size(kHidden));
  addEditGrid(fields, Rect(0, 0, 0, 0));
  addHiddenCppBox(fields, r::kCpp, kHeaderGroup);
}

// The cells use the labtest positions, the same record layout in which writeBoxRows() stores the
// box tests, so both kinds of row fit one table.
void LabRequisitionDoc::makeGridFields(Array& columns) {
  const GridCellRow<LabRequisitionDoc> kColumns[] = {
      {"", ClassType(0), 25, 0, Table::kKindDeleteSmall, 0, nullptr},
      {"Code", ctEdit, 50, labtest::kTestCode, 0x65000080, 0x00000008, &LabRequisitionDoc::gridCodeEdit},
      {"Description", ctEdit, 89, labtest::kDescription, 0x00080080, 0, &LabRequisitionDoc::gridDescriptionEdit},
  };
  addGridCellRows(columns, this, kColumns, std::size(kColumns));
}

// The labels: black while the requisition may be changed, white otherwise.
void LabRequisitionDoc::paintHeader(Event& e) {
  PatientDoc::paintHeader(e);
  // Cleared after the base class has painted, so the event stays unhandled whichever way this
  // method returns.
  e.handled = 0;
  if (e.modifier != 1 || !dialog) return;
  constexpr long kBlack = 0;
  constexpr long kWhite = 0xFFFFFF;
  // The status is asked for at each paint, so the labels change color with the first repaint after
  // the requisition becomes locked.
  paintLabels(isChangeable() ? kBlack : kWhite, {{"Doctor", 8, 80},
                                                 {"Req #", 198, 80},
                                                 {"Date", 299, 80},
                                                 {"Lab", 8, 102},
                                                 {"Referring Dr.", 168, 102},
                                                 {"<-...", 114, 125}});
  // Without this, the white of a locked requisition would stay the dialog's text color for
  // whatever is drawn next.
  dialog->textColor(kBlack);
}

// The first two numbers follow the test groups: 209 is the x of the fourth group, and 239 lies
// three units below the bottom of the fourth and fifth, 124 + 112 = 236. Resizing those groups
// means changing these too.
Rect LabRequisitionDoc::gridInsets() { return Rect(209, 239, 211, 242); }

long LabRequisitionDoc::buttonSet() {
  return static_cast<long>(Dialog::kOk | Dialog::kCancel | Dialog::kSave | Dialog::kAdd | Dialog::kDelete |
                           Dialog::kArchive | Dialog::kSend | Dialog::kFind | Dialog::kFirst | Dialog::kPrior |
                           Dialog::kNext | Dialog::kLast | Dialog::kEditedPanel);
}

void LabRequisitionDoc::dependentCheck(String& tablePathText, int& index, int& messageId, int& cascade) {
  tablePathText = tablePath(tbl::kLabreqxr);
  index = tag::labreqxr::kKey;
  messageId = 0;
  cascade = 0;
}

void LabRequisitionDoc::tableList(List& tables) {
  for (const int id : {tbl::kLabreq, tbl::kPatient, tbl::kDoctor, tbl::kRefer, tbl::kLab, tbl::kLabreqxr}) {
    tables.insert(new String(tablePath(id)));
  }
}

// The save code's stamp() fills the same two fields itself for the writes that archive() and
// send() make directly on formVue.
void LabRequisitionDoc::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = r::kStampDate;
  timeField = r::kStampTime;
}

void LabRequisitionDoc::indexNumber(int& index) {
  switch (mode) {
    case kByStatus: index = tag::labreq::kStatus; break;
    case kByPatient: index = tag::labreq::kPatient; break;
    // Taken by kByDoctor and also by a mode outside the three constants, so index is set in every
    // case.
    default: index = tag::labreq::kProvider; break;
  }
}

// A field may have more than one link. A link with linkNoColumn adds a relation or a key part to a
// field whose column another link already carries, as for kPatient, kCrossKey and kProvider.
void LabRequisitionDoc::makeLinks(List& links) {
  makePatientHeaderLinks(links, table::kPatient, 1);
  const int q = table::kRequisition;
  link(links, r::kKey, kKey, cr::kKey, q);
  // The requisition's patient column is filled from the key in the patient header, so picking the
  // patient there is enough.
  link(links, r::kPatient, kCopy | kChar, cr::kPatient, q, patientheader::kPatientKey);
  link(links, r::kPatient, node(kNodePatient) | relate(table::kPatient) | Link::linkNoExistCheck | Link::linkNoColumn |
                              kChar,
      cr::kPatient, q, 0);
  // The doctor join alone lacks linkNoExistCheck; the patient, referring doctor, laboratory and
  // cross-reference joins all carry it.
  link(links, r::kDoctor, relate(table::kDoctor) | kChar, cr::kDoctor, q);
  link(links, r::kRefer, relate(table::kRefer) | Link::linkNoExistCheck | kChar, cr::kRefer, q);
  link(links, r::kLab, relate(table::kLab) | Link::linkNoExistCheck | kChar, cr::kLab, q);
  // The requisition takes this key from the cross row's automatic key, while kCrossItem below
  // copies the requisition's key the other way, so each row points to the other.
  link(links, r::kCrossKey, kCopy | kChar, cr::kXref, q, r::kCrossRowKey);
  link(links, r::kCrossKey, relate(table::kCross) | Link::linkNoExistCheck | Link::linkNoColumn | kChar, cr::kXref, q);
  link(links, r::kDate, Link::linkRequired | kDate, cr::kDate, q);
  link(links, r::kStatus, node(kNodeStatus) | kChar, cr::kStatus, q, 1);
  link(links, r::kNumber, kChar, cr::kReqno, q);
  link(links, r::kNote, kChar, cr::kNote, q);
  link(links, r::kStampDate, kDate, cr::kStampdate, q);
  link(links, r::kStampTime, kNumber, cr::kStamptime, q);
  link(links, r::kProvider, node(kNodeDoctor) | kChar, cr::kProvider, q, 0);
  // In the walk by status the provider is key part 0 and the status part 1, so that walk stays
  // within one doctor's requisitions.
  link(links, r::kProvider, node(kNodeStatus) | Link::linkNoColumn | kChar, cr::kProvider, q, 0);
  link(links, r::kAccount, kChar, cr::kAccount, q);
  link(links, r::kPlugin, kChar, cr::kPlugin, q);
  // The requisition keeps a code table name of its own, and openLabCodeView() goes by this one.
  // kLabCodeTable below only shows the name in the laboratory's row.
  link(links, r::kCodeTable, kChar, cr::kCodetable, q);
  link(links, r::kReported, kLogical, cr::kReported, q);
  link(links, r::kCpp, kLogical, cr::kCpp, q);
  link(links, r::kDoctorSurname, kShown, col::doctor::kSurname, table::kDoctor);
  link(links, r::kDoctorFirstName, kShown, col::doctor::kFirstname, table::kDoctor);
  link(links, r::kGroup, kShown, col::doctor::kGroupno, table::kDoctor);
  link(links, r::kDoctorAlias, kShown, col::doctor::kAlias, table::kDoctor);
  link(links, r::kReferSurname, kShown, col::refer::kSurname, table::kRefer);
  link(links, r::kReferProvider, kShown, col::refer::kDoctorno, table::kRefer);
  link(links, r::kLabKey, kShown, col::lab::kKey, table::kLab);
  link(links, r::kLabName, kShown, col::lab::kName, table::kLab);
  link(links, r::kLabCodeTable, kShown, col::lab::kCodetable, table::kLab);
  const int x = table::kCross;
  namespace cx = col::labreqxr;
  link(links, r::kCrossRowKey, kKey, cx::kKey, x);
  // The cross row repeats the requisition's patient, doctor, date, number and status through
  // copying links, so the methods that change these, such as archive(), need no code of their own
  // for it.
  link(links, r::kCrossPatient, kCopy | kChar, cx::kPatient, x, r::kPatient);
  link(links, r::kCrossDoctor, kCopy | kChar, cx::kDoctor, x, r::kDoctor);
  link(links, r::kCrossItem, kCopy | kChar, cx::kItemkey, x, r::kKey);
  link(links, r::kCrossDate, kCopy | kDate, cx::kDate, x, r::kDate);
  link(links, r::kCrossIsReport, kLogical, cx::kIsreport, x);
  link(links, r::kCrossNumber, kCopy | kChar, cx::kNumber, x, r::kNumber);
  link(links, r::kCrossState, kCopy | kChar, cx::kState, x, r::kStatus);
  namespace cp = col::patient;
  const int p = table::kPatient;
  link(links, r::kAddress1, kShown, cp::kAddr1, p);
  link(links, r::kCity, kShown, cp::kCity, p);
  link(links, r::kAddress2, kShown, cp::kAddr2, p);
  link(links, r::kAddressProvince, kShown, cp::kProvince, p);
  link(links, r::kPostalCode, kShown, cp::kPostal, p);
  // Unlike the patient columns above, this one is not read-only: validateRecord() puts the
  // requisition's referring doctor here so that the save carries it into the patient's row.
  link(links, r::kPatientRefer, kChar, cp::kReferkey, p);
}

void LabRequisitionDoc::uniqueIndexes(List& indexes) {
  PatientDoc::uniqueIndexes(indexes);
  indexes.insert(new Long(tag::labreqxr::kKey));
}

void LabRequisitionDoc::gridTableList(List& tables) { tables.insert(new String(tablePath(tbl::kLabreqte))); }

void LabRequisitionDoc::gridIndexNumber(int& index) { index = tag::labreqte::kReqkey; }

void LabRequisitionDoc::makeGridLinks(List& links) { labviews::addTestRowLinks(links); }

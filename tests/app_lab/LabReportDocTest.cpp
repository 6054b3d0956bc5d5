/*
 * Drives the report document, the report list and a patient's laboratory list through their
 * windows and checks what they show and what they write. The fixture seeds doctors and a patient,
 * and a test then adds reports as pairs of rows, one in the report table and one in the
 * cross-reference table, whose reading states must stay in step. Windows are opened through the
 * harness, and its message queue is pumped before results are read. The logo tests swap in a
 * library that logs its calls, or look at which plug-in modules the process has loaded.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/clinical/LabLogo.h"
#include "app/clinical/LabReportDoc.h"
#include "app/clinical/LabReportListWindow.h"
#include "app/clinical/PatientLabList.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentTypes.h"
#include "app/shell/FrameState.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Table.h"
#include "framework/ui/ViewerNote.h"
#include "plugins/lab/LabReportLayout.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace cr = col::labrepor;
namespace cx = col::labreqxr;

// One received report with its cross-reference row.
struct Report {
  // One letter and then the number: addReport replaces the letter with X to key the
  // cross-reference row, so R0000001 pairs with X0000001.
  const char* key;
  // S shows as Stat, B as Abnormal and N as Normal; another letter shows as blank text.
  const char* priority;
  // R is unread, P unprinted, V read and printed, A archived.
  const char* readState;
  const char* number;
  const char* plugin;
};

// A logo library that notes what the report document asks of it and,
// whenever the plug-in is unloaded, whether the logo it returned last was
// already released.
class NotingLibrary : public LabLogo::Library {
 public:
  // The log belongs to the test and is held by reference, so it must outlive the document that
  // owns this library.
  explicit NotingLibrary(std::vector<std::string>& log) : log(log) {}
  int load(const String& prefix) override {
    loaded = prefix.pText();
    log.push_back("load " + loaded);
    return 1;
  }
  BitMap logo() override {
    BitMap b;
    HDC screen = GetDC(nullptr);
    b.createCompatible(screen, 8, 5);
    ReleaseDC(nullptr, screen);
    // Only the raw handle is noted, without ownership, so that unload can later ask whether the
    // bitmap behind it still exists.
    returned = b.handle();
    return b;
  }
  void unload() override {
    // GetObjectType gives 0 for a handle that has been deleted, which is how a released logo is
    // told from one still held.
    const bool released = !returned || GetObjectType(returned) == 0;
    log.push_back("unload " + loaded + (released ? "" : " while its logo is held"));
    returned = nullptr;
  }

 private:
  std::vector<std::string>& log;
  std::string loaded;
  HBITMAP returned = nullptr;
};

// Dr. Smith (no password) with reports of laboratories 0 and 1, one of
// Dr. Jones (with a password), and patient Adams.
class LabReportDocTest : public ::testing::Test {
 protected:
  LabReportDocTest() {
    // This flag is global to the process. It is cleared before and after a test so that one test's
    // acceptance does not unlock reports in the next.
    frame::supervisorAccepted = 0;
    smith = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "SMITH"}, {col::doctor::kAlias, "JS"},
                                    {col::doctor::kProvider, "123456"}});
    jones = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "JONES"}, {col::doctor::kProvider, "654321"},
                                    {col::doctor::kPassword, "SECRET"}});
    patient = d.addRow(tbl::kPatient, {{col::patient::kSurname, "ADAMS"}, {col::patient::kFirstname, "ANN"}});
    // Logs Dr. Smith on by filling the frame's doctor record directly: key in field 0, surname in
    // 1, provider number in 4.
    Record doctor;
    doctor.setString(String(smith.c_str()), 0);
    doctor.setString(String("SMITH"), 1);
    doctor.setString(String("123456"), 4);
    d.frame().doctor = doctor;
  }
  ~LabReportDocTest() override { frame::supervisorAccepted = 0; }

  // Writes both rows of a report, each holding the other's key. An empty doctor means Dr. Smith.
  // The state date of 11 March 2024 lies before the harness's day, 15 March, so a new stamp can be
  // told from the seeded one.
  void addReport(const Report& r, const std::string& doctor = std::string(), const char* provider = "123456") {
    const std::string xref = std::string("X") + (r.key + 1);
    const std::string by = doctor.empty() ? smith : doctor;
    d.addRow(tbl::kLabreqxr, {{cx::kKey, xref}, {cx::kPatient, patient}, {cx::kDoctor, by}, {cx::kItemkey, r.key},
                              {cx::kDate, "20240310"}, {cx::kIsreport, "1"}, {cx::kNumber, r.number},
                              {cx::kState, r.priority}, {cx::kReadstate, r.readState}});
    d.addRow(tbl::kLabrepor, {{cr::kKey, r.key}, {cr::kPatient, patient}, {cr::kDoctor, by}, {cr::kXref, xref},
                              {cr::kDate, "20240310"}, {cr::kPriority, r.priority}, {cr::kReportno, r.number},
                              {cr::kText, "GLUCOSE 5.2\r\nCREATININE 80\r\n"}, {cr::kStatedate, "20240311"},
                              {cr::kStatetime, "1000"}, {cr::kProvider, provider}, {cr::kPlugin, r.plugin},
                              {cr::kReadstate, r.readState}});
  }

  // Finds a row by its first column, the key, reading the table afresh; a key that is not there
  // gives a blank record.
  Record rowOf(int tableId, const std::string& key) {
    for (Record& row : d.rows(tableId)) {
      if (DocumentHarness::str(row, 0) == key) return row;
    }
    return Record();
  }
  std::string readState(const std::string& key) {
    Record row = rowOf(tbl::kLabrepor, key);
    return DocumentHarness::str(row, cr::kReadstate);
  }
  std::string crossReadState(const std::string& key) {
    // Rebuilds the cross-reference key by the same rule as addReport; the two must change
    // together.
    Record row = rowOf(tbl::kLabreqxr, "X" + key.substr(1));
    return DocumentHarness::str(row, cx::kReadstate);
  }

  // The report numbers a report list shows in a kind, with their Status.
  // The list is brought forward: a row's Status is filled as it is painted.
  std::vector<std::string> listed(LabReportListWindow* list, int kind) {
    list->activate();
    list->setState(kind);
    d.gui().pumpPending();
    auto* grid = static_cast<Table*>(list->gridTable);
    std::vector<std::string> shown;
    for (int row = 0; row < grid->rows; ++row) {
      Record& rec = grid->recordAt(row);
      // The grid can have more rows than the list has reports, so the first blank record ends the
      // listing.
      if (rec.isBlank()) break;
      shown.push_back(DocumentHarness::str(rec, LabReportListWindow::kNumber) + ":" +
                      DocumentHarness::str(rec, LabReportListWindow::kStatus));
    }
    return shown;
  }

  // Sends the double click to a point two pixels inside column 1 of the row. The row counts within
  // what the grid shows now, so the list must already be in the wanted kind.
  void doubleClick(DataDocument* list, int row) {
    auto* grid = static_cast<Table*>(list->gridTable);
    const Rect cell = grid->rowAndCol2Rect(1, row);
    SendMessageA(grid->hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell.x + 2, cell.y + 2));
    d.gui().pumpPending();
  }

  LabReportDoc* openReport(int mode, int kind, const char* key) {
    Record initial;
    initial.setString(String(key), labrep::kKey);
    initial.setString(String(patient.c_str()), 1);
    return d.open<LabReportDoc>(mode, kind, initial, 0);
  }

  // Moves the document that is already open to another report, so its logo and plug-in carry over
  // from the report before.
  void show(LabReportDoc* doc, const char* key) {
    Record target;
    target.setString(String(key), labrep::kKey);
    doc->gotoRecord(target);
    d.gui().pumpPending();
  }

  static std::string caption(LabReportDoc* doc) { return doc->pDialog()->getWindowText().pText(); }

  DocumentHarness d;
  std::string smith, jones, patient;
};

using Shown = std::vector<std::string>;

TEST_F(LabReportDocTest, AnUnreadReportShownOnceTurnsUnprintedAndChangesList) {
  addReport({"R0000001", "S", "R", "00000011", ""});
  Record none;
  auto* list = d.open<LabReportListWindow>(none, 0);
  EXPECT_EQ(listed(list, 6), (Shown{"00000011:Stat"}));
  // Kind 6 picks reports by reading state and shows their priority, while kind 9 picks by priority
  // and shows the reading state. The same report therefore reads Stat in one and Unread in the
  // other.
  EXPECT_EQ(listed(list, 9), (Shown{"00000011:Unread"}));

  // The line before left the list in kind 9; it goes back to kind 6 so that the document opens
  // with that kind.
  listed(list, 6);
  doubleClick(list, 0);
  auto* doc = dynamic_cast<LabReportDoc*>(documentOfType(doc::kLabReport));
  ASSERT_NE(doc, nullptr);
  EXPECT_EQ(doc->kind, 6);
  EXPECT_EQ(readState("R0000001"), "P");
  EXPECT_EQ(crossReadState("R0000001"), "P") << "the patient's list sees the state too";
  Record stamped = rowOf(tbl::kLabrepor, "R0000001");
  EXPECT_EQ(stamped.getLong(cr::kStatedate), DocumentHarness::day(2024, 3, 15));
  EXPECT_EQ(caption(doc), "Patient Lab Report (By Status) - Stat [Unprinted]");

  // The clock moves on a minute so that a second stamp would differ from the first one.
  d.gui().advanceClock(60 * 1000);
  show(doc, "R0000001");
  EXPECT_EQ(rowOf(tbl::kLabrepor, "R0000001").getLong(cr::kStatetime), stamped.getLong(cr::kStatetime))
      << "showing it again writes nothing";

  EXPECT_EQ(listed(list, 6), Shown{});
  EXPECT_EQ(listed(list, 7), (Shown{"00000011:Stat"}));
  EXPECT_EQ(listed(list, 9), (Shown{"00000011:Unprinted"}));
}

TEST_F(LabReportDocTest, ArchivingStampsTheReportAndListsItAsArchivedOnly) {
  addReport({"R0000002", "B", "P", "00000012", ""});
  auto* doc = openReport(LabReportDoc::kByDoctor, -1, "R0000002");
  EXPECT_EQ(caption(doc), "Patient Lab Report (By Doctor) - Abnormal [Unprinted]");
  Event ask;
  // Asks the document directly whether the command is offered: handled becomes 1 if it is and
  // stays 0 if it is not.
  doc->okArchive(ask);
  EXPECT_EQ(ask.handled, 1);
  d.press(doc, Dialog::kArchive);
  d.gui().pumpPending();
  Record row = rowOf(tbl::kLabrepor, "R0000002");
  EXPECT_EQ(DocumentHarness::str(row, cr::kReadstate), "A");
  EXPECT_EQ(DocumentHarness::str(row, cr::kPriority), "B");
  EXPECT_EQ(row.getLong(cr::kStatedate), DocumentHarness::day(2024, 3, 15));
  EXPECT_EQ(crossReadState("R0000002"), "A");
  EXPECT_EQ(caption(doc), "Patient Lab Report (By Doctor) - Abnormal [Archived]");
  // Fresh events are needed, since the one used above already has handled set to 1.
  Event again, edit;
  doc->okArchive(again);
  doc->okEdit(edit);
  EXPECT_EQ(again.handled, 0) << "an archived report is not archived again";
  EXPECT_EQ(edit.handled, 0) << "an archived report offers no changes";

  Record none;
  auto* list = d.open<LabReportListWindow>(none, 0);
  for (int kind : {6, 7, 8}) EXPECT_EQ(listed(list, kind), Shown{}) << kind;
  EXPECT_EQ(listed(list, 12), (Shown{"00000012:Abnormal"}));
  EXPECT_EQ(listed(list, 11), (Shown{"00000012:Archived"}));
}

TEST_F(LabReportDocTest, ChangesNeedTheReportsDoctorAcceptedWithoutAsking) {
  // The report belongs to Dr. Jones while Dr. Smith is logged on, so it starts out locked.
  addReport({"R0000003", "N", "V", "00000013", ""}, jones, "654321");
  auto* doc = openReport(LabReportDoc::kByPatient, -1, "R0000003");
  EXPECT_EQ(caption(doc), "Patient Lab Report (By Patient) - Normal [Read & Printed]");
  EXPECT_EQ(DocumentHarness::text(doc, labrep::kDoctorSurname), "JONES");
  Event locked;
  doc->okEdit(locked);
  EXPECT_EQ(locked.handled, 0);
  EXPECT_EQ(d.answersLeft(), 0) << "no password is asked";
  frame::supervisorAccepted = 1;
  Event open;
  doc->okEdit(open);
  EXPECT_EQ(open.handled, 1);
}

TEST_F(LabReportDocTest, TheLogoReloadsOnlyWhenTheLaboratoryChanges) {
  for (const Report& r : {Report{"R0000004", "N", "V", "00000014", "KVOL0"}, Report{"R0000005", "N", "V", "00000015", "KVOL0"},
                          Report{"R0000006", "N", "V", "00000016", "KVOL1"}, Report{"R0000007", "N", "V", "00000017", ""}}) {
    addReport(r);
  }
  auto* doc = openReport(LabReportDoc::kByDoctor, -1, "R0000004");
  std::vector<std::string> log;
  // Replaced after opening, so the log starts empty and the new logo object has nothing loaded;
  // showing the first report again then logs a load.
  doc->logo = std::make_unique<LabLogo>(std::make_unique<NotingLibrary>(log));
  // The second and fourth steps stay with the laboratory already loaded and log nothing. The last
  // report names no plug-in, so it only unloads. An entry ending in "while its logo is held" would
  // also fail the comparison, so the logo must be released before its plug-in.
  for (const char* key : {"R0000004", "R0000005", "R0000006", "R0000006", "R0000004", "R0000007"}) show(doc, key);
  EXPECT_EQ(log, (std::vector<std::string>{"load KVOL0", "unload KVOL0", "load KVOL1", "unload KVOL1", "load KVOL0",
                                           "unload KVOL0"}));
  auto* viewer = static_cast<ViewerNote*>(doc->textViewer);
  EXPECT_EQ(viewer->bitMap.handle(), nullptr) << "a report without a laboratory shows no logo";
  // Loads a plug-in again, so that closing the document has one to release.
  show(doc, "R0000005");
  EXPECT_NE(viewer->bitMap.handle(), nullptr);
  d.press(doc, Dialog::kCancel);
  d.gui().pumpPending();
  ASSERT_FALSE(d.isOpen(doc));
  EXPECT_EQ(log.back(), "unload KVOL0") << "closing releases the plug-in";
}

TEST_F(LabReportDocTest, TheLaboratoriesOwnPluginsGiveTheirLogos) {
  addReport({"R0000008", "N", "V", "00000018", "KVOL0"});
  addReport({"R0000009", "N", "V", "00000019", "KVOL1"});
  addReport({"R0000010", "N", "V", "00000020", "KVOL9"});
  auto* doc = openReport(LabReportDoc::kByDoctor, -1, "R0000008");
  auto* viewer = static_cast<ViewerNote*>(doc->textViewer);
  // The two laboratories are told apart by logo width, 400 for KVOL0 and 24 for KVOL1.
  EXPECT_EQ(viewer->bitMap.rect().width, 400);
  // The module name is the plug-in prefix followed by 699.DLL; the handle is null unless that DLL
  // is loaded in this process.
  EXPECT_NE(GetModuleHandleA("KVOL0699.DLL"), nullptr);
  show(doc, "R0000009");
  EXPECT_EQ(viewer->bitMap.rect().width, 24);
  EXPECT_EQ(GetModuleHandleA("KVOL0699.DLL"), nullptr) << "the other laboratory's plug-in went";
  show(doc, "R0000010");
  EXPECT_EQ(viewer->bitMap.handle(), nullptr) << "a missing plug-in shows no logo";
  EXPECT_EQ(DocumentHarness::text(doc, labrep::kNumber), "00000020") << "the report is shown all the same";
  // Goes back to a plug-in that exists; after the missing one, the check below would pass without
  // the close releasing anything.
  show(doc, "R0000009");
  d.press(doc, Dialog::kCancel);
  d.gui().pumpPending();
  EXPECT_EQ(GetModuleHandleA("KVOL1699.DLL"), nullptr);
}

TEST_F(LabReportDocTest, ThePatientsListMarksReportsNotReviewed) {
  addReport({"R0000011", "S", "R", "00000021", ""});
  addReport({"R0000012", "N", "P", "00000022", ""});
  // The archived report is marked U as well: of the four reading states only V leaves the mark
  // blank.
  addReport({"R0000013", "B", "A", "00000023", ""});
  addReport({"R0000014", "N", "V", "00000024", ""});
  addReport({"R0000015", "Q", "V", "00000025", ""});
  const struct {
    const char* key;
    const char* status;
    const char* number;
  } requisitions[] = {{"Q0000001", "C", "00000031"}, {"Q0000002", "T", "00000032"}, {"Q0000003", "X", "00000033"}};
  for (const auto& q : requisitions) {
    // Only cross-reference rows are added for the requisitions, with no requisition rows behind
    // them, so number and status text come from the cross-reference alone. Status X has no text
    // and shows blank.
    d.addRow(tbl::kLabreqxr, {{cx::kPatient, patient}, {cx::kDoctor, smith}, {cx::kItemkey, q.key},
                              {cx::kDate, "20240301"}, {cx::kIsreport, "0"}, {cx::kNumber, q.number},
                              {cx::kState, q.status}});
  }
  Record initial;
  initial.setString(String(patient.c_str()), 0);
  auto* list = d.open<PatientLabList>(initial, 0);
  auto* grid = static_cast<Table*>(list->gridTable);
  std::vector<std::string> lines;
  for (int row = 0; row < grid->rows; ++row) {
    Record& rec = grid->recordAt(row);
    if (rec.isBlank()) break;
    using G = PatientLabList::GridField;
    lines.push_back(DocumentHarness::str(rec, G::kNumber) + " " + DocumentHarness::str(rec, G::kTypeText) + " " +
                    DocumentHarness::str(rec, G::kStatusText) + " " + DocumentHarness::str(rec, G::kMark) + "|" +
                    DocumentHarness::str(rec, G::kDoctorSurname));
  }
  // Sorted so that the comparison does not depend on the order in which the list shows its rows.
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{
                       "00000021 Report Stat U|SMITH", "00000022 Report Normal U|SMITH",
                       "00000023 Report Abnormal U|SMITH", "00000024 Report Normal |SMITH",
                       "00000025 Report  |SMITH", "00000031 Requisition Complete |SMITH",
                       "00000032 Requisition Sent |SMITH", "00000033 Requisition  |SMITH"}));

  // A report's row opens the report among the patient's reports.
  int reportRow = -1;
  // The row is searched for by number, as its place in the grid is not fixed by this test.
  for (int row = 0; row < grid->rows && reportRow < 0; ++row) {
    if (DocumentHarness::str(grid->recordAt(row), PatientLabList::kNumber) == "00000022") reportRow = row;
  }
  ASSERT_GE(reportRow, 0);
  doubleClick(list, reportRow);
  auto* report = dynamic_cast<LabReportDoc*>(documentOfType(doc::kLabReport));
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->mode, LabReportDoc::kByPatient);
  EXPECT_EQ(DocumentHarness::text(report, labrep::kNumber), "00000022");
  EXPECT_EQ(caption(report), "Patient Lab Report (By Patient) - Normal [Unprinted]");
  report->pDialog()->close();
  d.gui().pumpPending();
}

}  // namespace

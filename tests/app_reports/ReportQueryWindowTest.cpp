/*
 * Checks how the Reports/Queries window turns its grid selection and inputs into queue jobs. A
 * test adds REPORT rows with define(), opens the window, selects rows by description and clicks
 * Start; the jobs stay in the queue, whose runner does nothing, and are compared by description,
 * request and parameters. Rows must be defined before open() for the window to list them. Since
 * the demo practice has reports of its own, tests look for their own descriptions or work out the
 * expected list from the table.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/admin/ReportQueryWindow.h"
#include "app/documents/ReportQueue.h"
#include "framework/core/Iter.h"
#include "framework/core/Dictionary.h"
#include "framework/core/Long.h"
#include "framework/core/Window.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_reports/DemoReportFixtures.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
namespace rc = col::report;

namespace {

// Collects the elements by the container's own iterator, which must be given its container and
// initialised before the first read. The iterator is freed here; the pointers returned are only
// borrowed and must not outlive the container.
std::vector<Object*> elements(Container& c) {
  std::vector<Object*> out;
  std::unique_ptr<Iter> iter(c.newIter());
  iter->pContainer = &c;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) out.push_back(o);
  return out;
}

int selectedCount(Window* table) {
  // Held in a named variable because elements() takes a non-const reference and returns pointers
  // into it.
  Dictionary selection = table->getSelectRecords();
  return static_cast<int>(elements(selection).size());
}

// The defaults describe a general report that needs neither doctor nor patient, so a test names
// only what differs.
struct Definition {
  std::string description;
  bool needDoctor = false;
  bool needPatient = false;
  std::string override;
  bool isQuery = false;
};

// The Reports/Queries window over the demo practice with REPORT rows of its
// own; the queue keeps the jobs the window adds (its runner does nothing).
class ReportQueryWindowTest : public kvo::test::KeptReportJobs {
 protected:
  // The rows share number 10000 and one template, so description, needs, override and type alone
  // tell them apart. The help text is derived from the description: "Alpha Report" gets "Help for
  // Alpha Report".
  void define(const std::vector<Definition>& rows) {
    for (const Definition& r : rows) {
      d.addRow(tbl::kReport, {{rc::kDocu, "10000"},
                              {rc::kDescriptio, r.description},
                              {rc::kTemplate, "CLAIMDR"},
                              {rc::kNeeddoctor, r.needDoctor ? "1" : "0"},
                              {rc::kNeedpatien, r.needPatient ? "1" : "0"},
                              {rc::kOverride, r.override},
                              {rc::kQuery, r.isQuery ? "1" : "0"},
                              {rc::kType, r.isQuery ? "Q" : "R"},
                              {rc::kHelp1, "Help for " + r.description},
                              {rc::kHelp2, ""}});
    }
  }
  ReportQueryWindow* open() {
    Record none;
    return d.open<ReportQueryWindow>(none, 0);
  }
  // Selects the listed reports in the grid, by description.
  static void selectReports(ReportQueryWindow* w, const std::vector<std::string>& descriptions) {
    // Rows are selected in the order of the descriptions passed, not in list order. A description
    // that is not listed is skipped silently.
    for (const std::string& wanted : descriptions) {
      for (Record row = w->gridVue.goBeg(); !row.isBlank();) {
        if (DocumentHarness::str(row, rc::kDescriptio) == wanted) w->gridTable->insertSelectRecord(row, -1);
        // goOffSet takes the step by reference and leaves 0 in it when there is no further row, so
        // it is set to 1 again each time round. Without the break the loop could stay on the last
        // row.
        int one = 1;
        row = w->gridVue.goOffSet(row, one, 0);
        if (one == 0) break;
      }
    }
  }
  static std::vector<std::string> listed(ReportQueryWindow* w) {
    std::vector<std::string> out;
    for (Record row = w->gridVue.goBeg(); !row.isBlank();) {
      out.push_back(DocumentHarness::str(row, rc::kDescriptio));
      int one = 1;
      row = w->gridVue.goOffSet(row, one, 0);
      if (one == 0) break;
    }
    return out;
  }
  // A job's parameters as texts; a date as "D" and its day number.
  static std::vector<std::string> parameters(ReportJob& job) {
    std::vector<std::string> out;
    for (Object* o : elements(job.parameters)) {
      // The "D" keeps a date apart from a text with the same digits. An element that is neither
      // Long nor String is left out, which would move the later positions up.
      if (auto* n = dynamic_cast<Long*>(o)) {
        out.push_back("D" + std::to_string(n->value));
      } else if (auto* s = dynamic_cast<String*>(o)) {
        out.push_back(s->pText());
      }
    }
    return out;
  }
  void start(ReportQueryWindow* w) { d.click(w->startButton); }
};

}  // namespace

TEST_F(ReportQueryWindowTest, ListsTheGeneralReportsAndOnDoQueriesTheQueries) {
  define({{"Zeta Report"}, {"Alpha Query", false, false, "", true}});
  // A report with another document number, which the window must not list.
  d.addRow(tbl::kReport, {{rc::kDocu, "20100"}, {rc::kDescriptio, "Not General"}, {rc::kType, "R"}});
  ReportQueryWindow* w = open();
  const std::vector<std::string> reports = listed(w);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "Zeta Report"), 1);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "Alpha Query"), 0);
  EXPECT_EQ(std::count(reports.begin(), reports.end(), "Not General"), 0);
  EXPECT_TRUE(w->fromDate->isWindowEnabled());
  // Selected before the mode changes, so that the count of 0 below shows the change drops the
  // selection.
  selectReports(w, {"Zeta Report"});
  // The test sets the check and then calls the handler itself, in that order, so that the handler
  // finds the new mode.
  w->modeGroup->setCheckAt(1, 1);
  Event click;
  w->onModeChoice(click);
  std::vector<std::string> queries;
  // The expected list includes the demo practice's own queries, and sorting it states that the
  // window lists them by description.
  for (Record& r : d.rows(tbl::kReport)) {
    if (DocumentHarness::str(r, rc::kDocu) == "10000" && DocumentHarness::str(r, rc::kType) == "Q") {
      queries.push_back(DocumentHarness::str(r, rc::kDescriptio));
    }
  }
  std::sort(queries.begin(), queries.end());
  EXPECT_EQ(listed(w), queries);
  EXPECT_EQ(std::count(queries.begin(), queries.end(), "Alpha Query"), 1);
  EXPECT_EQ(selectedCount(w->gridTable), 0);
  for (Window* input : {w->fromDate, w->toDate, w->surnameEdit, w->allDoctorsButton, w->ministryRadio}) {
    EXPECT_FALSE(input->isWindowEnabled());
  }
  EXPECT_TRUE(w->inputNote->isWindowEnabled());
  // For a query the text of the note is the job's only parameter; the dates and other inputs are
  // disabled and not passed.
  w->inputNote->setWindowText("{PATIENT.SURNAME} = \"SMITH\"");
  selectReports(w, {"Alpha Query"});
  start(w);
  ASSERT_EQ(queue.jobs.size(), 1u);
  EXPECT_EQ(queue.jobs[0]->queryMode, 1);
  EXPECT_EQ(std::string(queue.jobs[0]->description.pText()), "Alpha Query");
  EXPECT_EQ(parameters(*queue.jobs[0]), std::vector<std::string>{"{PATIENT.SURNAME} = \"SMITH\""});
  EXPECT_EQ(d.frame().supervisorAsked, 1);
}

TEST_F(ReportQueryWindowTest, AQueryIsNotQueuedWithoutTheSupervisor) {
  define({{"Alpha Query", false, false, "", true}});
  ReportQueryWindow* w = open();
  w->modeGroup->setCheckAt(1, 1);
  Event click;
  w->onModeChoice(click);
  selectReports(w, {"Alpha Query"});
  // With 0 the supervisor's consent is refused, and Start must then add no job.
  d.frame().supervisorAnswer = 0;
  start(w);
  EXPECT_TRUE(queue.jobs.empty());
}

// The help lines of the row clicked; the input opens only with help.
TEST_F(ReportQueryWindowTest, TheRowClickedShowsItsHelp) {
  define({{"Alpha Report"}});
  ReportQueryWindow* w = open();
  // No row has been clicked yet, so there is no help and the input is closed.
  EXPECT_FALSE(w->inputNote->isWindowEnabled());
  w->showReportHelp(String("Help for Alpha Report"), String(""));
  EXPECT_EQ(std::string(w->help1Box->getWindowText().pText()), "Help for Alpha Report");
  EXPECT_TRUE(w->inputNote->isWindowEnabled());
}

TEST_F(ReportQueryWindowTest, EachMissingChoiceHasItsMessageAndQueuesNothing) {
  define({{"Alpha Report"}, {"Doctor Report", true}, {"Patient Report", false, true}});
  // In the second case one report lacking its doctor stops the whole start: Alpha Report, which
  // needs nothing, is not queued either.
  const struct {
    std::vector<std::string> reports;
    const char* title;
  } cases[] = {{{}, "No Report Selection"},
               {{"Alpha Report", "Doctor Report"}, "Report(s) Requires Doctor(s)"},
               {{"Patient Report"}, "Report(s) Requires Patient"}};
  for (const auto& c : cases) {
    ReportQueryWindow* w = open();
    selectReports(w, c.reports);
    // Boxes of the previous case are dropped, so the comparison below sees only the one raised by
    // this Start.
    d.boxes.clear();
    d.answer(Message::kAnswerOk);
    start(w);
    ASSERT_EQ(d.boxTitles(), std::vector<std::string>{c.title});
    EXPECT_TRUE(queue.jobs.empty());
    // The selection survives the refusal, so the user can add what is missing and press Start
    // again.
    EXPECT_EQ(selectedCount(w->gridTable), static_cast<int>(c.reports.size()));
    w->pDialog()->close();
    d.gui().pumpPending();
  }
}

// One job per chosen doctor, in the doctor list's order, all of one request
// and after the reports before them in the list.
TEST_F(ReportQueryWindowTest, ReportsAreQueuedInListOrderAndDoctorReportsOncePerDoctor) {
  define({{"Alpha Report"}, {"Beta Doctors", true}});
  ReportQueryWindow* w = open();
  // Selected in the reverse of list order, to show that the list and not the selection decides the
  // order of the jobs.
  selectReports(w, {"Beta Doctors", "Alpha Report"});
  d.click(w->allDoctorsButton);
  std::vector<std::string> doctors;
  for (Record r = w->doctorView.goBeg(); !r.isBlank();) {
    doctors.push_back(DocumentHarness::str(r, col::doctor::kKey));
    int one = 1;
    r = w->doctorView.goOffSet(r, one, 0);
    if (one == 0) break;
  }
  // With a single doctor neither the order nor the one-job-per-doctor rule would be tested.
  ASSERT_GE(doctors.size(), 2u);
  start(w);
  // One job for Alpha Report plus one per doctor: three doctors would give four jobs, with the
  // doctors' jobs starting at index 1.
  ASSERT_EQ(queue.jobs.size(), 1 + doctors.size());
  EXPECT_EQ(std::string(queue.jobs[0]->description.pText()), "Alpha Report");
  for (size_t i = 0; i < doctors.size(); ++i) {
    ReportJob& job = *queue.jobs[i + 1];
    EXPECT_EQ(std::string(job.description.pText()), "Beta Doctors");
    // Position 5 of the eight parameters carries the doctor's key and position 6 the number; a
    // report without a doctor leaves position 5 empty.
    EXPECT_EQ(parameters(job).at(5), doctors[i]);
    EXPECT_EQ(job.requestId, queue.jobs[0]->requestId);
    // Each doctor's export goes to a file named with the doctor's number.
    EXPECT_EQ(std::string(job.exportTag.pText()), parameters(job).at(6));
  }
  EXPECT_EQ(parameters(*queue.jobs[0]).at(5), "");
  EXPECT_EQ(std::string(queue.jobs[0]->exportTag.pText()), "");
  EXPECT_EQ(std::string(w->progressBox->getWindowText().pText()), "");
}

// What each kind of report row is given, from the window's inputs.
TEST_F(ReportQueryWindowTest, EachOverrideGetsItsParameterLayout) {
  define({{"Patient Range", false, true, "40700"},
          {"Doctor Patient", true, false, "40820"},
          {"Doctor Payer", true, false, "40810"},
          {"Just Patient", false, true},
          {"General"}});
  ReportQueryWindow* w = open();
  Record doctor = w->doctorView.goBeg();
  const std::string provider = DocumentHarness::str(doctor, col::doctor::kProvider);
  w->doctorTable->insertSelectRecord(doctor, -1);
  // The record imitates a row chosen in the patient look-up: key, surname and first name in fields
  // 0 to 2. It is handed to acceptLookUp() directly, without opening the look-up.
  Record patient;
  patient.setString(String("0000000042"), 0);
  patient.setString(String("SMITH"), 1);
  patient.setString(String("ANN"), 2);
  w->acceptLookUp(0x43000000L, patient);
  EXPECT_EQ(std::string(w->surnameEdit->getWindowText().pText()), "SMITH");
  const long from = DocumentHarness::day(2024, 1, 1);
  // Only the from date is set below; this to date is what the window is expected to hold already.
  const long to = DocumentHarness::day(2024, 3, 15);
  w->fromDate->setWindowLong(from);
  d.click(w->privateRadio);
  const std::string f = "D" + std::to_string(from);
  const std::string t = "D" + std::to_string(to);
  // The override decides the layout. 40700 puts the patient before the dates; 40820 and 40810 put
  // the dates first, and 40810 adds the payer. With no override, a patient report gets the key
  // alone and a general one gets eight values with the payer at position 3.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"Patient Range", {"0000000042", f, t}},
      {"Doctor Patient", {f, t, "0000000042", provider}},
      {"Doctor Payer", {f, t, "0000000042", provider, "9999999999"}},
      {"Just Patient", {"0000000042"}},
      {"General", {f, t, "", "9999999999", "", "", "", ""}},
  };
  for (const auto& [description, expected] : cases) {
    // Jobs and selection are cleared for each case; otherwise the earlier reports would be queued
    // again and the count would not be 1.
    queue.jobs.clear();
    w->gridTable->clearSelectRecords();
    selectReports(w, {description});
    start(w);
    ASSERT_EQ(queue.jobs.size(), 1u) << description;
    EXPECT_EQ(parameters(*queue.jobs[0]), expected) << description;
  }
  // Only the payer choice changes, and position 3 turns from nines to zeros.
  d.click(w->ministryRadio);
  queue.jobs.clear();
  w->gridTable->clearSelectRecords();
  selectReports(w, {"General"});
  start(w);
  ASSERT_EQ(queue.jobs.size(), 1u);
  EXPECT_EQ(parameters(*queue.jobs[0]).at(3), "0000000000");
}

TEST_F(ReportQueryWindowTest, TheCaptionAndProgressFollowTheRunningJob) {
  define({{"A Description Longer Than Fifteen"}});
  ReportQueryWindow* w = open();
  selectReports(w, {"A Description Longer Than Fifteen"});
  Record report = w->selectedReports().at(0);
  Record none;
  w->queueReportJobs(report, none, 7, 0);
  // The progress box shows the first 15 characters of the description until the queue reports a
  // figure.
  EXPECT_EQ(std::string(w->progressBox->getWindowText().pText()), "A Description L");
  // The queue's text already starts with a colon and a space. The caption adds its first 30
  // characters to the window's title, which is why it ends at "Fi".
  queue.currentDescription = String(": A Description Longer Than Fifteen");
  queue.progress = 12;
  Event e;
  w->onQueueProgress(e);
  EXPECT_EQ(std::string(w->pDialog()->getWindowText().pText()), "Reports/Queries: A Description Longer Than Fi");
  EXPECT_EQ(std::string(w->progressBox->getWindowText().pText()), "12");
  // Going idle restores the plain title and empties the progress box, so nothing of the finished
  // job stays on view.
  w->onQueueIdle(e);
  EXPECT_EQ(std::string(w->pDialog()->getWindowText().pText()), "Reports/Queries");
  EXPECT_EQ(std::string(w->progressBox->getWindowText().pText()), "");
}

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/reference/ContextReports.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_lookups/LookUpFixture.h"

using namespace kvo::test;

namespace {

class ContextReports : public ::testing::Test {
 protected:
  void SetUp() override { host.queue.open(String(d.tablePath(tbl::kReport).c_str())); }
  void TearDown() override { host.queue.runner.kill(); }

  void addReport(const std::string& docu, const std::string& description) {
    d.addRow(tbl::kReport, {{col::report::kDocu, docu}, {col::report::kDescriptio, description},
                            {col::report::kTemplate, "ECHO"}});
  }
  ProbeDocument* openProbe(int docu, std::vector<std::string> texts) {
    Record blank;
    auto* doc = d.open<ProbeDocument>(blank);
    doc->docu = docu;
    doc->reportTexts = std::move(texts);
    return doc;
  }
  // The Print command: the active document's reports.
  void print(const std::vector<String>& texts = {}, const std::vector<int>& flags = {}) {
    List none(1);
    contextReports(host, 0, 1, 0, none, texts, flags);
    host.queue.runner.kill();
  }
  // Each queued job: its description and its parameters joined by "|".
  std::vector<std::string> queued() {
    std::vector<std::string> out;
    for (const auto& job : host.queue.jobs) {
      std::string line = job->description.pText();
      for (int i = 0; i < job->parameters.used(); ++i) {
        line += "|";
        line += static_cast<String*>(job->parameters.pObjectAt(i))->pText();
      }
      out.push_back(line);
    }
    return out;
  }

  DocumentHarness d;
  RecordingHost host{d};
};

}  // namespace

// One report of the document's number is queued at once, with the
// document's parameters, and armed.
TEST_F(ContextReports, TheOnlyReportIsQueuedAtOnce) {
  addReport("31000", "Batch report");
  addReport("31001", "Another document's");
  openProbe(31000, {"0000000042"});
  print();
  EXPECT_EQ(queued(), std::vector<std::string>{"Batch report|0000000042"});
  EXPECT_EQ(host.queue.preparedJob, nullptr) << "armed";
  EXPECT_EQ(host.reportQueries, 0);
}

// Several reports are picked from a list; the chosen ones are queued in
// the order of the list, whatever the order they were picked in.
TEST_F(ContextReports, ChosenReportsAreQueuedInTheListsOrder) {
  addReport("31000", "C report");
  addReport("31000", "A report");
  addReport("31000", "B report");
  openProbe(31000, {"K"});
  ListSeen seen;
  runWithList(
      d, seen,
      [](LookUp* l) {
        clickRow(l, 2);
        clickRow(l, 0, MK_CONTROL);
        post(l, LookUp::kCommandOk);
      },
      [this] { print(); });
  EXPECT_EQ(seen.title, "Lookup: Reporting");
  EXPECT_EQ(queued(), (std::vector<std::string>{"A report|K", "C report|K"}));
}

TEST_F(ContextReports, CancelQueuesNothing) {
  addReport("31000", "A report");
  addReport("31000", "B report");
  openProbe(31000, {"K"});
  ListSeen seen;
  runWithList(d, seen, [](LookUp* l) { post(l, LookUp::kCommandCancel); }, [this] { print(); });
  EXPECT_TRUE(seen.shown);
  EXPECT_TRUE(host.queue.jobs.empty());
}

// A caller's parameter sets queue every chosen report once per set: the
// set's text, then "C" for a set flag.
TEST_F(ContextReports, EachParameterSetQueuesTheReportsAgain) {
  addReport("60100", "Eligibility");
  List records(1);
  records.insert(new String("ignored"));
  contextReports(host, 5, 0, 60100, records, {String("S1"), String("S2")}, {0, 1});
  host.queue.runner.kill();
  EXPECT_EQ(queued(), (std::vector<std::string>{"Eligibility|S1|", "Eligibility|S2|C"}));
  for (const auto& job : host.queue.jobs) EXPECT_EQ(job->requestId, 5);
  EXPECT_NE(host.queue.preparedJob, nullptr) << "arming is left to the caller";
}

TEST_F(ContextReports, ANewRecordHasNoReports) {
  addReport("31000", "Batch report");
  openProbe(31000, {"  "});
  d.answer(Message::kAnswerOk);
  print();
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.boxes[0].title, "Reporting");
  EXPECT_EQ(d.boxes[0].text, "No context sensitive reporting on new record");
  EXPECT_TRUE(host.queue.jobs.empty());
}

// Without a document, a document without reports of its own, or a number
// without rows, the Reports/Queries window opens instead.
TEST_F(ContextReports, OtherwiseTheReportsWindowOpens) {
  addReport("31000", "Batch report");
  print();
  EXPECT_EQ(host.reportQueries, 1) << "no document";
  ProbeDocument* doc = openProbe(0, {"K"});
  print();
  EXPECT_EQ(host.reportQueries, 2) << "no document number";
  doc->docu = 12345;
  print();
  EXPECT_EQ(host.reportQueries, 3) << "no rows";
  EXPECT_TRUE(host.queue.jobs.empty());
}

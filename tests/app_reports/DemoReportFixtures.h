#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/documents/PrintOptionsDialog.h"
#include "app/documents/ReportQueue.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/services/ReportBeep.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

namespace kvo::test {

inline DocumentHarness::Options demoPractice() {
  DocumentHarness::Options o;
  o.demo = true;
  return o;
}

inline std::string readWholeFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

// The demo practice's own reports, run through a queue of the test's into
// a file chosen in the print options.
class DemoReportRuns : public ::testing::Test {
 protected:
  void SetUp() override {
    data = d.dataDirectory();
    if (!data.empty() && data.back() == '\\') data.pop_back();
    savedData = *Qel::pStringData;
    *Qel::pStringData = String(data.c_str());
    savedSound = ReportBeep::pSound;
    ReportBeep::pSound = &noSound;
    queue.open(String(d.tablePath(tbl::kReport).c_str()));
  }
  void TearDown() override {
    d.gui().advanceClock(3000);
    ReportBeep::pSound = savedSound;
    *Qel::pStringData = savedData;
  }

  // Runs the REPORT row's report with the parameter texts into the file
  // (OUT.TXT or OUT.PDF of the data directory) and answers what it wrote.
  std::string run(const char* docu, const char* description, const std::vector<std::string>& parameters,
                  const char* file = "OUT.TXT", int queryMode = 0) {
    List values(1);
    for (const std::string& p : parameters) values.insert(new String(p.c_str()));
    return run(docu, description, values, file, queryMode);
  }
  // The same with a document's own parameter list.
  std::string run(const char* docu, const char* description, List& values, const char* file = "OUT.TXT",
                  int queryMode = 0) {
    const std::string out = data + "\\" + file;
    DeleteFileA(out.c_str());
    d.gui().answerModal([out](Window* w) {
      auto* dialog = dynamic_cast<PrintOptionsDialog*>(w);
      ASSERT_NE(dialog, nullptr);
      dialog->fileEdit->setWindowText(out.c_str());
      PostMessageA(dialog->hWnd, WM_COMMAND, MAKEWPARAM(PrintOptionsDialog::kCommandOk, 0), 0);
    });
    queue.addJob(String(docu), String(description), queue.newRequestId(), queryMode);
    queue.setJobParameters(values);
    queue.arm();
    for (int i = 0; i < 400 && !(queue.jobs.empty() && !queue.wrapper); ++i) {
      d.gui().advanceClock(50);
      d.gui().pumpPending();
    }
    EXPECT_EQ(d.answersLeft(), 0);
    return readWholeFile(out);
  }

  DocumentHarness d{demoPractice()};
  ReportQueue queue;
  std::string data;

 private:
  static void noSound() {}
  String savedData;
  void (*savedSound)() = nullptr;
};

// Documents over the demo practice whose frame's queue keeps the jobs they
// add: its runner does nothing.
class KeptReportJobs : public ::testing::Test {
 protected:
  void SetUp() override {
    queue.open(String(d.tablePath(tbl::kReport).c_str()));
    queue.runner.callBack = CallBack();
    d.frame().reports = &queue;
  }
  void TearDown() override { d.frame().reports = nullptr; }

  DocumentHarness d{demoPractice()};
  ReportQueue queue;
};

}  // namespace kvo::test

/*
 * Runs the response processor over golden answer files copied into the inbox and checks what it
 * leaves behind: patient columns, the count of invalid numbers, the closing question and the file
 * itself. A test adds its patients, receives a file and queues the answer to the question before
 * it steps the processor, because the question comes up during the pass. Qel::onModal is shared
 * with the rest of the program, so the tests watch when the processor sets and releases it.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <vector>

#include "app/comms/ObecResponseProcessor.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_obec/ObecFixture.h"

namespace pc = col::patient;
using kvo::test::DocumentHarness;
using Lines = std::vector<std::string>;

namespace {

class ObecResponseTest : public ::testing::Test, public ObecFixture {
 protected:
  ObecResponseTest() {
    processor.dataDirectory = d.dataDirectory();
    // Stands in for the report queue: it counts how often reports are asked for and answers with
    // the number the test chose.
    processor.queueReports = [this](List&) {
      ++reportRequests;
      return reportsQueued;
    };
  }
  ~ObecResponseTest() override {
    // Both values are static and outlive the test, so a flag or site number left set would change
    // the next one.
    Qel::onModal = 0;
    if (Qel::pSiteNo) *Qel::pSiteNo = String();
  }

  std::string inbox() { return d.dataDirectory() + "RAS\\IN\\OBEC\\"; }
  // The golden file received into the inbox, read-only as a transfer leaves it.
  void receive(const char* golden, const char* name) {
    CreateDirectoryA((d.dataDirectory() + "RAS").c_str(), nullptr);
    CreateDirectoryA((d.dataDirectory() + "RAS\\IN").c_str(), nullptr);
    CreateDirectoryA(inbox().c_str(), nullptr);
    // FALSE allows overwriting, but Windows still refuses to copy over a read-only file, so
    // receiving the same name twice works only if the first pass took the file away.
    ASSERT_TRUE(CopyFileA((std::string(KVO_OBEC_DATA) + "\\" + golden).c_str(), (inbox() + name).c_str(), FALSE));
    SetFileAttributesA((inbox() + name).c_str(), FILE_ATTRIBUTE_READONLY);
  }
  // Steps the processor as the sweep does, its records read at idle time,
  // until its pass is done.
  void runPass() {
    processor.beginPass();
    // The 50 steps bound a pass that never reports being done; the inner loop reads until
    // readObecRecord answers 0.
    for (int step = 0; step < 50 && !processor.isDone(); ++step) {
      processor.continueWork();
      while (processor.readObecRecord()) {
      }
    }
  }
  static bool exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

  ObecResponseProcessor processor;
  int reportRequests = 0;
  int reportsQueued = 1;
};

}  // namespace

TEST_F(ObecResponseTest, EveryAnswerOfTheGoldenFileMarksItsPatient) {
  struct Case {
    const char* number;
    const char* version;
    const char* status;
    const char* response;
    const char* expiry;
    bool answeredToday;
  };
  const Case cases[] = {
      {"1234567890", "AB", "R", "05", "", true},       {"2222222222", "", "", "52", "20011231", true},
      {"3333333333", "CD", "R", "05", "", true},       {"4444444444", "", "", "90", "", false},
      {"5555555555", "XX", "O", "", "", false},        {"6666666666", "", "R", "77", "", true},
      {"8888888888", "", "R", "xx", "", true},         {"9999999999", "", "", "55", "", true},
  };
  std::vector<std::string> keys;
  // All patients start pending, so an expected O with no response, as for 5555555555, means the
  // row was not touched, and an empty status means it was cleared.
  for (const Case& c : cases) keys.push_back(addPatient(c.number, c.version, "ON", "O"));
  receive("responses.dat", "R0000001.001");
  d.answer(Message::kAnswerNo);
  runPass();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.number);
    EXPECT_EQ(patientColumn(keys[i], pc::kStatus), c.status);
    EXPECT_EQ(patientColumn(keys[i], pc::kObecresp), c.response);
    EXPECT_EQ(patientDate(keys[i], pc::kExpiry), c.expiry);
    // 20240315 is today by the test clock. Response 90 is stored without a date, unlike the other
    // responses in the table.
    EXPECT_EQ(patientDate(keys[i], pc::kObecdate), c.answeredToday ? "20240315" : "");
  }
  // 05, " 5", 77, "5 " (a patient not held) is skipped, xx.
  EXPECT_EQ(processor.invalidCount, 4);
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.boxes[0].title, "OBEC Responses Processed");
  EXPECT_EQ(d.boxes[0].text, "4 Invalid Health #'s. Print them now?");
  EXPECT_EQ(Qel::onModal, 0) << "No lets the other processors go on";
  EXPECT_FALSE(exists(inbox() + "R0000001.001")) << "without a site number the file is deleted";
  EXPECT_TRUE(processor.isDone());
}

TEST_F(ObecResponseTest, AFileWithoutInvalidAnswersEndsWithoutAQuestion) {
  const std::string valid = addPatient("2222222222", "", "ON", "O");
  receive("two-and-a-piece.dat", "R0000002.001");
  *Qel::pSiteNo = String("3");
  runPass();
  // An accepted card loses its pending mark.
  EXPECT_EQ(patientColumn(valid, pc::kStatus), "");
  EXPECT_TRUE(d.boxes.empty());
  EXPECT_EQ(Qel::onModal, 0);
  EXPECT_TRUE(exists(inbox() + "ARC\\R0000002.001")) << "with a site number the file is kept in ARC";
  EXPECT_FALSE(exists(inbox() + "R0000002.001"));
}

TEST_F(ObecResponseTest, TheEndOfAFileWaitsWhileAnotherQuestionHoldsTheProgram) {
  addPatient("1234567890", "AB", "ON", "O");
  receive("responses.dat", "R0000003.001");
  // Set before the pass, as if another part of the program had a question open.
  Qel::onModal = 1;
  processor.beginPass();
  processor.continueWork();
  while (processor.readObecRecord()) {
  }
  // All records are read by now, but the file must stay open and in place until the question can
  // be asked.
  EXPECT_TRUE(processor.isReading());
  EXPECT_TRUE(exists(inbox() + "R0000003.001"));
  Qel::onModal = 0;
  d.answer(Message::kAnswerNo);
  // One more call is enough to finish the file once the flag is down.
  processor.readObecRecord();
  EXPECT_FALSE(processor.isReading());
  EXPECT_EQ(d.boxTitles(), Lines{"OBEC Responses Processed"});
}

TEST_F(ObecResponseTest, TheFlagStaysOnlyWhileAQueuedReportIsPending) {
  addPatient("1234567890", "AB", "ON", "O");
  // Zero queued reports must release the flag at once, while one keeps it up after the pass ends.
  for (int queued : {0, 1}) {
    reportsQueued = queued;
    receive("responses.dat", "R0000004.001");
    d.answer(Message::kAnswerYes);
    runPass();
    EXPECT_EQ(Qel::onModal, queued) << queued << " reports queued";
    // Cleared by hand, since no report is really printed here that would do it; otherwise the flag
    // would still be up after the loop.
    Qel::onModal = 0;
  }
  EXPECT_EQ(reportRequests, 2);
  // Only one patient is held, so each pass adds one: 1 + 1 = 2.
  EXPECT_EQ(processor.invalidCount, 2) << "counted over the processor's life";
}

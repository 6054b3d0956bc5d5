// The support mode's access code, its operation table and its wrapping.
#include <gtest/gtest.h>

#include <string>

#include "app/admin/SupportMode.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_admin/AdminBoxes.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::answerBox;
using kvo::test::DocumentHarness;
using kvo::test::readFile;

namespace {

// An operation number of three digits goes in front of these nine, so a full entry such as
// 161123456789 has twelve.
constexpr const char* kCode = "123456789";

std::string logText(DocumentHarness& d) { return readFile(d.dataDirectory() + "LOG\\LOG.TXT"); }

class SupportModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    state.dataDirectory = String(d.dataDirectory().c_str());
    // The callback reads dayCode when it is called, not now, so a test can change or empty the
    // day's code later without setting up the state again.
    state.dayAccessCode = [this] { return String(dayCode.c_str()); };
  }
  // These switches are static and outlive the fixture. Left at 1, editDoctor would fail the
  // refusal test, which expects 0 without setting it first.
  void TearDown() override {
    Qel::editDoctor = 0;
    Qel::forceRasAll = 0;
    Qel::enableDaemon = 0;
  }

  DocumentHarness d;
  SupportState state;
  std::string dayCode = kCode;
};

TEST(SupportAccessCode, TheOperationNumberComesBeforeTodaysCode) {
  // The entry must be exactly three digits followed by the whole code. Two digits, a space between
  // or one digit too many give 0. An empty code gives 0 even for a bare 161, where nothing would
  // be left to compare. 110 is returned as it stands, since this step does not check that the
  // operation exists.
  const struct {
    const char* typed;
    const char* code;
    int operation;
  } cases[] = {
      {"161123456789", kCode, 161},  {"111123456789", kCode, 111}, {"123456789", kCode, 0},
      {"16123456789", kCode, 0},     {"161123456788", kCode, 0},   {"161 123456789", kCode, 0},
      {"161", "", 0},                {"161123456789", "", 0},      {"1611234567890", kCode, 0},
      {"110123456789", kCode, 110},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(support::requestedOperation(String(c.typed), String(c.code)), c.operation) << c.typed;
  }
}

TEST(SupportAccessCode, EveryOperationNumberHasItsRoutineAndNoOtherNumberHasOne) {
  const int numbers[] = {111, 112, 113, 114, 121, 122, 123, 131, 132, 141, 151, 161, 171, 181, 191, 201,
                         211, 231, 241, 251, 261, 271, 281, 291, 301, 302, 311, 312, 401, 402, 501, 666};
  for (int n : numbers) EXPECT_NE(support::findOperation(n), nullptr) << n;
  // 110 and 115 lie on either side of the run 111 to 114, and 162 follows 161. 0 is what
  // requestedOperation returns for a refused entry, so it must never find a routine.
  for (int n : {0, 110, 115, 162, 999}) EXPECT_EQ(support::findOperation(n), nullptr) << n;
  EXPECT_EQ(support::findOperation(291)->wrapping, support::Wrapping::kNoEndMessage);
  EXPECT_EQ(support::findOperation(311)->wrapping, support::Wrapping::kBeginOnly);
  // Plain operations add no box of their own: the next test counts the prompt alone for 161.
  for (int n : {151, 161, 181, 401, 402, 666}) {
    EXPECT_EQ(support::findOperation(n)->wrapping, support::Wrapping::kPlain) << n;
  }
}

// The switch that unlocks the billing doctors' Ministry numbers is set by
// operation 161 with today's code, says nothing and is logged.
TEST_F(SupportModeTest, TodaysCodeAfter161LetsTheDoctorsMinistryNumbersBeEdited) {
  // Answers are queued first, because supportMode asks its question and runs the operation before
  // it returns.
  answerBox(d, std::string("161") + kCode);
  supportMode(state);
  EXPECT_EQ(Qel::editDoctor, 1);
  ASSERT_EQ(d.boxes.size(), 1u) << "only the prompt";
  EXPECT_EQ(d.boxes[0].title, "QIRA Support");
  const std::string log = logText(d);
  EXPECT_NE(log.find("Support operation 161"), std::string::npos) << log;
  EXPECT_NE(log.find("Ministry numbers may be edited"), std::string::npos);
  EXPECT_EQ(log.find(kCode), std::string::npos) << "the code itself is never logged";

  // Reset so that the 1 expected below can only come from operation 181.
  Qel::forceRasAll = 0;
  answerBox(d, std::string("181") + kCode);
  supportMode(state);
  EXPECT_EQ(Qel::forceRasAll, 1);
  answerBox(d, std::string("666") + kCode);
  supportMode(state);
  EXPECT_EQ(Qel::enableDaemon, 1);
}

TEST_F(SupportModeTest, AWrongCodeAnUnknownNumberOrNoCodeTodayAreRefusedAlike) {
  // In turn: a real operation with a wrong code, the right code behind a number that has no
  // routine, and the code without a number. The empty second answer closes the refusal box.
  for (const std::string& typed : {std::string("161") + "987654321", std::string("110") + kCode, std::string(kCode)}) {
    d.boxes.clear();
    answerBox(d, typed);
    answerBox(d, "");
    supportMode(state);
    ASSERT_EQ(d.boxes.size(), 2u) << typed;
    EXPECT_EQ(d.boxes[1].text, "ACCESS REFUSED: Invalid QIRA password") << typed;
  }
  // With no code for the day, a bare 161 would match if an empty code counted as valid.
  dayCode.clear();
  d.boxes.clear();
  answerBox(d, "161");
  answerBox(d, "");
  supportMode(state);
  ASSERT_EQ(d.boxes.size(), 2u);
  EXPECT_EQ(d.boxes[1].text, "ACCESS REFUSED: Invalid QIRA password");
  EXPECT_EQ(Qel::editDoctor, 0);
  EXPECT_NE(logText(d).find("Support access refused"), std::string::npos);

  d.boxes.clear();
  dayCode = kCode;
  // The entry is a valid one, so only the Cancel keeps the switch at 0.
  answerBox(d, std::string("161") + kCode, Message::kCommandCancel);
  supportMode(state);
  EXPECT_EQ(d.boxes.size(), 1u) << "a cancelled prompt says nothing";
  EXPECT_EQ(Qel::editDoctor, 0);
}

// A wrapped repair ends with the message of what it found; 402 runs the
// frame's re-signature.
TEST_F(SupportModeTest, ARepairEndsWithItsFindingAndReSignatureRunsFromHere) {
  d.addRow(tbl::kRefer, {{0, "2000000001"}, {1, "A"}});
  answerBox(d, std::string("114") + kCode);
  // The second answer is for the end message. Operation 402 below gets only one answer, as it is
  // plain and shows nothing after the prompt.
  answerBox(d, "");
  supportMode(state);
  ASSERT_EQ(d.boxes.size(), 2u);
  EXPECT_EQ(d.boxes[1].text, "QIRA Support complete");
  EXPECT_EQ(d.boxes[1].title, "QIRA Support");
  EXPECT_EQ(state.waitWindow, nullptr);

  int resigned = 0;
  state.resignAllMemos = [&resigned] { ++resigned; };
  answerBox(d, std::string("402") + kCode);
  supportMode(state);
  EXPECT_EQ(resigned, 1);
}

}  // namespace

/*
 * Takes the demo practice's first doctor through both kinds of ministry answer in its inbox. The
 * error report pass goes first and is stepped until it is done; the remittance run then works on
 * the same database with a doctor record filled by hand. What the two left in the claim and
 * service tables is read back and counted by status, and the error codes found there are looked up
 * among the stored descriptions.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/ministry/ClaimBatchEngine.h"
#include "app/ministry/EdtResponseProcessor.h"
#include "app/ministry/RemittanceRun.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

class QuietHost : public BatchEngineHost {
 public:
  void appendProgressLine(const String&) override {}
  int showMessage(const String&, const String&, int, int) override { return 1; }
  void callAttention() override {}
  void engineStopped() override {}
  void endOfRun() override {}
};

// The demo practice's first doctor finds an error report and a remittance
// for its batched claims in its inbox, and both go through.
TEST(DemoInbox, TheDemoPracticesInboxFilesAreProcessed) {
  DocumentHarness::Options options;
  options.demo = true;
  options.demoPatients = 80;
  DocumentHarness d(options);
  std::vector<Record> doctors = d.rows(tbl::kDoctor);
  ASSERT_FALSE(doctors.empty());
  Record& first = doctors.front();

  EdtResponseProcessor edt;
  edt.openErrorFile = [](const std::string&) {};
  edt.setUp();
  d.answer(Message::kAnswerOk);
  edt.beginPass();
  // The pass works in small steps; the limit of 10000 ends one that never finishes instead of
  // hanging the test.
  for (int tick = 0; tick < 10000 && !edt.isDone(); ++tick) edt.continueWork();
  EXPECT_EQ(edt.claimErrors, 1);

  QuietHost host;
  RemittanceRun run(host);
  Record doctor;
  // The run takes the doctor's fields by position, not by table column: 0 key, 1 surname, 2 first
  // name, 4 provider, 5 group number. Position 3 stays unset.
  doctor.setString(first.getString(col::doctor::kKey), 0);
  doctor.setString(first.getString(col::doctor::kSurname), 1);
  doctor.setString(first.getString(col::doctor::kFirstname), 2);
  doctor.setString(first.getString(col::doctor::kProvider), 4);
  doctor.setString(first.getString(col::doctor::kGroupno), 5);
  run.beginRun(String("3000000001"));
  int result = 0;
  for (int steps = 0; steps < 10000 && result == 0; ++steps) result = run.processRaFiles(doctor, 0, String());
  EXPECT_EQ(result, 1);
  EXPECT_EQ(run.raFileFound, 1);
  EXPECT_EQ(run.rejectedLines, 0);
  EXPECT_EQ(run.raForeignClaims, 0);
  EXPECT_EQ(run.failedWrites(), 0);
  int paid = 0, partly = 0, errors = 0;
  for (Record& claim : d.rows(tbl::kClaim)) {
    const std::string status = DocumentHarness::str(claim, col::claim::kStatus);
    const std::string file = DocumentHarness::str(claim, col::claim::kRafile);
    // A name such as PC123456.001 has twelve characters, and position 9 is where its extension
    // starts. Claims posted from a file with any other extension than 990 are left out of both
    // counts.
    if (file.size() == 12 && file.substr(9) == "990") {
      if (status == "A") ++paid;
      if (status == "R") ++partly;
    }
    if (status == "X" && claim.getLong(col::claim::kEdterror)) ++errors;
  }
  EXPECT_GT(paid, 0);
  EXPECT_EQ(partly, 1) << "one item is paid short with its reason code";
  EXPECT_EQ(errors, 1);

  // Every error code the demo's claims and its error report carry has its
  // description, so that a claim's rejection reasons read in words.
  std::vector<std::string> described;
  for (Record& row : d.rows(tbl::kErrcode)) {
    if (!DocumentHarness::str(row, col::errcode::kDesc).empty())
      described.push_back(DocumentHarness::str(row, col::errcode::kCode));
  }
  const auto isDescribed = [&](const std::string& code) {
    return code.empty() || std::find(described.begin(), described.end(), code) != described.end();
  };
  namespace c = col::claim;
  namespace s = col::service;
  const struct {
    int table;
    std::vector<int> columns;
  } coded[] = {{tbl::kClaim, {c::kErrcode1, c::kErrcode2, c::kErrcode3, c::kErrcode4, c::kErrcode5}},
               {tbl::kService, {s::kEdterr1, s::kEdterr2, s::kEdterr3, s::kEdterr4, s::kEdterr5}}};
  int codes = 0;
  for (const auto& t : coded) {
    for (Record& row : d.rows(t.table)) {
      for (int column : t.columns) {
        const std::string code = DocumentHarness::str(row, column);
        // Counts the codes that are not empty. An empty code passes isDescribed, so without this
        // count the check would also pass on tables that carry no code.
        codes += !code.empty();
        EXPECT_TRUE(isDescribed(code)) << code;
      }
    }
  }
  EXPECT_GT(codes, 0);
}

}  // namespace

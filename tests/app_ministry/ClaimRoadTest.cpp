// A practice's claims on their road: batched into a claim file, answered by
// an error report for one of them and a remittance for the others made from
// the file itself, both read from the doctor's inbox.
#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "app/ministry/EdtResponseProcessor.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_ministry/BatchFixture.h"

namespace {

// One test makes three passes over a single fixture, each feeding the next. A batch run writes the
// claim file, the helpers turn it into replies and drop them in the inbox, EdtResponseProcessor
// takes in the error report, and a second batch run with isProcessRa set posts the remittance. The
// replies can only be built after the first run, because the remittance copies claim numbers,
// codes and amounts out of the file that run wrote. C2 is the claim that gets rejected; C1 and C3
// are paid.
const std::string kOutbox = "RAS\\DRS\\1234\\OUT\\MOH";
const std::string kInbox = "RAS\\DRS\\1234\\IN\\MOH\\";

// Columns count from 1, so columns(record, 24, 8) takes offsets 23 to 30.
std::string columns(std::string s, std::size_t first, std::size_t width) { return s.substr(first - 1, width); }

// The remittance the Ministry would send for a claim file: every claim
// header and item of it, each item paid as submitted, except the claims
// in `left` that it does not name.
std::string remittanceOf(const std::string& claimFile, const std::string& left) {
  // Lays each text over a blank record of 79 columns. A text has to end by column 79, or replace
  // would lengthen the record and break the fixed layout.
  auto line = [](const std::string& kind, std::vector<std::pair<std::size_t, std::string>> texts) {
    std::string s(79, ' ');
    s.replace(0, 3, "HR" + kind);
    for (const auto& [column, text] : texts) s.replace(column - 1, text.size(), text);
    return s + "\r\n";
  };
  std::string out = line("1", {{4, "V03"}, {22, "20240331"}, {60, "0000000000"}, {70, "CHQ00001"}});
  // Carries the choice made at an HEH header down to the HET items after it, which are tied to
  // their claim only by position.
  bool isNamed = false;
  // A record takes 81 bytes, 79 columns plus CR LF, so the step is 81 while only 79 need to be
  // left. A shorter tail is ignored.
  for (std::size_t at = 0; at + 79 <= claimFile.size(); at += 81) {
    const std::string record = claimFile.substr(at, 79);
    if (record.rfind("HEH", 0) == 0) {
      const std::string claimNo = columns(record, 24, 8);
      isNamed = claimNo != left;
      if (isNamed) out += line("4", {{4, "MOH" + claimNo}, {16, "012345"}, {24, claimNo}, {51, "ON"}});
    } else if (record.rfind("HET", 0) == 0 && isNamed) {
      const std::string fee = columns(record, 4, 4), suffix = columns(record, 8, 1);
      const std::string cents = columns(record, 11, 6), date = columns(record, 19, 8);
      // The submitted amount goes in twice, as read in columns 32 to 37 and with a leading zero in
      // columns 38 to 44: 003370 would give 003370 and 0003370.
      out += line("5", {{16, date}, {24, "01"}, {26, fee}, {30, suffix}, {32, cents}, {38, "0" + cents}});
    }
  }
  return out;
}

std::string errorReportFor(const std::string& claimNo) {
  auto record = [](std::vector<std::pair<std::size_t, std::string>> texts) {
    std::string s(79, ' ');
    for (const auto& [column, text] : texts) s.replace(column - 1, text.size(), text);
    return s + "\r\n";
  };
  // The HXH record names the claim and carries EH1, the code the test later looks for on C2; the
  // item's own code, AC4, sits on the HXT record.
  return record({{1, "HX1"}, {39, "20240318"}}) +
         record({{1, "HXH"}, {4, "1234567897"}, {24, claimNo}, {65, "EH1"}}) +
         record({{1, "HXT"}, {4, "A007"}, {8, "A"}, {19, "20240310"}, {63, "30"}, {65, "AC4"}});
}

void put(BatchFixture& f, const std::string& name, const std::string& bytes) {
  std::string folder = f.data;
  // CreateDirectoryA makes one level at a time and needs the parent, so the path is grown part by
  // part. A folder that already exists just makes the call fail, which is harmless here.
  for (const char* part : {"RAS\\", "DRS\\", "1234\\", "IN\\", "MOH\\"}) {
    folder += part;
    CreateDirectoryA(folder.c_str(), nullptr);
  }
  const std::string path = f.data + kInbox + name;
  // The temporary stream closes at the end of this statement, so the bytes are written before the
  // file turns read-only. Binary mode keeps CR LF as given.
  std::ofstream(path, std::ios::binary) << bytes;
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
}

TEST(ClaimRoad, BatchedClaimsComeBackRejectedOrPaid) {
  BatchFixture f;
  f.addDoctor("D1", "1234", "012345", false);
  f.addPatient("P1", "1234567897", "ON", "F");
  f.addSimpleClaim("C1", "00001234");
  f.addSimpleClaim("C2", "00001235");
  f.addSimpleClaim("C3", "00001236");
  f.addItem({"C3", "E078", "15.25", "1", "401.00"});
  f.start({"D1"}, f.completedOptions(), f.settings());
  ASSERT_TRUE(f.runToEnd());
  const std::vector<std::string> sent = f.filesIn(kOutbox);
  ASSERT_EQ(sent.size(), 1u);
  const std::string claimFile = f.read(kOutbox + "\\" + sent[0]);
  for (const char* key : {"C1", "C2", "C3"}) EXPECT_EQ(f.claimColumn(key, col::claim::kStatus), "T") << key;

  put(f, "EA1234.001", errorReportFor("00001235"));
  put(f, "PC1234.001", remittanceOf(claimFile, "00001235"));

  EdtResponseProcessor edt;
  edt.dataDirectory = f.data;
  edt.openErrorFile = [](const std::string&) {};
  edt.setUp();
  // Set before the pass begins, so a modal window gets its OK posted instead of waiting for a
  // user.
  f.harness.answerModal([](Window* w) { PostMessageA(w->hWnd, WM_COMMAND, MAKEWPARAM(Message::kCommandOk, 0), 0); });
  edt.beginPass();
  // The cap on ticks keeps a pass that never finishes from hanging the test.
  for (int tick = 0; tick < 10000 && !edt.isDone(); ++tick) edt.continueWork();
  EXPECT_EQ(edt.claimErrors, 1);
  EXPECT_EQ(f.claimColumn("C2", col::claim::kStatus), "X");
  EXPECT_EQ(f.claimColumn("C2", col::claim::kErrcode1), "EH1");

  BatchOptions remittance;
  remittance.isProcessRa = 1;
  // Set only for this second run, so the single queued report checked below comes from the
  // remittance.
  f.host.questionAnswer = Message::kAnswerYes;
  f.start({"D1"}, remittance, f.settings());
  ASSERT_TRUE(f.runToEnd());
  EXPECT_EQ(f.host.messagesWith("Batch complete / Print Post R.A. Processing?"), 1);
  ASSERT_EQ(f.host.queued.size(), 1u) << "the first run's batch report was declined";
  EXPECT_EQ(f.host.queued[0].documentNumber, 31100);
  std::string lastRun;
  // There is no break, so the last row of kind B wins.
  for (auto& row : f.moneyRows())
    if (row[col::money::kKind] == "B") lastRun = row[col::money::kKey];
  ASSERT_EQ(f.host.queued[0].stamps.size(), 1u);
  EXPECT_EQ(f.host.queued[0].stamps[0], lastRun) << "the key of the run's last journal row";
  EXPECT_EQ(f.host.arms, 1);
  EXPECT_EQ(f.claimColumn("C1", col::claim::kStatus), "A");
  EXPECT_EQ(f.claimColumn("C1", col::claim::kPaid), "     33.70");
  EXPECT_EQ(f.claimColumn("C3", col::claim::kStatus), "A");
  // Both items of C3 are paid as submitted: 33.70 + 15.25 = 48.95. The text is compared with its
  // padding to ten characters.
  EXPECT_EQ(f.claimColumn("C3", col::claim::kPaid), "     48.95");
  EXPECT_EQ(f.claimColumn("C3", col::claim::kRafile), "PC1234.001");
  EXPECT_EQ(f.claimColumn("C2", col::claim::kStatus), "X") << "the remittance did not name it";
  int batchRows = 0, remittanceRows = 0;
  for (const auto& row : f.moneyRows()) {
    const std::string kind = row.at(col::money::kKind);
    if (kind == "A") ++batchRows;
    if (kind == "B") {
      ++remittanceRows;
      EXPECT_EQ(row.at(col::money::kFilename), "RC1234.001");
    }
  }
  EXPECT_EQ(batchRows, 1);
  EXPECT_EQ(remittanceRows, 1);
  EXPECT_TRUE(f.exists(kInbox + "ARC\\PC1234.001"));
  EXPECT_TRUE(f.exists(kInbox + "ARC\\EA1234.001"));
}

}  // namespace

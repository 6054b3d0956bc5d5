// One batch per reason a claim is held back, from the small fixtures of
// tests/data/heldback: each holds a claim the Ministry would reject and a
// sound one beside it at the rule's edge. The claim file must be the
// golden one kept beside the fixture (the sound claim alone), the reason
// must be in the window's log and in the batch report's scratch rows under
// the batch's stamp, and the held-back claim must stay Completed.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/data/VueRep.h"
#include "schema/Columns.h"
#include "tests/app_ministry/BatchFixture.h"

namespace {

// Each name here is the stem of two data files, a .txt fixture that is parsed into two claims and
// a .mri file with the expected bytes. The first test builds a fresh BatchFixture per name, runs
// one batch and compares files, log, claim columns and scratch rows. The second test keeps one
// BatchFixture through two runs to see what becomes of a row already written. Both read the
// scratch rows through heldBackRows and tie them to a batch by the kBatchref of a claim that was
// sent.
const char* const kReasons[] = {"check-digit",    "no-service-code",  "no-service-date", "after-batch",
                                "not-multiple",   "rmb-payee-s",      "fee-out-of-range", "fee-over-limit",
                                "units",          "rmb-sex",          "rmb-province",     "no-master-number"};

// Binary mode keeps line ends as stored, so the golden comparison is byte for byte. A file that
// can't be opened fails the expectation and yields an empty string; for a fixture, the empty
// reason then stops the test.
std::string readData(const std::string& name) {
  std::ifstream in(std::string(KVO_HELDBACK_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixture's words are split at blanks and so can't be empty; a lone "-" stands for an empty
// value.
std::string field(const std::string& text) { return text == "-" ? std::string() : text; }

// A fixture: "key: value" lines; "#" starts a comment line.
struct Fixture {
  // In the arrays below, index 0 is the claim that is sent and index 1 the one held back.
  std::string reason;
  std::string payee = "P";
  // Three words for addPatient, then an optional fourth, a number used as the claim's pay program
  // (0 when absent).
  std::vector<std::string> patient[2];
  // The claim's hospital number: a claim made in hospital; none when empty.
  std::string hospital[2];
  // One entry per item line, each of exactly six words.
  std::vector<std::vector<std::string>> items[2];
};

std::vector<std::string> words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

Fixture readFixture(const std::string& name) {
  Fixture f;
  std::istringstream in(readData(name + ".txt"));
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    // The first ": " splits the line, so a value may hold further colons. Lines should end in a
    // bare newline: a carriage return would stay in the reason and hospital texts.
    const std::size_t colon = line.find(": ");
    if (colon == std::string::npos) continue;
    const std::string key = line.substr(0, colon);
    const std::string value = line.substr(colon + 2);
    // Any key that doesn't start with "sent" counts as the held-back claim. For reason and payee
    // the index goes unused.
    const int which = key.rfind("sent", 0) == 0 ? 0 : 1;
    if (key == "reason") {
      f.reason = value;
    } else if (key == "payee") {
      f.payee = value;
    } else if (key.find("hospital") != std::string::npos) {
      f.hospital[which] = value;
    } else if (key.find("patient") != std::string::npos) {
      f.patient[which] = words(value);
    } else if (key.find("item") != std::string::npos) {
      f.items[which].push_back(words(value));
    }
  }
  return f;
}

// The report scratch rows: key, stamp and the reason's two halves.
std::vector<std::vector<std::string>> heldBackRows(const std::string& data) {
  namespace rc = col::rptdump;
  List links(1);
  const int columns[] = {rc::kKey, rc::kRunid, rc::kReason1, rc::kReason2};
  // Link i is bound to columns[i], so getString(i) below returns the fields in that same order:
  // key, stamp, first half, second half.
  for (int i = 0; i < 4; ++i) links.insert(new Link(i, i == 0 ? 0x88L : static_cast<long>(Link::linkCharacter), columns[i], 0, 0));
  List paths(1);
  paths.insert(new String((data + "RPTDUMP").c_str()));
  Vue view;
  view.setLinks(links);
  view.setDataBases(paths);
  view.body()->indexNumber = tag::rptdump::kKey;
  std::vector<std::vector<std::string>> rows;
  for (Record r = view.goBeg(); !r.isBlank();) {
    std::vector<std::string> row;
    for (int i = 0; i < 4; ++i) row.emplace_back(String(r.getString(i)).trim().pText());
    rows.push_back(row);
    // Set back to 1 on each round because goOffSet may change it; any other value afterwards means
    // the step was not made, and the walk ends.
    int one = 1;
    r = view.goOffSet(r, one, 0);
    if (one != 1) break;
  }
  return rows;
}

TEST(HeldBackGolden, EachReasonHasItsBatch) {
  for (const char* name : kReasons) {
    SCOPED_TRACE(name);
    const Fixture fixture = readFixture(name);
    ASSERT_FALSE(fixture.reason.empty());
    BatchFixture f;
    f.addDoctor("D1", "1234", "012345", false, fixture.payee);
    // Index 0 gives C1, the sound claim, and index 1 gives C2, the one to be held back, matching
    // the order in Fixture.
    const char* const keys[] = {"C1", "C2"};
    const char* const numbers[] = {"00001234", "00001235"};
    const char* const patients[] = {"P1", "P2"};
    for (int which = 0; which < 2; ++which) {
      const std::vector<std::string>& p = fixture.patient[which];
      ASSERT_GE(p.size(), 3u);
      f.addPatient(patients[which], p[0], p[1], p[2]);
      ClaimSpec claim;
      claim.key = keys[which];
      claim.claimNo = numbers[which];
      claim.patientKey = patients[which];
      claim.payProgram = p.size() > 3 ? std::stoi(p[3]) : 0;
      if (!fixture.hospital[which].empty()) {
        claim.hospitalKey = std::string("H") + keys[which];
        claim.isInHospital = true;
        f.addHospital(claim.hospitalKey, fixture.hospital[which]);
      }
      f.addClaim(claim);
      for (const std::vector<std::string>& i : fixture.items[which]) {
        ASSERT_EQ(i.size(), 6u);
        // The last two words are passed in swapped order, i[5] before i[4], so the fixture's word
        // order is not that of the item's members.
        f.addItem({keys[which], field(i[0]), i[1], i[2], field(i[3]), field(i[5]), field(i[4])});
      }
    }
    f.start({"D1"}, f.completedOptions(), f.settings());
    ASSERT_TRUE(f.runToEnd());

    const std::string golden = readData(std::string(name) + ".mri");
    // The batch leaves the same file in two places, and both copies must match the golden one.
    EXPECT_EQ(f.read("REP\\HC1234.001"), golden);
    EXPECT_EQ(f.read("RAS\\DRS\\1234\\OUT\\MOH\\HC1234.001"), golden);
    EXPECT_EQ(f.host.linesWith("HELD BACK: 00001235 : SMITH : ANNE : " + fixture.reason), 1);
    // Together with the line above, this shows that the sound claim was not held back too.
    EXPECT_EQ(f.host.linesWith("HELD BACK"), 1);
    EXPECT_EQ(f.host.messagesWith("1 claim(s) held back"), 1);
    EXPECT_EQ(f.claimColumn("C1", col::claim::kStatus), "T");
    EXPECT_EQ(f.claimColumn("C2", col::claim::kStatus), "C");
    EXPECT_EQ(f.claimColumn("C2", col::claim::kBatchref), "");
    // Taken from C1, since a held-back claim has no batch reference of its own.
    const std::string stamp = f.claimColumn("C1", col::claim::kBatchref);
    const auto rows = heldBackRows(f.data);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "C2");
    EXPECT_EQ(rows[0][1], stamp) << "listed in the report of the batch it was held back from";
    std::string reason = rows[0][2];
    // The reason is stored in two parts, the first 40 characters wide, and trimming drops blanks
    // at the break. A first part trimmed to 39 characters gets one space back before the second is
    // joined on.
    if (!rows[0][3].empty()) reason = reason + std::string(40 - reason.size(), ' ') + rows[0][3];
    EXPECT_EQ(reason, fixture.reason);
    ASSERT_EQ(f.engine->reportParamTexts.size(), 1u);
    // The report is given the stamp as its parameter, the same value the scratch row carries.
    EXPECT_EQ(std::string(f.engine->reportParamTexts[0].pText()), stamp);
  }
}

// A claim held back again in a later run of the day keeps one row, under
// the later batch's stamp.
TEST(HeldBackGolden, AClaimHeldBackAgainIsListedOnceUnderTheLaterBatch) {
  BatchFixture f;
  f.addDoctor("D1", "1234", "012345", false);
  f.addPatient("P1", "1234567897", "ON", "F");
  // This number differs from P1's only in its last digit. Under a mod 10 check the first nine
  // digits sum to 43, which calls for a final 7, not 0.
  f.addPatient("P2", "1234567890", "ON", "F");
  ClaimSpec held;
  held.key = "C2";
  held.claimNo = "00001235";
  held.patientKey = "P2";
  f.addClaim(held);
  f.addItem({"C2"});
  std::vector<std::string> stamps;
  // Each run gets a new sound claim, so there is something to send and a claim to read that run's
  // stamp from. C2 stays Completed and is met again in the second run.
  for (const char* key : {"C1", "C3"}) {
    f.addSimpleClaim(key, key == std::string("C1") ? "00001234" : "00001236");
    f.start({"D1"}, f.completedOptions(), f.settings());
    ASSERT_TRUE(f.runToEnd());
    stamps.push_back(f.claimColumn(key, col::claim::kBatchref));
  }
  // With equal stamps, the later check could not tell which run the row belongs to.
  ASSERT_NE(stamps[0], stamps[1]);
  const auto rows = heldBackRows(f.data);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], "C2");
  EXPECT_EQ(rows[0][1], stamps[1]);
  EXPECT_EQ(f.claimColumn("C2", col::claim::kStatus), "C");
}

}  // namespace

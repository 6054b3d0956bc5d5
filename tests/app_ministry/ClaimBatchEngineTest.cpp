// The batch engine over a data directory of its own: the files it writes and
// where, the journal rows, the claims' new status, and what it does when a
// claim, a name, a copy or a mark cannot be had.
#include <gtest/gtest.h>

#include <set>

#include "app/ministry/formats/ClaimBatch.h"
#include "framework/core/Date.h"
#include "framework/data/WriteBlock.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/app_ministry/BatchFixture.h"

using namespace kvo::ministry;

namespace {

// Relative to the data folder. The 1234 in it is the group number that practice gives D1, so a
// test with another group has to look elsewhere.
const std::string kOutbox = "RAS\\DRS\\1234\\OUT\\MOH";

std::string status(BatchFixture& f, const char* key) { return f.claimColumn(key, col::claim::kStatus); }
std::string stamp(BatchFixture& f, const char* key) { return f.claimColumn(key, col::claim::kBatchref); }

// The practice of the main test: one doctor of group 1234, a patient of
// Ontario and one of Quebec, a referring doctor and a hospital.
void practice(BatchFixture& f) {
  // D1 and P1 are the defaults of ClaimSpec, so claims that name no doctor or patient belong to
  // these two.
  f.addDoctor("D1", "1234", "012345", false);
  f.addPatient("P1", "1234567897", "ON", "F");
  // The escape ends before the v because v is no hex digit; a letter from a to f there would be
  // read as part of it. The byte checks that a name outside ASCII reaches the file unchanged.
  f.addPatient("P2", "2468013579", "QC", "f", "D'Arcy-L\xE9vesque");
  f.addReferrer("R1", "054321");
  f.addHospital("H1", "0937");
}

// Repeats what addPatient stores for P1. Change one and the other has to follow, or the byte
// comparisons fail.
ClaimFields ontarian(const char* claimNo) {
  ClaimFields c;
  c.surname = "SMITH";
  c.firstName = "ANNE";
  c.birthDate = "19600115";
  c.healthNo = "1234567897";
  c.cardProvince = "ON";
  c.versionCode = "ab";
  c.sex = "F";
  c.claimNo = claimNo;
  return c;
}

// The suffix A and the date match what addItem and ItemSpec write by default.
ItemFields item(const char* fee, const char* amount, const char* units, const char* diag) {
  return ItemFields{fee, "A", diag, units, "20240310", amount};
}

// ClaimBatch itself lays out the records, so a comparison with this checks which claims, fields
// and sequence number a file has, not the record layout. The calls must keep the order header,
// claims, trailer, because the trailer carries counts of what was added before it.
std::string expectedFile(const char* sequence, const std::vector<std::pair<ClaimFields, std::vector<ItemFields>>>& claims) {
  DoctorFields d{"012345", "1234", "00", "N", "P", "", ""};
  ClaimBatch batch;
  std::string bytes = batch.header(d, "20240315", sequence, "000000");
  for (const auto& c : claims) bytes += batch.addClaim(d, c.first, c.second);
  return bytes + batch.trailer() + kEndOfFile;
}

// One run over seven claims: C1 and C2 go into the completed file, O1 into the corrected one, and
// C3 to C6 are each left out for a different reason. Both files have to appear in REP and in the
// outbox with the same bytes.
TEST(ClaimBatchEngine, WritesCompletedAndCorrectedFilesJournalsThemAndMarksTheirClaims) {
  BatchFixture f;
  practice(f);
  ClaimSpec referred;
  referred.key = "C1";
  referred.claimNo = "00001234";
  referred.referKey = "R1";
  f.addClaim(referred);
  f.addItem({"C1", "A007", "33.70", "1", "250.00"});
  // The fee has to divide evenly by the units: 1526 cents over 2 services is 763 each, so this
  // item passes.
  f.addItem({"C1", "E078", "15.26", "2", "401.00"});
  // Exercises the optional claim fields together: another province, a hospital, an admission date
  // and manual review. Its note is what brings up the manual review message checked below.
  ClaimSpec reciprocal;
  reciprocal.key = "C2";
  reciprocal.claimNo = "00001235";
  reciprocal.patientKey = "P2";
  reciprocal.payProgram = 2;
  reciprocal.hospitalKey = "H1";
  reciprocal.isInHospital = true;
  reciprocal.admitDate = "20240308";
  reciprocal.isManualReview = true;
  reciprocal.note = "see the chart";
  f.addClaim(reciprocal);
  f.addItem({"C2", "C002", "46.50", "1", "486"});
  f.addSimpleClaim("C3", "00001236");
  // The first item of C3 is sound, but this one is out of range, and a single bad item holds back
  // the whole claim.
  f.addItem({"C3", "A008", "10000.00", "1", "250.00"});
  ClaimSpec emptyItems;
  emptyItems.key = "C4";
  emptyItems.claimNo = "00001237";
  f.addClaim(emptyItems);
  // The only item of C4 has neither a service code nor a diagnosis. The claim is not sent, yet it
  // is not reported as held back either: the count below stays at 1, for C3.
  f.addItem({"C4", "", "12.00", "1", ""});
  ClaimSpec tomorrow;
  tomorrow.key = "C5";
  tomorrow.claimNo = "00001238";
  // One day after the batch date of 20240315, so the claim stays out of this run.
  tomorrow.claimDate = "20240316";
  f.addClaim(tomorrow);
  f.addItem({"C5"});
  ClaimSpec privateClaim;
  privateClaim.key = "C6";
  privateClaim.claimNo = "00001239";
  privateClaim.payProgram = 3;
  privateClaim.payer = "9999999999";
  f.addClaim(privateClaim);
  f.addItem({"C6"});
  ClaimSpec corrected;
  corrected.key = "O1";
  corrected.claimNo = "00001240";
  // Status O puts the claim in the second file, apart from the claims with status C.
  corrected.status = 'O';
  corrected.payProgram = 1;
  f.addClaim(corrected);
  f.addItem({"O1", "A001", "21.45", "1", "847"});

  f.start({"D1"}, f.completedOptions(), f.settings());
  ASSERT_TRUE(f.runToEnd());

  // From here the expected fields are written out by hand, starting from P1's values and changing
  // what each claim sets differently.
  ClaimFields c1 = ontarian("00001234");
  c1.referringNo = "054321";
  ClaimFields c2 = ontarian("00001235");
  c2.payProgram = 2;
  c2.surname = "D'Arcy-L\xE9vesque";
  c2.healthNo = "2468013579";
  c2.cardProvince = "QC";
  c2.sex = "f";
  c2.hospitalNo = "0937";
  c2.isInHospital = true;
  c2.admitDate = "20240308";
  c2.isManualReview = true;
  ClaimFields o1 = ontarian("00001240");
  o1.payProgram = 1;
  const std::string completedFile =
      expectedFile("1001", {{c1, {item("A007", "33.70", "1", "250.00"), item("E078", "15.26", "2", "401.00")}},
                            {c2, {item("C002", "46.50", "1", "486")}}});
  // The sequence number and the file extension go together: 1001 with .001 and 1002 with .002.
  const std::string correctedFile = expectedFile("1002", {{o1, {item("A001", "21.45", "1", "847")}}});
  EXPECT_EQ(f.read("REP\\HC1234.001"), completedFile);
  EXPECT_EQ(f.read("REP\\HC1234.002"), correctedFile);
  EXPECT_EQ(f.read(kOutbox + "\\HC1234.001"), completedFile);
  EXPECT_EQ(f.read(kOutbox + "\\HC1234.002"), correctedFile);
  EXPECT_EQ(f.filesIn(kOutbox), (std::vector<std::string>{"HC1234.001", "HC1234.002"}));

  const auto rows = f.moneyRows();
  // A fatal check, because the lines below index both rows.
  ASSERT_EQ(rows.size(), 2u);
  namespace mc = col::money;
  EXPECT_EQ(rows[0][mc::kFilename], "HC1234.001");
  // Two claims and eight records: the batch header, six records for C1 and C2, and the trailer.
  // The corrected file has 1 + 2 + 1 = 4.
  EXPECT_EQ(rows[0][mc::kDescr], "Batch (2 : 8)");
  EXPECT_EQ(rows[0][mc::kDoctor], "D1");
  EXPECT_EQ(rows[0][mc::kKind], "A");
  EXPECT_EQ(rows[0][mc::kRowtype], "1");
  EXPECT_EQ(rows[0][mc::kCorrected], "0");
  EXPECT_EQ(rows[1][mc::kFilename], "HC1234.002");
  EXPECT_EQ(rows[1][mc::kDescr], "Batch (1 : 4)");
  EXPECT_EQ(rows[1][mc::kCorrected], "1");

  EXPECT_EQ(status(f, "C1"), "T");
  EXPECT_EQ(status(f, "C2"), "T");
  EXPECT_EQ(status(f, "O1"), "T");
  // The stamp is the link between a claim and its journal row, and the completed and corrected
  // kinds have different stamps.
  EXPECT_EQ(stamp(f, "C1"), rows[0][mc::kStamp]);
  EXPECT_EQ(stamp(f, "C2"), rows[0][mc::kStamp]);
  EXPECT_EQ(stamp(f, "O1"), rows[1][mc::kStamp]);
  EXPECT_NE(rows[0][mc::kStamp], rows[1][mc::kStamp]);
  // Whatever the reason for leaving them out, these claims keep status C and an empty stamp, so a
  // later run can still take them.
  for (const char* untouched : {"C3", "C4", "C5", "C6"}) {
    EXPECT_EQ(status(f, untouched), "C") << untouched;
    EXPECT_EQ(stamp(f, untouched), "") << untouched;
  }

  EXPECT_EQ(f.host.linesWith("HELD BACK: 00001236"), 1);
  EXPECT_EQ(f.host.linesWith("fee out of range"), 1);
  EXPECT_EQ(f.host.linesWith("BATCH: 00001234 : SMITH : ANNE"), 1);
  EXPECT_EQ(f.host.linesWith("Completed Claims: DR. HARTLEY, SUSAN"), 2);
  EXPECT_EQ(f.host.linesWith("PASS TWO: Updating claim records"), 2);
  EXPECT_EQ(f.host.messagesWith("1 claim(s) held back"), 1);
  EXPECT_EQ(f.host.messagesWith("NOTE: Manual review notes found."), 1);
  ASSERT_EQ(f.engine->reportParamTexts.size(), 2u);
  EXPECT_EQ(std::string(f.engine->reportParamTexts[1].pText()), rows[1][mc::kStamp]);
  EXPECT_EQ(f.engine->reportParamFlags, (std::vector<int>{0, 1}));
  EXPECT_EQ(f.host.ends, 1);
}

// Each claim the Ministry would reject is held back with its reason: the
// claim file carries only the sound claim, the reason is in the window's
// log and the held-back claim stays Completed, not batched.
TEST(ClaimBatchEngine, EachClaimTheMinistryWouldRejectIsHeldBackWithItsReason) {
  struct Case {
    const char* reason;
    const char* healthNo;
    // The values follow the order of ItemSpec: claim, fee code, fee, units, diagnosis, mark, date.
    // Those not given keep their defaults, so {"C2"} is a sound item.
    ItemSpec item;
  } cases[] = {
      {"health number fails its check digit", "1234567890", {"C2"}},
      {"item without a service code", "1234567897", {"C2", "", "33.70", "1", "250.00", "R"}},
      {"item without a service date", "1234567897", {"C2", "A007", "33.70", "1", "250.00", "", ""}},
      {"item dated after the batch", "1234567897", {"C2", "A007", "33.70", "1", "250.00", "", "20240316"}},
      {"fee not a whole multiple of the number of services", "1234567897", {"C2", "A007", "10.01", "2", "250.00"}},
  };
  for (const Case& k : cases) {
    // Each case gets a data directory of its own, so file numbers start again at .001 and no
    // held-back claim carries over.
    BatchFixture f;
    practice(f);
    f.addPatient("P3", k.healthNo, "ON", "F");
    // The sound claim beside the rejected one shows that a rejection does not stop the batch.
    f.addSimpleClaim("C1", "00001234");
    ClaimSpec rejected;
    rejected.key = "C2";
    rejected.claimNo = "00001235";
    rejected.patientKey = "P3";
    f.addClaim(rejected);
    f.addItem(k.item);
    f.start({"D1"}, f.completedOptions(), f.settings());
    ASSERT_TRUE(f.runToEnd()) << k.reason;
    const std::string sound = expectedFile("1001", {{ontarian("00001234"), {item("A007", "33.70", "1", "250.00")}}});
    EXPECT_EQ(f.read("REP\\HC1234.001"), sound) << k.reason;
    EXPECT_EQ(f.read(kOutbox + "\\HC1234.001"), sound) << k.reason;
    EXPECT_EQ(f.host.linesWith(std::string("HELD BACK: 00001235 : SMITH : ANNE : ") + k.reason), 1) << k.reason;
    EXPECT_EQ(f.host.messagesWith("1 claim(s) held back"), 1) << k.reason;
    EXPECT_EQ(status(f, "C1"), "T") << k.reason;
    EXPECT_EQ(status(f, "C2"), "C") << k.reason;
    EXPECT_EQ(stamp(f, "C2"), "") << k.reason;
  }
}

// A paid sales-tax line kept on a claim billed to the Ministry is no
// service of the claim file and holds nothing back.
TEST(ClaimBatchEngine, AKeptTaxLineStaysOutOfTheClaimFile) {
  BatchFixture f;
  practice(f);
  f.addSimpleClaim("C1", "00001234");
  // The code is not a service, the fee is zero and the diagnosis is empty. The expected file below
  // has the A007 item alone, as if this line were not there.
  ItemSpec pst{"C1", "PST", "0.00", "1", ""};
  pst.rMark = "R";
  f.addItem(pst);
  f.start({"D1"}, f.completedOptions(), f.settings());
  ASSERT_TRUE(f.runToEnd());
  EXPECT_EQ(f.read("REP\\HC1234.001"), expectedFile("1001", {{ontarian("00001234"), {item("A007", "33.70", "1", "250.00")}}}));
  EXPECT_EQ(status(f, "C1"), "T");
  EXPECT_EQ(f.host.linesWith("HELD BACK"), 0);
}

// Runs the same two claims twice, answering the question once with No and once with Yes. No must
// queue nothing and arm nothing; Yes must queue one request covering both stamps.
TEST(ClaimBatchEngine, TheEndOfARunOffersTheReportOfItsBatchStamps) {
  for (int answer : {Message::kAnswerNo, Message::kAnswerYes}) {
    SCOPED_TRACE(answer);
    BatchFixture f;
    practice(f);
    f.host.questionAnswer = answer;
    f.addSimpleClaim("C1", "00001234");
    ClaimSpec corrected;
    corrected.key = "O1";
    corrected.claimNo = "00001240";
    corrected.status = 'O';
    f.addClaim(corrected);
    f.addItem({"O1", "A001", "21.45", "1", "847"});
    f.start({"D1"}, f.completedOptions(), f.settings());
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.host.messagesWith("Batch complete / Print report of batch?"), 1);
    if (answer == Message::kAnswerNo) {
      EXPECT_TRUE(f.host.queued.empty());
      EXPECT_EQ(f.host.arms, 0);
      continue;
    }
    ASSERT_EQ(f.host.queued.size(), 1u);
    const RecordingHost::QueuedReports& q = f.host.queued[0];
    // newReportRequest returns the counter it has just raised, so this shows that the queued
    // request uses the latest number handed out.
    EXPECT_EQ(q.requestId, f.host.reportRequests);
    EXPECT_EQ(q.documentNumber, 31000);
    std::set<std::string> stamps;
    for (const auto& m : f.moneyRows()) stamps.insert(m[col::money::kStamp]);
    std::set<std::string> reported;
    // Queued stamps may carry trailing blanks, while moneyRows trims its cells. For a stamp of
    // blanks alone, find_last_not_of gives npos, npos + 1 wraps to 0 and the whole text is erased.
    for (std::string t : q.stamps) reported.insert(t.erase(t.find_last_not_of(' ') + 1));
    // Sets ignore order, so the flags on the next line check that the completed batch comes first.
    EXPECT_EQ(reported, stamps);
    EXPECT_EQ(q.isCorrected, (std::vector<int>{0, 1})) << "completed claims' stamp first, then the corrected";
    EXPECT_EQ(f.host.arms, 1);
  }
}

// Neither claim can be sent: the item of C1 has no service code, and the second item of C2 has
// zero units. The run must still end normally, with a message that nothing was batched.
TEST(ClaimBatchEngine, AKindWithNoClaimToSendLeavesNoFileAndNoJournalRow) {
  BatchFixture f;
  practice(f);
  ClaimSpec c;
  c.key = "C1";
  c.claimNo = "00001234";
  f.addClaim(c);
  f.addItem({"C1", "", "12.00", "1", ""});
  f.addSimpleClaim("C2", "00001235");
  // This item makes C2 a held-back claim, while C1 is passed over without a held-back line.
  f.addItem({"C2", "A007", "12.00", "0", ""});

  f.start({"D1"}, f.completedOptions(), f.settings());
  ASSERT_TRUE(f.runToEnd());
  EXPECT_TRUE(f.filesIn("REP").empty());
  EXPECT_TRUE(f.filesIn(kOutbox).empty());
  EXPECT_TRUE(f.moneyRows().empty());
  EXPECT_EQ(status(f, "C1"), "C");
  EXPECT_EQ(status(f, "C2"), "C");
  EXPECT_EQ(f.host.linesWith("HELD BACK: 00001235"), 1);
  EXPECT_EQ(f.host.messagesWith("Batch complete / No records batched"), 1);
  EXPECT_EQ(f.host.ends, 1);
}

TEST(ClaimBatchEngine, RebillTakesBatchedClaimsOfTheDatesAndADisketteDoctorWithoutADisketteIsAskedNoCounts) {
  BatchFixture f;
  f.addDoctor("D1", "1234", "012345", true);
  f.addPatient("P1", "1234567897", "ON", "F");
  // T1 and T2 lie on the first and last day of the range and T3 one day after it. T4 is the day
  // before 1 March, since 2024 is a leap year. Both ends of the range count as inside.
  for (auto [key, date] : {std::pair{"T1", "20240301"}, {"T2", "20240310"}, {"T3", "20240311"}, {"T4", "20240229"}}) {
    ClaimSpec c;
    c.key = key;
    c.claimNo = std::string("0000") + key;
    c.status = 'T';
    c.claimDate = date;
    f.addClaim(c);
    f.addItem({key});
  }
  BatchOptions options;
  options.isBillClaims = 1;
  options.isRebill = 1;
  options.rebillFrom = Date().setDayMonthYear(1, 3, 2024).dayNumber;
  options.rebillTo = Date().setDayMonthYear(10, 3, 2024).dayNumber;
  f.start({"D1"}, options, f.settings());
  ASSERT_TRUE(f.runToEnd());

  const std::string file = f.read(kOutbox + "\\HC1234.001");
  // Six records of 81 bytes and the end-of-file byte: the header, two records for each of the two
  // claims, and the trailer.
  EXPECT_EQ(file.size(), 6u * 81 + 1);
  EXPECT_EQ(file.substr(19, 6), "000000");
  // The six-character claim number is padded with two blanks to eight before the program code.
  EXPECT_NE(file.find("0000T1  HCP"), std::string::npos);
  EXPECT_NE(file.find("0000T2  HCP"), std::string::npos);
  const auto rows = f.moneyRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(stamp(f, "T1"), rows[0][col::money::kStamp]);
  EXPECT_EQ(stamp(f, "T2"), rows[0][col::money::kStamp]);
  EXPECT_EQ(stamp(f, "T3"), "");
  EXPECT_EQ(stamp(f, "T4"), "");
  EXPECT_EQ(f.host.messagesWith("Complete.  Write counts on diskette."), 0) << "no diskette was asked for";
}

// Five claims at two to a file give files of 2, 2 and 1 claims. The files of one kind share a
// stamp, though each has its own journal row.
TEST(ClaimBatchEngine, ABatchClosesAtItsClaimLimitAndTheRunGoesOnInTheNextFile) {
  BatchFixture f;
  practice(f);
  for (int i = 1; i <= 5; ++i) f.addSimpleClaim("C" + std::to_string(i), "0000100" + std::to_string(i));
  BatchSettings s = f.settings();
  s.maxBatchClaims = 2;
  f.start({"D1"}, f.completedOptions(), s);
  ASSERT_TRUE(f.runToEnd());
  EXPECT_EQ(f.filesIn(kOutbox), (std::vector<std::string>{"HC1234.001", "HC1234.002", "HC1234.003"}));
  // The trailer follows the header and two records for each of two claims, so it starts after five
  // records of 81 bytes. In the last file, with one claim, it starts after three.
  EXPECT_EQ(f.read(kOutbox + "\\HC1234.002").substr(5 * 81, 17), "HEE0002000000002 ");
  EXPECT_EQ(f.read(kOutbox + "\\HC1234.003").substr(3 * 81, 17), "HEE0001000000001 ");
  const auto rows = f.moneyRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[2][col::money::kDescr], "Batch (1 : 4)");
  EXPECT_EQ(rows[0][col::money::kStamp], rows[2][col::money::kStamp]);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(status(f, ("C" + std::to_string(i)).c_str()), "T");
}

// How many claims the engine handles in a step must not show in the files. The first run takes one
// claim a step with no time slice; the second allows 50 claims and a long slice.
TEST(ClaimBatchEngine, ManyClaimsPerStepWriteTheSameBytesAsOnePerStep) {
  std::string files[2][4];
  for (int run = 0; run < 2; ++run) {
    BatchFixture f;
    practice(f);
    // Two-digit numbers keep the keys in the same order as text and as numbers, and make every
    // claim number eight characters long.
    for (int i = 10; i < 40; ++i) f.addSimpleClaim("C" + std::to_string(i), "000010" + std::to_string(i));
    BatchSettings s = f.settings();
    s.maxBatchClaims = 7;
    s.sliceMs = run == 0 ? 0 : 100000;
    s.stepClaims = run == 0 ? 1 : 50;
    f.start({"D1"}, f.completedOptions(), s);
    ASSERT_TRUE(f.runToEnd());
    // Thirty claims at seven to a file give four full files and a fifth with two. The four full
    // ones are compared.
    ASSERT_EQ(f.filesIn("REP").size(), 5u);
    for (int i = 0; i < 4; ++i) files[run][i] = f.read("REP\\HC1234.00" + std::to_string(i + 1));
  }
  for (int i = 0; i < 4; ++i) EXPECT_EQ(files[0][i], files[1][i]) << i;
}

// A name has to be free in both folders: .001 is taken in REP and .002 in the outbox, so the batch
// moves on to .003 and leaves both older files as they were.
TEST(ClaimBatchEngine, AUsedFileNameIsNeverOverwritten) {
  BatchFixture f;
  practice(f);
  f.addSimpleClaim("C1", "00001234");
  // CreateDirectoryA makes just the last folder of a path, so the parents are made first, in this
  // order.
  CreateDirectoryA((f.data + "RAS\\DRS\\1234").c_str(), nullptr);
  CreateDirectoryA((f.data + "RAS\\DRS\\1234\\OUT").c_str(), nullptr);
  CreateDirectoryA((f.data + kOutbox).c_str(), nullptr);
  auto put = [&](const std::string& path, const char* text) {
    FILE* out = std::fopen((f.data + path).c_str(), "wb");
    std::fputs(text, out);
    std::fclose(out);
  };
  put("REP\\HC1234.001", "earlier batch");
  put(kOutbox + "\\HC1234.002", "waiting to be sent");
  f.start({"D1"}, f.completedOptions(), f.settings());
  ASSERT_TRUE(f.runToEnd());
  EXPECT_EQ(f.read("REP\\HC1234.001"), "earlier batch");
  EXPECT_EQ(f.read(kOutbox + "\\HC1234.002"), "waiting to be sent");
  // The sequence number inside the file follows the name that was found: 1003 for .003.
  EXPECT_EQ(f.read(kOutbox + "\\HC1234.003").substr(0, 19), "HEBV03N202403151003");
  EXPECT_EQ(status(f, "C1"), "T");
}

TEST(ClaimBatchEngine, NoFreeSequenceNumberRefusesTheDoctorsBatch) {
  BatchFixture f;
  practice(f);
  f.addSimpleClaim("C1", "00001234");
  // Takes the names .001 to .100 with empty files, which leaves the engine no number to use.
  for (int i = 1; i <= 100; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "REP\\HC1234.%03d", i);
    FILE* out = std::fopen((f.data + name).c_str(), "wb");
    std::fclose(out);
  }
  f.start({"D1"}, f.completedOptions(), f.settings());
  ASSERT_TRUE(f.runToEnd());
  EXPECT_EQ(f.host.messagesWith("Batch Refused / No claim file name is free this month"), 1);
  EXPECT_TRUE(f.filesIn(kOutbox).empty());
  EXPECT_TRUE(f.moneyRows().empty());
  EXPECT_EQ(status(f, "C1"), "C");
  // Still empty, so the refused batch did not write into a file that was already there.
  EXPECT_EQ(f.read("REP\\HC1234.001"), "");
}

// A group or provider number that would lead out of the exchange's folders
// never names a folder or a file.
TEST(ClaimBatchEngine, ADoctorWhoseNumbersCannotNameAFileIsRefused) {
  // On Windows a backslash or a slash separates folders and a colon has a meaning of its own in a
  // path, so none of these groups can be part of a plain file name.
  for (const char* group : {"..\\", "12:4", "a/b"}) {
    BatchFixture f;
    f.addDoctor("D1", group, "012345", false);
    f.addPatient("P1", "1234567897", "ON", "F");
    f.addSimpleClaim("C1", "00001234");
    f.start({"D1"}, f.completedOptions(), f.settings());
    ASSERT_TRUE(f.runToEnd());
    EXPECT_EQ(f.host.messagesWith("Batch Refused / The group or provider number cannot name a file"), 1) << group;
    EXPECT_TRUE(f.filesIn("REP").empty()) << group;
    EXPECT_TRUE(f.moneyRows().empty()) << group;
    EXPECT_EQ(status(f, "C1"), "C") << group;
  }
}

TEST(ClaimBatchEngine, PassTwoMarksExactlyTheClaimsPassOneWrote) {
  BatchFixture f;
  practice(f);
  f.addSimpleClaim("C1", "00001234");
  f.addSimpleClaim("C2", "00001235", 'I');
  // Completed at another workstation after the file was written.
  f.host.onLine = [&](const std::string& line) {
    if (line.find("PASS TWO") != std::string::npos) f.setClaimStatus("C2", "C");
  };
  f.start({"D1"}, f.completedOptions(), f.settings());
  ASSERT_TRUE(f.runToEnd());
  EXPECT_EQ(status(f, "C1"), "T");
  EXPECT_EQ(status(f, "C2"), "C");
  EXPECT_EQ(stamp(f, "C2"), "");
}

// The server kept no block of marks (a commit refused, a connection lost):
// the step marks the same claims again, and once no block of them is kept
// after the tries, the run stops naming the first.
namespace {
// Blocks still to be lost. It sits outside the test because the lambda that counts it down
// captures nothing.
int lostMarkBlocks = 0;
}  // namespace

TEST(ClaimBatchEngine, MarksTheServerDidNotKeepAreWrittenAgainAndStopTheRunWhenNeverKept) {
  // One lost block is made good by a repeat, while 100 outlast the tries and the run has to stop.
  for (const int losing : {1, 100}) {
    BatchFixture f;
    practice(f);
    f.addSimpleClaim("C1", "00001234");
    f.addSimpleClaim("C2", "00001235");
    lostMarkBlocks = losing;
    // The answer 0 means the block was not kept and 1 that it was. With 1 to lose, the first block
    // gets 0 and each later one gets 1, also once the counter is below zero.
    const WriteBlock::EndAnswer previous = WriteBlock::setEndAnswer([] { return lostMarkBlocks-- > 0 ? 0 : 1; });
    f.start({"D1"}, f.completedOptions(), f.settings());
    const bool isStopped = f.runToEnd();
    // Restored before the ASSERT, which would leave the test at once and let the later tests run
    // with blocks still being lost.
    WriteBlock::setEndAnswer(previous);
    ASSERT_TRUE(isStopped) << losing;
    const int stopped = f.host.messagesWith("Claim 00001234 is in claim file HC1234.001 but could not be marked batched.");
    EXPECT_EQ(stopped, losing == 1 ? 0 : 1) << losing;
    // endOfRun comes only for the run that finishes; the run that stops has already named its
    // claim in the message above.
    EXPECT_EQ(f.host.ends, losing == 1 ? 1 : 0) << losing;
    if (losing == 1) {
      EXPECT_EQ(status(f, "C2"), "T") << "the marks of the lost block are written again";
    }
  }
}

// The hook deletes C1 after it was written to the file but before it is marked. The run must name
// it and stop, and must not go on to mark C2.
TEST(ClaimBatchEngine, AClaimThatCannotBeMarkedStopsTheRunNamingIt) {
  BatchFixture f;
  practice(f);
  f.addSimpleClaim("C1", "00001234");
  f.addSimpleClaim("C2", "00001235");
  f.host.onLine = [&](const std::string& line) {
    if (line.find("PASS TWO") == std::string::npos) return;
    f.deleteClaim("C1");
    // Confirms that the hook acts before any marking of C2, so the same check after the run has
    // meaning.
    EXPECT_EQ(status(f, "C2"), "C");
  };
  f.start({"D1"}, f.completedOptions(), f.settings());
  ASSERT_TRUE(f.runToEnd());
  EXPECT_FALSE(f.engine->isRunning());
  EXPECT_EQ(f.host.messagesWith("Claim 00001234 is in claim file HC1234.001 but could not be marked batched."), 1);
  EXPECT_EQ(status(f, "C2"), "C");
  // The window stays open with its log.
  EXPECT_EQ(f.host.ends, 0);
  EXPECT_GE(f.host.stops, 1);
}

TEST(ClaimBatchEngine, AnOutboxCopyThatCannotBeOpenedNamesItsOwnStreamAndLeavesNothingToSend) {
  BatchFixture f;
  practice(f);
  f.addSimpleClaim("C1", "00001234");
  CreateDirectoryA((f.data + "RAS\\DRS\\1234").c_str(), nullptr);
  // A file named OUT stands where the folder should be, so OUT\MOH cannot be made and the copy
  // inside it cannot be opened.
  FILE* blocker = std::fopen((f.data + "RAS\\DRS\\1234\\OUT").c_str(), "wb");
  std::fclose(blocker);
  f.start({"D1"}, f.completedOptions(), f.settings());
  ASSERT_TRUE(f.runToEnd());
  ASSERT_EQ(f.host.messagesWith("Error / "), 1);
  EXPECT_EQ(f.host.messagesWith("OUT\\MOH\\~MRI001.TMP"), 1);
  // The error has to name the file that failed; the copy in REP was not the cause.
  EXPECT_EQ(f.host.messagesWith("REP\\HC1234.001"), 0);
  EXPECT_EQ(status(f, "C1"), "C");
  // The failure comes at opening, before a journal row exists, and the claim stays Completed for
  // another run.
  EXPECT_TRUE(f.moneyRows().empty());
  EXPECT_EQ(f.host.ends, 0);
}

// The copy is written under a temporary name and gets its real name at the end, so a half-written
// file is never found under a name ready to send. Here the real name is taken in the meantime, and
// the temporary copy has to go.
TEST(ClaimBatchEngine, TheOutboxCopyGetsItsNameOnlyWhenCompleteAndAFailedOneIsRemoved) {
  BatchFixture f;
  practice(f);
  f.addSimpleClaim("C1", "00001234");
  f.addSimpleClaim("C2", "00001235");
  BatchSettings s = f.settings();
  s.sliceMs = 0;
  // The progress line for C1 comes while the file is still being written, which is the moment to
  // look at the two names and to take the real one.
  f.host.onLine = [&](const std::string& line) {
    if (line.find("BATCH: 00001234") == std::string::npos) return;
    EXPECT_TRUE(f.exists(kOutbox + "\\~MRI001.TMP"));
    EXPECT_FALSE(f.exists(kOutbox + "\\HC1234.001"));
    // Something else takes the name while the file is written.
    FILE* other = std::fopen((f.data + kOutbox + "\\HC1234.001").c_str(), "wb");
    std::fputs("not ours", other);
    std::fclose(other);
  };
  f.start({"D1"}, f.completedOptions(), s);
  ASSERT_TRUE(f.runToEnd());
  // The other file keeps its content: the finished copy must not replace it.
  EXPECT_EQ(f.read(kOutbox + "\\HC1234.001"), "not ours");
  EXPECT_FALSE(f.exists(kOutbox + "\\~MRI001.TMP"));
  EXPECT_EQ(f.host.messagesWith("The claim file could not be written completely"), 1);
  EXPECT_EQ(f.host.linesWith("NOT SENT: incomplete claim file removed: HC1234.001"), 1);
  EXPECT_EQ(status(f, "C1"), "C");
  EXPECT_EQ(status(f, "C2"), "C");
  const auto rows = f.moneyRows();
  // Unlike a failure at opening, this one leaves its journal row behind. The row has no counts in
  // its text and the claims are not marked.
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][col::money::kDescr], "Batch ()");
}

}  // namespace

// The record builders' field edges (widths, blank filling, upper case, the
// folding of reciprocal-billing names), the checks that hold a claim back
// before anything out of range is written, and a batch's limits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/ministry/formats/ClaimBatch.h"

using namespace kvo::ministry;

namespace {

// Positions are 1-based, as in the Ministry's layout.
std::string field(const MriRecord& r, int position, int width) {
  // Copies the characters out, so the result doesn't depend on the record the view points into.
  return std::string(r.bytes().substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(width)));
}

TEST(ClaimRecords, EveryRecordIsSeventyNineCharactersAndCrLf) {
  DoctorFields d;
  ClaimFields c;
  c.payProgram = kRmb;
  c.sex = "M";
  c.cardProvince = "AB";
  // Nearly empty input on purpose: the length has to come from the builders, not from the data.
  const MriRecord records[] = {makeBatchHeader(d, "", "", ""), makeClaimHeader(d, c), makeRmbHeader(c),
                               makeItemRecord({}), makeTrailer(0, 0, 0)};
  // Same order as the records above; the loop pairs them by index.
  const char types[] = {'B', 'H', 'R', 'T', 'E'};
  for (int i = 0; i < 5; ++i) {
    const std::string_view bytes = records[i].bytes();
    ASSERT_EQ(bytes.size(), 81u);
    EXPECT_EQ(bytes.substr(0, 2), "HE");
    EXPECT_EQ(bytes[2], types[i]);
    EXPECT_EQ(bytes.substr(79), "\r\n");
  }
}

// One claim header covers both directions: too long values are cut from the right (a health number
// of 14 digits to 10, a claim number of 9 to 8, "ab1234" to "AB12") and short ones are filled with
// blanks on the right ("k" becomes "K ").
TEST(ClaimRecords, TextFieldsAreCutBlankFilledAndUpperCased) {
  DoctorFields d;
  d.payee = "pq";
  d.location = "ab1234";
  ClaimFields c;
  c.healthNo = "12345678901234";
  c.versionCode = "k";
  c.claimNo = "123456789";
  c.referringNo = "12";
  c.birthDate = "";
  const MriRecord h = makeClaimHeader(d, c);
  struct Case {
    int position;
    int width;
    const char* expected;
  } cases[] = {
      {4, 10, "1234567890"}, {14, 2, "K "},    {16, 8, "        "}, {24, 8, "12345678"}, {32, 3, "HCP"},
      {35, 1, "P"},          {36, 6, "12    "}, {42, 4, "    "},     {58, 1, " "},        {59, 4, "AB12"},
      {63, 17, "                 "},
  };
  for (const Case& k : cases) EXPECT_EQ(field(h, k.position, k.width), k.expected) << "position " << k.position;
}

// The fee is written as cents in six digits, so "12.3" becomes 001230 and "0.005" comes out as
// zero. In the diagnosis leading blanks go, a point turns into a blank and the rest is cut to
// four: "1.2.3" becomes "1 2 3" and then "1 2 ".
TEST(ClaimRecords, ItemNumbersAreZeroFilledAndDiagnosticPointsBlank) {
  struct Case {
    ItemFields item;
    const char* fee;
    const char* units;
    const char* diag;
  } cases[] = {
      {{"a007", "a", "250.00", "1", "20240101", "23.50"}, "002350", "01", "250 "},
      {{"A007", "A", "123.4", "99", "20240101", "9999.99"}, "999999", "99", "123 "},
      {{"A007", "A", "V70", " 12", "20240101", "12.3"}, "001230", "12", "V70 "},
      {{"A007", "A", "", "7", "20240101", "12"}, "001200", "07", "    "},
      {{"A007", "A", "1.2.3", "1", "20240101", "0.005"}, "000000", "01", "1 2 "},
      {{"A007", "A", " 250", "1", "20240101", "23.50"}, "002350", "01", "250 "},
      {{"A007", "A", "  V7", "1", "20240101", "23.50"}, "002350", "01", "V7  "},
  };
  for (const Case& k : cases) {
    const MriRecord r = makeItemRecord(k.item);
    EXPECT_EQ(field(r, 4, 5), "A007A");
    EXPECT_EQ(field(r, 9, 2), "  ");
    EXPECT_EQ(field(r, 11, 6), k.fee) << k.item.feeSubmitted;
    EXPECT_EQ(field(r, 17, 2), k.units) << k.item.units;
    EXPECT_EQ(field(r, 19, 8), "20240101");
    EXPECT_EQ(field(r, 27, 4), k.diag) << k.item.diagCode;
  }
}

// Nine characters of surname, five of first name, one for the sex and two for the province.
// O'Brien-Smith loses its punctuation and is cut to OBRIENSMI, "Jean Luc" becomes JEANL, "m"
// becomes 1 and "qc" becomes PQ.
TEST(ClaimRecords, ReciprocalHeaderFoldsNamesAndWritesTheMinistrysCodes) {
  // One accented byte can turn into two letters, as in STRASSE and OEDIL, so folding has to come
  // before the cut to width. The split literals in the table keep the "e" and the "d" after a hex
  // escape from being read as more hex digits.
  struct Case {
    const char* surname;
    const char* firstName;
    const char* sex;
    const char* province;
    const char* expected;  // positions 16-32
  } cases[] = {
      {"O'Brien-Smith", "Jean Luc", "m", "qc", "OBRIENSMIJEANL1PQ"},
      {"\xC9lo\xEFse C\xF4t\xE9", "\xC6sa", "F", "NB", "ELOISECOTAESA 2NB"},
      {"Stra\xDF" "e", "\x8C" "dile", "f ", " nu", "STRASSE  OEDIL2NU"},
      {"Lee", "Al", "M", "YT", "LEE      AL   1YT"},
  };
  for (const Case& k : cases) {
    ClaimFields c;
    c.payProgram = kRmb;
    c.healthNo = "123456789012345";
    c.surname = k.surname;
    c.firstName = k.firstName;
    c.sex = k.sex;
    c.cardProvince = k.province;
    const MriRecord r = makeRmbHeader(c);
    // The reciprocal header takes twelve characters of the number, against ten in an ordinary
    // claim header.
    EXPECT_EQ(field(r, 4, 12), "123456789012");
    EXPECT_EQ(field(r, 16, 17), k.expected) << k.surname;
  }
}

// For a reciprocal claim the number goes into the second header, so the ten places for it and the
// two for the version stay blank here even when both are filled in.
TEST(ClaimRecords, ReciprocalClaimHeaderCarriesNoHealthNumberNorVersion) {
  ClaimFields c;
  c.payProgram = kRmb;
  c.healthNo = "1234567890";
  c.versionCode = "AB";
  const MriRecord r = makeClaimHeader({}, c);
  EXPECT_EQ(field(r, 4, 12), std::string(12, ' '));
  EXPECT_EQ(field(r, 32, 3), "RMB");
}

// The batch's own number wins, cut or filled to six characters. Blanks alone count as no number;
// then a diskette gets zeros and any other batch the installation's number, or zeros if there is
// none.
TEST(ClaimRecords, OperatorNumber) {
  struct Case {
    const char* own;
    bool isDiskette;
    const char* installation;
    const char* expected;
  } cases[] = {
      {"", true, "654321", "000000"},     {"", false, "654321", "654321"}, {"   ", false, "", "000000"},
      {"12  ", false, "654321", "12    "}, {"1234567", true, "", "123456"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(batchOperatorNumber(k.own, k.isDiskette, k.installation), k.expected) << "'" << k.own << "'";
  }
}

TEST(ClaimRecords, HeaderAndTrailerFields) {
  DoctorFields d{"123456", "0000", "08", "n", "P", "", "1234"};
  const MriRecord b = makeBatchHeader(d, "20240315", "1001", "000000");
  // Reads as HEB, V03, the office code N, the date, the sequence 1001, operator 000000, group
  // 0000, provider 123456 and specialty 08: 37 characters, with the other 42 blank.
  EXPECT_EQ(field(b, 1, 37), "HEBV03N202403151001000000000012345608");
  EXPECT_EQ(field(b, 38, 42), std::string(42, ' '));
  // Claims and reciprocal claims take four digits each and items five, so 99999 is the largest
  // item count the trailer can hold.
  const MriRecord e = makeTrailer(500, 17, 99999);
  EXPECT_EQ(field(e, 1, 17), "HEE0500001799999 ");
}

// A claim the Ministry takes: a valid health number, items dated before
// the batch.
ClaimFields hcpClaim() {
  ClaimFields c;
  c.healthNo = "1234567897";
  return c;
}
// The last service date a batch of this day accepts: 20240315 passes and 20240316 is held back.
constexpr const char* kBatchDay = "20240315";

// Two different bounds on the fee. Up to 9999.99 it fits the six digits of cents but may exceed
// the limit, 5000.00 by default; from 10000.00 it can't be written at all. The very long numbers
// must be refused, not overflow into a small value, and "1-" must not be read as 1.
TEST(ClaimChecks, HoldBackWhatTheRecordsOrTheMinistryCannotTake) {
  struct Case {
    const char* fee;
    const char* units;
    ClaimProblem expected;
  } cases[] = {
      {"5000.00", "1", ClaimProblem::none},
      {"0.00", "99", ClaimProblem::none},
      {"5000.01", "1", ClaimProblem::feeOverLimit},
      {"9999.99", "1", ClaimProblem::feeOverLimit},
      {"10000.00", "1", ClaimProblem::feeOutOfRange},
      {"-1.00", "1", ClaimProblem::feeOutOfRange},
      {"1-", "1", ClaimProblem::feeOutOfRange},
      {"99999999999999999999999", "1", ClaimProblem::feeOutOfRange},
      {"12.00", "0", ClaimProblem::unitsOutOfRange},
      {"12.00", "", ClaimProblem::unitsOutOfRange},
      {"12.00", "100", ClaimProblem::unitsOutOfRange},
      {"12.00", "-1", ClaimProblem::unitsOutOfRange},
      {"12.00", "99999999999", ClaimProblem::unitsOutOfRange},
  };
  for (const Case& k : cases) {
    // The first item is always good, so a reported index of 1 shows that items are counted from 0
    // and that the check went past the first.
    const std::vector<ItemFields> items = {{"A007", "A", "", "1", "20240301", "1.00"},
                                           {"A008", "A", "", k.units, "20240301", k.fee}};
    const ClaimCheck check = checkClaim({}, hcpClaim(), items, ClaimLimits{}, kBatchDay);
    EXPECT_EQ(check.problem, k.expected) << k.fee << " x " << k.units;
    if (!check.isOk()) {
      EXPECT_EQ(check.item, 1);
    }
  }
  const std::vector<ItemFields> dear = {{"A007", "A", "", "1", "20240301", "9999.99"}};
  // The limit is given in cents: 999999 lets through the 9999.99 that the default limit refuses.
  EXPECT_TRUE(checkClaim({}, hcpClaim(), dear, ClaimLimits{999999}, kBatchDay).isOk());
}

// What the Ministry rejects is held back before it goes into a file.
TEST(ClaimChecks, HoldBackWhatTheMinistryWouldReject) {
  // Each row departs from an accepted claim in one respect. For the fee rule, 63.00 over 3 units
  // is 21.00 each and passes, while 64.00 over 3 leaves a fraction of a cent.
  struct Case {
    const char* what;
    const char* healthNo;
    int payProgram;
    const char* payee;
    ItemFields item;
    ClaimProblem expected;
  } cases[] = {
      {"taken", "1234567897", kHcp, "P", {"A007", "A", "", "3", "20240315", "63.00"}, ClaimProblem::none},
      {"check digit", "1234567890", kHcp, "P", {"A007", "A", "", "1", "20240301", "21.00"}, ClaimProblem::healthNumber},
      {"letters", "12345678AB", kHcp, "P", {"A007", "A", "", "1", "20240301", "21.00"}, ClaimProblem::healthNumber},
      {"no number", "", kHcp, "P", {"A007", "A", "", "1", "20240301", "21.00"}, ClaimProblem::healthNumber},
      {"WCB without", "", kWcb, "P", {"A007", "A", "", "1", "20240301", "21.00"}, ClaimProblem::none},
      {"RMB payee S", "MART12345678", kRmb, "S", {"A007", "A", "", "1", "20240301", "21.00"}, ClaimProblem::rmbPayee},
      {"RMB payee P", "MART12345678", kRmb, "P", {"A007", "A", "", "1", "20240301", "21.00"}, ClaimProblem::none},
      {"no code", "1234567897", kHcp, "P", {"", "", "", "1", "20240301", "0.00"}, ClaimProblem::noServiceCode},
      {"no date", "1234567897", kHcp, "P", {"A007", "A", "", "1", "        ", "21.00"}, ClaimProblem::noServiceDate},
      {"after", "1234567897", kHcp, "P", {"A007", "A", "", "1", "20240316", "21.00"}, ClaimProblem::serviceAfterBatch},
      {"not multiple", "1234567897", kHcp, "P", {"A007", "A", "", "3", "20240301", "64.00"},
       ClaimProblem::feeNotMultiple},
  };
  for (const Case& k : cases) {
    ClaimFields c = hcpClaim();
    c.healthNo = k.healthNo;
    c.payProgram = k.payProgram;
    // A valid sex and province for every row, so the reciprocal rows can fail on the payee alone.
    c.sex = "F";
    c.cardProvince = "AB";
    DoctorFields d;
    d.payee = k.payee;
    EXPECT_EQ(checkClaim(d, c, {k.item}, ClaimLimits{}, kBatchDay).problem, k.expected) << k.what;
  }
}

// Hospital (C), emergency department (H) and long-term care (W) fee codes
// need the facility's master number, which the claim header carries only
// for a claim made in hospital.
TEST(ClaimChecks, FacilityFeeCodesNeedTheMasterNumber) {
  // C003 with "0937" is still refused when the claim isn't in hospital, since the header would
  // leave that number out. Blanks count as no number, and a lower case code is recognised too.
  struct Case {
    const char* feeCode;
    bool isInHospital;
    const char* hospitalNo;
    ClaimProblem expected;
  } cases[] = {
      {"C003", true, "0937", ClaimProblem::none},        {"H102", true, "0937", ClaimProblem::none},
      {"W004", true, "0937", ClaimProblem::none},        {"C003", false, "0937", ClaimProblem::noMasterNumber},
      {"h102", false, "", ClaimProblem::noMasterNumber}, {"W004", true, "    ", ClaimProblem::noMasterNumber},
      {"A007", false, "", ClaimProblem::none},           {"E078", false, "", ClaimProblem::none},
  };
  for (const Case& k : cases) {
    ClaimFields c = hcpClaim();
    c.isInHospital = k.isInHospital;
    c.hospitalNo = k.hospitalNo;
    const std::vector<ItemFields> items = {{"A007", "A", "", "1", "20240301", "21.00"},
                                           {k.feeCode, "A", "", "1", "20240301", "21.00"}};
    const ClaimCheck check = checkClaim({}, c, items, ClaimLimits{}, kBatchDay);
    EXPECT_EQ(check.problem, k.expected) << k.feeCode << " " << k.isInHospital << " [" << k.hospitalNo << "]";
    if (!check.isOk()) {
      EXPECT_EQ(check.item, 1);
    }
  }
}

// Both PQ and QC are accepted for Quebec, but NL and not NF. ON is refused because reciprocal
// billing is for patients of other provinces.
TEST(ClaimChecks, ReciprocalSexAndProvince) {
  struct Case {
    const char* sex;
    const char* province;
    ClaimProblem expected;
  } cases[] = {
      {"M", "AB", ClaimProblem::none},          {"f", "pq", ClaimProblem::none},
      {"F", "QC", ClaimProblem::none},          {"m", "NL", ClaimProblem::none},
      {"X", "AB", ClaimProblem::rmbSex},        {"", "AB", ClaimProblem::rmbSex},
      {"MF", "AB", ClaimProblem::rmbSex},       {"M", "ON", ClaimProblem::rmbProvince},
      {"M", "", ClaimProblem::rmbProvince},     {"M", "NF", ClaimProblem::rmbProvince},
  };
  for (const Case& k : cases) {
    ClaimFields c;
    c.payProgram = kRmb;
    c.sex = k.sex;
    c.cardProvince = k.province;
    EXPECT_EQ(checkClaim({}, c, {}, ClaimLimits{}, kBatchDay).problem, k.expected) << k.sex << "/" << k.province;
    // The same sex and province under the health plan must pass, which shows that these two checks
    // belong to reciprocal claims.
    c.payProgram = kHcp;
    c.healthNo = "1234567897";
    EXPECT_TRUE(checkClaim({}, c, {}, ClaimLimits{}, kBatchDay).isOk());
  }
}

TEST(ClaimBatchLimits, ABatchClosesAtItsClaimLimitAndItsCountsNeverOverflow) {
  ClaimBatch batch(2);
  const std::vector<ItemFields> items(3, ItemFields{"A007", "A", "", "1", "", "1.00"});
  // canTake is asked with the item count of the next claim before it is added. After two claims
  // even a single item is refused, although there is plenty of room for items.
  EXPECT_TRUE(batch.canTake(3));
  // The claim has no health number and is added all the same: addClaim doesn't apply checkClaim's
  // rules, so a caller has to check first.
  EXPECT_FALSE(batch.addClaim({}, {}, items).empty());
  EXPECT_TRUE(batch.canTake(3));
  batch.addClaim({}, {}, items);
  EXPECT_FALSE(batch.canTake(1));
  // Batch header and trailer, two claim headers and two times three items: 10 records.
  EXPECT_EQ(batch.counts().records(), 2 + 2 + 6);

  // Here the item count is the limit. 50000 + 50000 would need six digits in the trailer's five,
  // while 50000 + 49999 fills them exactly with 99999.
  ClaimBatch large(kMaxTrailerClaims);
  std::vector<ItemFields> many(50000, items[0]);
  large.addClaim({}, {}, many);
  EXPECT_FALSE(large.canTake(50000));
  EXPECT_TRUE(large.canTake(49999));
  large.addClaim({}, {}, std::vector<ItemFields>(49999, items[0]));
  EXPECT_EQ(large.trailer().substr(0, 17), "HEE0002000099999 ");

  // A limit of 0 means the default, not a batch that takes nothing.
  EXPECT_EQ(ClaimBatch(0).maxClaims(), kDefaultBatchClaims);
  // A claim without items adds no records at all, so no header is written with nothing under it.
  EXPECT_EQ(ClaimBatch().addClaim({}, {}, {}), "");
}

}  // namespace

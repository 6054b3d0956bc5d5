// Whole claim files built from claims and items, compared byte for byte with
// the files kept in tests/data/claimfile: a health-plan claim with a
// referral, another province's patient in hospital with manual review, a
// corrected (workers' compensation) claim and a rebill of two claims.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/ministry/formats/ClaimBatch.h"
#include "tests/harness/ClaimFileRules.h"

using namespace kvo::ministry;

namespace {

// Read in binary so that CR LF and the end byte compare exactly. EXPECT is used because ASSERT
// can't return from a function with a result; a missing file gives an empty string, which then
// fails the comparison too.
std::string golden(const char* name) {
  std::ifstream in(std::string(KVO_CLAIM_DATA) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The lower case office code and payee go through the builders' upper-casing on their way into the
// file.
DoctorFields doctor() {
  DoctorFields d;
  d.provider = "012345";
  d.group = "1234";
  d.specialty = "00";
  d.officeCode = "g";
  d.payee = "p";
  d.location = "";
  return d;
}

struct GoldenClaim {
  ClaimFields claim;
  std::vector<ItemFields> items;
};

// Builds a file in the order the format needs. The trailer carries the batch's counts, so it must
// be asked for after the last addClaim. A diskette batch without an operator number of its own
// gets "000000", not the "123456" passed in.
std::string file(const char* sequence, const std::vector<GoldenClaim>& claims) {
  ClaimBatch batch;
  std::string bytes = batch.header(doctor(), "20240315", sequence, batchOperatorNumber("", true, "123456"));
  for (const GoldenClaim& c : claims) bytes += batch.addClaim(doctor(), c.claim, c.items);
  return bytes + batch.trailer() + kEndOfFile;
}

// Sets no pay program, so the claim stays a health-plan one until a test says otherwise.
ClaimFields patient(const char* healthNo, const char* version, const char* birth, const char* claimNo) {
  ClaimFields c;
  c.surname = "Tremblay";
  c.firstName = "Marie";
  c.healthNo = healthNo;
  c.versionCode = version;
  c.birthDate = birth;
  c.claimNo = claimNo;
  c.sex = "F";
  c.cardProvince = "ON";
  return c;
}

TEST(ClaimFileGolden, HealthPlanClaimWithReferral) {
  GoldenClaim c{patient("1234567897", "ab", "19600115", "00001234"), {}};
  c.claim.referringNo = "054321";
  // Not in hospital: the hospital's number stays out of the header.
  c.claim.hospitalNo = "0937";
  // Untidy input on purpose: a fee with leading blanks and a lower case code and suffix. The
  // second fee covers two units, 2 x 7.65 = 15.30.
  c.items = {{"A007", "A", "250.00", "1", "20240312", "    33.70"}, {"e078", "a", "401.00", "2", "20240312", "15.30"}};
  EXPECT_EQ(file("1001", {c}), golden("referral.mri"));
}

TEST(ClaimFileGolden, OtherProvincePatientInHospitalWithManualReview) {
  GoldenClaim c{patient("2468013579ab", "ZZ", "19750704", "00001235"), {}};
  c.claim.payProgram = kRmb;
  // Only letters survive, without accents and cut to nine: DARCYLEVE. Likewise "f" becomes 2 and
  // "qc" becomes PQ.
  c.claim.surname = "D'Arcy-L\xE9vesque";
  c.claim.firstName = "Zo\xEB Anne";
  c.claim.sex = "f";
  c.claim.cardProvince = "qc";
  c.claim.isInHospital = true;
  c.claim.hospitalNo = "0937";
  c.claim.admitDate = "20240310";
  c.claim.isManualReview = true;
  // "486" and "486." must both be written as "486 ", and "01" and "1" both as 01.
  c.items = {{"C002", "A", "486", "01", "20240311", "46.50"}, {"C003", "A", "486.", "1", "20240310", "79.15"}};
  EXPECT_EQ(file("1002", {c}), golden("rmb-hospital.mri"));
}

TEST(ClaimFileGolden, CorrectedClaim) {
  GoldenClaim c{patient("9876543217", "XY", "19881231", "00001188"), {}};
  c.claim.payProgram = kWcb;
  c.items = {{"A001", "A", "847", "1", "20240301", "21.45"}};
  EXPECT_EQ(file("1003", {c}), golden("corrected.mri"));
}

TEST(ClaimFileGolden, RebillOfTwoClaims) {
  GoldenClaim first{patient("1122334459", "", "20010203", "00001100"), {}};
  // A fee with one decimal, "61.8", stands for 61.80 and is written as 006180.
  first.items = {{"K013", "A", "300.00", "3", "20240205", "61.8"}};
  GoldenClaim second{patient("5566778899", "qq", "19450909", "00001101"), {}};
  second.items = {{"A007", "A", "", "1", "20240206", "33.70"}};
  EXPECT_EQ(file("1004", {first, second}), golden("rebill.mri"));
}

// Guards the kept files themselves: one replaced by a faulty file would still match an equally
// faulty builder.
TEST(ClaimFileGolden, EveryGoldenFilePassesTheMinistrysPublicRules) {
  for (const char* name : {"referral.mri", "rmb-hospital.mri", "corrected.mri", "rebill.mri"}) {
    EXPECT_EQ(kvo::test::claimFileBreaches(golden(name)), std::vector<std::string>{}) << name;
  }
}

// The checker itself refuses what the Ministry would.
TEST(ClaimFileGolden, TheRuleCheckNamesEachBreach) {
  // One breach in each record, counted from 1. The number 1234567890 should end in 7 to satisfy
  // its check digit; 15.25 doesn't divide into whole cents over 2 units; C003 has no master number
  // in the claim header before it.
  const std::string file =
      "HEH1234567890AB1960011500001234HCPP\r\n"
      "HETE078A  0015250220240312401\r\n"
      "HETC003A  0079150120240310486\r\n";
  EXPECT_EQ(kvo::test::claimFileBreaches(file),
            (std::vector<std::string>{"health number 1234567890 in record 1", "fee of E078 not a multiple in record 2",
                                      "C003 without a master number in record 3"}));
}

}  // namespace

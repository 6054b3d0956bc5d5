#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The records of the Ministry claim file: 79 characters and CR LF each, a
// batch header (HEB), per claim a claim header (HEH), for a patient of
// another province a reciprocal-billing header (HER) and one service item
// (HET) per item, and a batch trailer (HEE). Positions in the comments are
// 1-based, as the Ministry counts them.
namespace kvo::ministry {

constexpr int kRecordWidth = 79;
// A record with its CR LF, as written.
constexpr int kRecordLength = kRecordWidth + 2;
constexpr char kEndOfFile = 0x1A;

// Payment programs billed to the Ministry; above kRmb the claim is private
// or insured and never goes into a claim file.
constexpr int kHcp = 0;
constexpr int kWcb = 1;
constexpr int kRmb = 2;

// What the headers take of the billing doctor.
struct DoctorFields {
  std::string provider;
  std::string group;
  std::string specialty;
  std::string officeCode;
  std::string payee;
  std::string operatorNo;
  std::string location;
};

// What the claim and reciprocal headers take of a claim and its patient.
// Dates are "YYYYMMDD", or blank.
struct ClaimFields {
  std::string surname;
  std::string firstName;
  std::string birthDate;
  std::string healthNo;
  std::string cardProvince;
  std::string versionCode;
  std::string sex;
  std::string admitDate;
  std::string claimNo;
  std::string hospitalNo;
  std::string referringNo;
  int payProgram = kHcp;
  bool isInHospital = false;
  bool isManualReview = false;
};

// A service item as the item record takes it: the fee and the number of
// services as the texts the tables hold.
struct ItemFields {
  std::string feeCode;
  std::string suffix;
  std::string diagCode;
  std::string units;
  std::string serviceDate;
  std::string feeSubmitted;
};

// One record being built: blanks, "HE" and the type letter, CR LF.
class MriRecord {
 public:
  explicit MriRecord(char type);

  // Copies at most width characters of text, upper-cased, from position
  // on; a shorter text leaves the rest of the field blank.
  void copyField(int position, std::string_view text, int width);
  // A zero-filled number of exactly width digits; the caller has made sure
  // that the value fits.
  void putNumber(int position, long long value, int width);
  // The record with its CR LF.
  std::string_view bytes() const { return std::string_view(text, kRecordLength); }

 private:
  char text[kRecordLength];
};

// The operator number of the batch header: the doctor's own, else for a
// doctor who transmits the installation's default; a number still missing
// goes as zeros, as the Ministry reads the field as digits.
std::string batchOperatorNumber(const std::string& doctorOperatorNo, bool isDisketteBilling,
                                const std::string& defaultOperatorNo);

MriRecord makeBatchHeader(const DoctorFields& doctor, std::string_view today, std::string_view sequence,
                          std::string_view operatorNo);
MriRecord makeClaimHeader(const DoctorFields& doctor, const ClaimFields& claim);
// Only for a claim that checkClaim passed: the sex and the province are
// written as the Ministry's codes.
MriRecord makeRmbHeader(const ClaimFields& claim);
MriRecord makeItemRecord(const ItemFields& item);
MriRecord makeTrailer(int claims, int rmbHeaders, int items);

// A money text as whole cents, read the way the tables' amounts are read:
// every digit counts, at most two after the point, a '-' anywhere makes it
// negative. False when the value does not fit 64 bits.
bool parseCents(std::string_view text, long long& cents);
// A number of services as a whole number (leading blanks and a sign
// allowed, anything after the digits ignored; 0 when there is none).
long long parseUnits(std::string_view text);

// The reciprocal-billing forms of the patient's data: names folded to
// plain upper-case letters (accents dropped, everything else removed),
// the sex as "1" or "2" (empty when it is neither M nor F), the province
// as the Ministry's code (empty when it is not one that bills here).
std::string foldRmbName(std::string_view name);
std::string rmbSexCode(std::string_view sex);
std::string rmbProvinceCode(std::string_view province);

// The limits a claim is held to before it may go into a file.
struct ClaimLimits {
  // The largest fee submitted per item the Ministry accepts, in cents.
  long long maxItemFee = 500000;
};

enum class ClaimProblem {
  none,
  feeOutOfRange,
  feeOverLimit,
  unitsOutOfRange,
  rmbSex,
  rmbProvince,
  healthNumber,      // an Ontario health number that fails its check digit
  rmbPayee,          // a reciprocal claim to be paid to the patient ("S")
  noServiceCode,     // an item without a fee code
  noServiceDate,
  serviceAfterBatch, // an item dated after the batch is made
  feeNotMultiple,    // a fee that does not divide by the number of services
  noMasterNumber,    // a hospital, emergency or long-term care fee code (C, H, W) without the facility's number
};

struct ClaimCheck {
  ClaimProblem problem = ClaimProblem::none;
  // The item concerned, -1 for the claim itself.
  int item = -1;
  bool isOk() const { return problem == ClaimProblem::none; }
};

// Whether every field of the claim and of its items fits its record and
// the Ministry's rules for a batch made on batchDate ("YYYYMMDD"); the
// first problem found, the claim's own before its items'.
ClaimCheck checkClaim(const DoctorFields& doctor, const ClaimFields& claim, const std::vector<ItemFields>& items,
                      const ClaimLimits& limits, std::string_view batchDate);

}  // namespace kvo::ministry

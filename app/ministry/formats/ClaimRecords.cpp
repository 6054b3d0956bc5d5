/*
 * Turns the texts of a doctor, a claim and its items into fixed-width claim file records, and
 * checks beforehand that they fit. The make functions start from a blank MriRecord and fill fields
 * at fixed columns; they report no value that is missing or too large, so checkClaim has to pass
 * first. Checking and writing share the same parsers and code lookups, which keeps the two in
 * agreement. No state is kept between calls.
 */
#include "app/ministry/formats/ClaimRecords.h"

#include "app/patients/rules/PatientRules.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace kvo::ministry {

namespace {

// Changes only a to z, whatever the locale, so accented bytes pass through copyField unaltered;
// foldRmbName deals with them separately.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string();
  const std::size_t last = text.find_last_not_of(' ');
  return std::string(text.substr(first, last - first + 1));
}

// The plain letters of the code page's accented letters 0xC0-0xFF; an empty
// entry drops the character.
const char* const kLatinFolds[64] = {
    "A", "A", "A", "A", "A",  "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O",  "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "SS",
    "A", "A", "A", "A", "A",  "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
    "D", "N", "O", "O", "O",  "O", "O",  "",  "O", "U", "U", "U", "U", "Y", "TH", "Y",
};

const char* foldLetter(unsigned char c) {
  switch (c) {
    case 0x8A:
    case 0x9A:
      return "S";
    case 0x8C:
    case 0x9C:
      return "OE";
    case 0x8E:
    case 0x9E:
      return "Z";
    case 0x9F:
      return "Y";
    default:
      break;
  }
  // The index runs from 0 to 63, as c is at most 0xFF, and so matches the table's 64 entries.
  // Bytes from 0x80 to 0xBF without a case above are dropped.
  if (c >= 0xC0) return kLatinFolds[c - 0xC0];
  return "";
}

}  // namespace

MriRecord::MriRecord(char type) {
  std::memset(text, ' ', kRecordWidth);
  text[0] = 'H';
  text[1] = 'E';
  text[2] = type;
  text[kRecordWidth] = '\r';
  text[kRecordWidth + 1] = '\n';
}

// Stops at a null character as well as at the width. The position is not checked against the
// record, so position + width - 1 must not pass column 79, or the CR LF would be overwritten.
void MriRecord::copyField(int position, std::string_view value, int width) {
  char* p = text + position - 1;
  for (int i = 0; i < width && i < static_cast<int>(value.size()) && value[i] != '\0'; ++i) p[i] = upper(value[i]);
}

// Fills from the right: 3370 in width 6 becomes "003370". Digits beyond the width are silently
// lost, and a negative value would give characters that are not digits.
void MriRecord::putNumber(int position, long long value, int width) {
  char* p = text + position - 1;
  for (int i = width - 1; i >= 0; --i) {
    p[i] = static_cast<char>('0' + value % 10);
    value /= 10;
  }
}

std::string batchOperatorNumber(const std::string& doctorOperatorNo, bool isDisketteBilling,
                                const std::string& defaultOperatorNo) {
  std::string number = trimmed(doctorOperatorNo);
  // A diskette doctor without a number does not get the default but falls through to the zeros.
  if (number.empty() && !isDisketteBilling) number = trimmed(defaultOperatorNo);
  if (number.empty()) number = "000000";
  // Makes the number exactly six characters, cutting a longer one and padding a shorter one with
  // blanks.
  number.resize(6, ' ');
  return number;
}

MriRecord makeBatchHeader(const DoctorFields& doctor, std::string_view today, std::string_view sequence,
                          std::string_view operatorNo) {
  MriRecord r('B');
  r.copyField(4, "V03", 3);
  r.copyField(7, doctor.officeCode, 1);
  r.copyField(8, today, 8);
  r.copyField(16, sequence, 4);
  r.copyField(20, operatorNo, 6);
  r.copyField(26, doctor.group, 4);
  r.copyField(30, doctor.provider, 6);
  r.copyField(36, doctor.specialty, 2);
  return r;
}

MriRecord makeClaimHeader(const DoctorFields& doctor, const ClaimFields& claim) {
  static const char* const kPrograms[] = {"HCP", "WCB", "RMB"};
  MriRecord r('H');
  const bool isRmb = claim.payProgram == kRmb;
  // For a reciprocal claim these columns stay blank; its health number goes into the HER record,
  // where the field is 12 wide.
  if (!isRmb) {
    r.copyField(4, claim.healthNo, 10);
    r.copyField(14, claim.versionCode, 2);
  }
  r.copyField(16, claim.birthDate, 8);
  r.copyField(24, claim.claimNo, 8);
  // The range test also guards the index into kPrograms; any other program leaves the field blank.
  if (claim.payProgram >= kHcp && claim.payProgram <= kRmb) r.copyField(32, kPrograms[claim.payProgram], 3);
  r.copyField(35, doctor.payee, 1);
  r.copyField(36, claim.referringNo, 6);
  if (claim.isInHospital) r.copyField(42, claim.hospitalNo, 4);
  r.copyField(46, claim.admitDate, 8);
  if (claim.isManualReview) r.copyField(58, "Y", 1);
  r.copyField(59, doctor.location, 4);
  return r;
}

MriRecord makeRmbHeader(const ClaimFields& claim) {
  MriRecord r('R');
  r.copyField(4, claim.healthNo, 12);
  // Folding comes before the cut to the field width, so dropped characters take no room:
  // "Anne-Marie" as a first name becomes "ANNEMARIE" and is sent as "ANNEM".
  r.copyField(16, foldRmbName(claim.surname), 9);
  r.copyField(25, foldRmbName(claim.firstName), 5);
  r.copyField(30, rmbSexCode(claim.sex), 1);
  r.copyField(31, rmbProvinceCode(claim.cardProvince), 2);
  return r;
}

MriRecord makeItemRecord(const ItemFields& item) {
  MriRecord r('T');
  r.copyField(4, item.feeCode, 4);
  r.copyField(8, item.suffix, 1);
  long long cents = 0;
  // The result is not looked at: a text that does not fit leaves cents at 0. checkItem has refused
  // such a fee, and its bounds also ensure that the fee fits six digits and the units two.
  parseCents(item.feeSubmitted, cents);
  r.putNumber(11, cents, 6);
  r.putNumber(17, parseUnits(item.units), 2);
  r.copyField(19, item.serviceDate, 8);
  // A code stored with leading blanks is sent left-justified.
  std::string diag = item.diagCode.substr(std::min(item.diagCode.find_first_not_of(' '), item.diagCode.size()));
  // A point becomes a blank and is not removed, so what follows keeps its column: "250.1" turns
  // into "250 1", of which the field takes "250 ".
  for (char& c : diag) {
    if (c == '.') c = ' ';
  }
  r.copyField(27, diag, 4);
  return r;
}

// The widths match kMaxTrailerClaims and kMaxTrailerItems; reciprocal headers need no limit of
// their own, as a claim adds at most one.
MriRecord makeTrailer(int claims, int rmbHeaders, int items) {
  MriRecord r('E');
  r.putNumber(4, claims, 4);
  r.putNumber(8, rmbHeaders, 4);
  r.putNumber(12, items, 5);
  return r;
}

// Collects the digits in number while scale holds the factor still missing to make cents: "12.5"
// gives 125 with scale 10, so 1250, and "12.345" gives 1234 with scale 1. Other characters are
// skipped, so "1,234.50" reads as 123450 and a text without digits as 0. On false, cents is left
// unchanged.
bool parseCents(std::string_view text, long long& cents) {
  // Leaves room for one more step: a number up to this limit, times 10 plus 9, still fits.
  constexpr long long kLimit = std::numeric_limits<long long>::max() / 10 - 9;
  long long number = 0;
  long long scale = 100;
  bool isNegative = false;
  bool isPoint = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      if (isPoint && scale == 1) continue;
      if (number > kLimit) return false;
      number = number * 10 + (c - '0');
      if (isPoint) scale /= 10;
    } else if (c == '.') {
      isPoint = true;
    } else if (c == '-') {
      isNegative = true;
    }
  }
  if (number > std::numeric_limits<long long>::max() / scale) return false;
  cents = number * scale * (isNegative ? -1 : 1);
  return true;
}

long long parseUnits(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool isNegative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) isNegative = text[i++] == '-';
  long long number = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Far beyond any count of services; saturating keeps it out of range.
    if (number < 1000000) number = number * 10 + (text[i] - '0');
  }
  return isNegative ? -number : number;
}

std::string foldRmbName(std::string_view name) {
  std::string folded;
  for (const char c : name) {
    // Where char is signed, accented bytes are negative and would miss the 0x80 test without this
    // cast.
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 'a' && byte <= 'z') {
      folded += upper(c);
    } else if (byte >= 'A' && byte <= 'Z') {
      folded += c;
    } else if (byte >= 0x80) {
      folded += foldLetter(byte);
    }
  }
  return folded;
}

std::string rmbSexCode(std::string_view sex) {
  const std::string code = trimmed(sex);
  // Only a single letter counts; a word such as "Male" gives an empty code.
  if (code.size() != 1) return std::string();
  if (upper(code[0]) == 'M') return "1";
  if (upper(code[0]) == 'F') return "2";
  return std::string();
}

std::string rmbProvinceCode(std::string_view province) {
  static const char* const kProvinces[] = {"AB", "BC", "MB", "NL", "NB", "NT", "NS", "PE", "PQ", "SK", "NU", "YT"};
  std::string code = trimmed(province);
  for (char& c : code) c = upper(c);
  // Quebec is accepted under both codes but sent as "PQ". "ON" is not in the list, so a reciprocal
  // claim with an Ontario card fails with rmbProvince.
  if (code == "QC") return "PQ";
  for (const char* p : kProvinces) {
    if (code == p) return code;
  }
  return std::string();
}

namespace {

ClaimProblem checkClaimHeader(const DoctorFields& doctor, const ClaimFields& claim) {
  // Only HCP claims have the health number checked; numbers of other provinces do not follow the
  // Ontario check digit.
  if (claim.payProgram == kHcp && !patients::isValidHealthNumber(trimmed(claim.healthNo))) {
    return ClaimProblem::healthNumber;
  }
  if (claim.payProgram != kRmb) return ClaimProblem::none;
  if (rmbSexCode(claim.sex).empty()) return ClaimProblem::rmbSex;
  if (rmbProvinceCode(claim.cardProvince).empty()) return ClaimProblem::rmbProvince;
  const std::string payee = trimmed(doctor.payee);
  if (payee.size() == 1 && upper(payee[0]) == 'S') return ClaimProblem::rmbPayee;
  return ClaimProblem::none;
}

// The facility's master number goes in the claim header only for a claim
// made in hospital.
bool hasMasterNumber(const ClaimFields& claim) { return claim.isInHospital && !trimmed(claim.hospitalNo).empty(); }

bool needsMasterNumber(const std::string& feeCode) {
  const char first = feeCode.empty() ? ' ' : upper(feeCode[0]);
  return first == 'C' || first == 'H' || first == 'W';
}

ClaimProblem checkItem(const ClaimFields& claim, const ItemFields& item, const ClaimLimits& limits,
                       std::string_view batchDate) {
  if (trimmed(item.feeCode).empty()) return ClaimProblem::noServiceCode;
  if (needsMasterNumber(trimmed(item.feeCode)) && !hasMasterNumber(claim)) return ClaimProblem::noMasterNumber;
  const std::string date = trimmed(item.serviceDate);
  if (date.empty()) return ClaimProblem::noServiceDate;
  // Plain text comparison orders the dates correctly only because both are "YYYYMMDD"; batchDate
  // is used untrimmed.
  if (date > batchDate) return ClaimProblem::serviceAfterBatch;
  long long cents = 0;
  // The bound is what six digits can hold. With the default limit, 5000.01 (500001 cents) passes
  // here and fails the next test as feeOverLimit, while 10000.00 is already feeOutOfRange.
  if (!parseCents(item.feeSubmitted, cents) || cents < 0 || cents >= 1000000) return ClaimProblem::feeOutOfRange;
  if (cents > limits.maxItemFee) return ClaimProblem::feeOverLimit;
  const long long units = parseUnits(item.units);
  if (units < 1 || units > 99) return ClaimProblem::unitsOutOfRange;
  // Needs the units test above, which excludes a division by zero. 101.10 for 3 services passes
  // (10110 = 3 x 3370); 100.00 for 3 leaves a remainder of 1 and is refused.
  if (cents % units != 0) return ClaimProblem::feeNotMultiple;
  return ClaimProblem::none;
}

}  // namespace

// Stops at the first problem, so correcting one may reveal another. A claim without items passes
// if its header does; ClaimBatch::addClaim then returns no records for it.
ClaimCheck checkClaim(const DoctorFields& doctor, const ClaimFields& claim, const std::vector<ItemFields>& items,
                      const ClaimLimits& limits, std::string_view batchDate) {
  if (const ClaimProblem problem = checkClaimHeader(doctor, claim); problem != ClaimProblem::none) {
    return {problem, -1};
  }
  for (std::size_t i = 0; i < items.size(); ++i) {
    const ClaimProblem problem = checkItem(claim, items[i], limits, batchDate);
    if (problem != ClaimProblem::none) return {problem, static_cast<int>(i)};
  }
  return {};
}

}  // namespace kvo::ministry

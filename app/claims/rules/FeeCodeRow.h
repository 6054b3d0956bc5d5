#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A FEECODE row as the fee computation and the billing rules read it.
namespace kvo::claims {

struct FeeCodeRow {
  std::string code;  // FEECODE.CODE
  int feeType = 0;   // 0 GP visit, 1 specialist, 2 premium, 3 surgical, 4 technical/professional
  std::string baseAssist;  // base units of the "B" fee, as text; non-zero: unit-priced
  std::string baseAnesth;  // base units of the "C" fee, as text; non-zero: unit-priced
  bool needRefer = false;
  bool needHosp = false;
  bool needAdmit = false;
  bool needDiag = false;
  std::int64_t amountCode = 0;       // "Code": the "A" fee, the floor of a premium
  std::int64_t amountAssist = 0;     // "Assist/Tech. Rad.": the "B" fee without base units
  std::int64_t amountSpeciality = 0; // "Speciality": the "A" fee when "Code" is 0
  std::int64_t amountPrivate = 0;    // "Private": every item of a private claim
  std::int64_t amountAnesth = 0;     // "Anesth./Prof.": the "C" fee without base units
  std::int64_t premium = 0;          // hundredths of a percent; 0: not a premium code
  bool ruleCheck = false;
  int freqMax = 0;  // billings per freqDays
  int freqDays = 0;
  int claimMax = 0;  // units per claim
  int stayMax = 0;   // days after admission
  std::string substitute;  // the code that may be billed instead
  int minAgeYears = 0;
  int maxAgeYears = 0;
  int maxAgeDays = 0;
  int concurStay = 0;        // concurrent care: days of the stay
  int concurInitial = 0;     // billings allowed inside the stay
  int concurSubsequent = 0;  // billings allowed after it
  bool review = false;
  bool chiro = false;
  bool isPrivate = false;
  bool insured = false;
  bool other = false;
  std::string sex;  // "F", "M" or empty
  int dayMax = 0;   // billings per patient per day
  bool pstExempt = false;
  bool gstExempt = false;
};

// The texts of a FEECODE row by column number (schema/Columns.h), as the
// data layer gives them: character columns without trailing blanks, logical
// columns "T"/"F", numbers as digit texts.
using ColumnText = std::function<std::string(int column)>;
FeeCodeRow readFeeCodeRow(const ColumnText& columnText);
FeeCodeRow readFeeCodeRow(const std::vector<std::string>& columns);

// The claim document's fee-code record numbers its fields by column except
// for the fee amounts and the two fields around them: the record field that
// holds a FEECODE column.
int feeCodeRecordField(int column);

// The key under which FEECODE holds an item's fee code: its first four
// characters, padded with blanks; the case and a leading blank stay, so the
// seek alone decides whether a code is known.
std::string feeCodeKey(std::string_view feeCode);

// The row a key names, or none.
using FeeCodeLookup = std::function<std::optional<FeeCodeRow>(const std::string& key)>;

// The row an item's fee code names: none when the code is empty once its
// trailing blanks are gone, or when FEECODE does not hold it.
std::optional<FeeCodeRow> findFeeCode(std::string_view feeCode, const FeeCodeLookup& lookup);

}  // namespace kvo::claims

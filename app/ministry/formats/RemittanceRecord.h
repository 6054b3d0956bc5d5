#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The remittance advice file the Ministry returns for a doctor or group: one
// line per record, "HR" and a kind digit in front. The reader takes lines off
// the front of a read buffer and turns each into a record of numbered fields,
// the shape the processing run posts to claims and the remittance tables.
// Received files are untrusted: every column is read only from the line's own
// characters, and a value that does not fit is an error of its line.
namespace kvo::ministry {

enum class RaKind : int {
  None = 0,
  FileHeader = 1,
  ClaimHeader = 4,
  ClaimItem = 5,
  BalanceForward = 6,
  AccountingTransaction = 7,
  Message = 8,
};

// A field of a parsed record. Text fields keep the columns' characters as
// they stand (blanks too); dates are YYYYMMDD numbers, 0 for a blank or
// invalid date; amounts are whole cents, their columns kept as text too.
struct RaField {
  enum class Type { Empty, Text, Date, Amount };
  Type type = Type::Empty;
  std::string text;
  std::int64_t number = 0;
  // An amount whose columns hold characters other than digits, blanks and
  // its sign: only the digits were read.
  bool hasOtherCharacters = false;
  // The field's 1-based columns in the line's layout.
  std::size_t firstColumn = 0;
  std::size_t lastColumn = 0;
};

// Field numbers 1 to 8 as the processing run addresses them; field 1 is the
// kind, 0 when the line gave no record. A claim header's field 2 (its
// sequence number) is drawn from the counters by the caller, not read here.
struct RaRecord {
  static constexpr int kFields = 8;
  int kind = 0;
  std::array<RaField, kFields + 1> fields{};

  const RaField& field(int number) const { return fields[static_cast<std::size_t>(number)]; }
};

enum class RaLineResult {
  Parsed,    // a record of a non-zero kind
  Empty,     // an empty line or kind 0: no record and no message
  Rejected,  // "Error in input data" for this line
  TooShort,  // the line ends before a field the Ministry always fills
};

// The layout flag of the reader: every file header sets it from its release
// code, and it holds for the following records, also of later files.
struct RaLayout {
  bool isV03 = false;
};

// Parses one line (without its end, see ReceivedLines) into a fresh
// record. A line short only of trailing blanks is read as if padded.
RaLineResult parseRaLine(std::string_view line, RaLayout& layout, RaRecord& record);

// The amount value format: every digit of the text as one whole number of
// cents, a minus sign making it negative, other characters skipped. Answers
// false for a value beyond a signed 32-bit number or with two signs.
bool readRaAmount(std::string_view text, std::int64_t& cents);

// Whether an amount's columns hold anything but digits, blanks and a minus
// sign.
bool hasOtherThanDigits(std::string_view text);

// A YYYYMMDD or YYMMDD text (years 50-99 in the 1900s, 00-49 in the 2000s)
// as a YYYYMMDD number, 0 when it is not a valid date.
std::int64_t readRaDate(std::string_view text);

}  // namespace kvo::ministry

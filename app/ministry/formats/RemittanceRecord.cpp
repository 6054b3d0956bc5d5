/*
 * Parses remittance lines by table: a record kind has a list of fields with their columns in two
 * layouts. parseRaLine takes the kind from the third character, checks that the line reaches its
 * required fields, pads it and lets fillField convert each one. A file header sets the flag in the
 * caller's RaLayout and the lines after it are read by that flag, so lines have to be parsed in
 * file order with the same object.
 */
#include "app/ministry/formats/RemittanceRecord.h"

#include "app/documents/formats/DateText.h"

#include <limits>
#include <span>

namespace kvo::ministry {
namespace {

// A line cut short of its last columns by a transfer that drops trailing
// blanks is read as if the blanks were there.
constexpr std::size_t kPaddedRecord = 79;

// 1-based first column and width, as the Ministry's layouts give them.
struct Columns {
  std::size_t first;
  std::size_t width;
};

// One row of a kind's table. The number is used unchecked as the index into RaRecord::fields, so
// it must not exceed RaRecord::kFields.
struct FieldSpec {
  int number;
  RaField::Type type;
  Columns v03;
  Columns older;
  // A field the Ministry always fills: a line that ends before it is cut.
  bool isFilled;
};

using T = RaField::Type;

constexpr FieldSpec kFileHeader[] = {
    {2, T::Date, {22, 8}, {19, 6}, true},
    {3, T::Amount, {60, 10}, {55, 10}, true},
    {4, T::Text, {70, 8}, {65, 8}, false},
};
constexpr FieldSpec kClaimHeader[] = {
    {3, T::Text, {4, 11}, {4, 11}, true},   {4, T::Text, {16, 6}, {16, 6}, true},  {5, T::Text, {24, 8}, {24, 8}, true},
    {6, T::Text, {51, 2}, {51, 2}, true},   {7, T::Text, {53, 12}, {53, 12}, false}, {8, T::Text, {65, 2}, {65, 2}, false},
};
// The older date is two columns narrower, so the fields behind it start two columns earlier, up to
// the amount at column 32, where both layouts meet again.
constexpr FieldSpec kClaimItem[] = {
    {2, T::Date, {16, 8}, {16, 6}, true},   {3, T::Text, {24, 2}, {22, 2}, true},  {4, T::Text, {26, 4}, {24, 4}, true},
    {5, T::Text, {30, 1}, {28, 1}, true},   {6, T::Amount, {32, 6}, {32, 6}, true}, {7, T::Amount, {38, 7}, {38, 7}, true},
    {8, T::Text, {45, 2}, {45, 2}, false},
};
constexpr FieldSpec kBalanceForward[] = {
    {2, T::Amount, {4, 10}, {4, 10}, true},
    {3, T::Amount, {14, 10}, {14, 10}, true},
    {4, T::Amount, {24, 10}, {24, 10}, true},
    {5, T::Amount, {34, 10}, {34, 10}, true},
};
constexpr FieldSpec kAccountingTransaction[] = {
    {2, T::Text, {4, 2}, {4, 2}, true},     {3, T::Text, {6, 1}, {6, 1}, true},    {4, T::Date, {7, 8}, {7, 6}, true},
    {5, T::Amount, {15, 9}, {13, 9}, true}, {6, T::Text, {24, 58}, {22, 58}, false},
};
constexpr FieldSpec kMessage[] = {
    {2, T::Text, {4, 70}, {4, 70}, false},
};

template <std::size_t N>
constexpr std::span<const FieldSpec> specs(const FieldSpec (&table)[N]) {
  return {table, N};
}

std::span<const FieldSpec> fieldsOfKind(int kind) {
  switch (kind) {
    case 1: return specs(kFileHeader);
    case 4: return specs(kClaimHeader);
    case 5: return specs(kClaimItem);
    case 6: return specs(kBalanceForward);
    case 7: return specs(kAccountingTransaction);
    case 8: return specs(kMessage);
    default: return {};
  }
}

// The columns' characters, cut at the line's end; nothing when the field
// begins beyond it.
std::string_view slice(std::string_view line, Columns columns) {
  const std::size_t start = columns.first - 1;
  if (start >= line.size()) return {};
  return line.substr(start, columns.width);
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Only an amount can fail and so refuse the line; an invalid date becomes 0 and is accepted.
bool fillField(const FieldSpec& spec, std::string_view line, const RaLayout& layout, RaRecord& record) {
  const Columns columns = layout.isV03 ? spec.v03 : spec.older;
  const std::string_view text = slice(line, columns);
  RaField& field = record.fields[static_cast<std::size_t>(spec.number)];
  field.type = spec.type;
  field.firstColumn = columns.first;
  field.lastColumn = columns.first + columns.width - 1;
  switch (spec.type) {
    case T::Text: field.text.assign(text); return true;
    case T::Date: field.number = readRaDate(text); return true;
    case T::Amount:
      field.text.assign(text);
      field.hasOtherCharacters = hasOtherThanDigits(text);
      return readRaAmount(text, field.number);
    case T::Empty: return true;
  }
  return true;
}

}  // namespace

// Blank text gives 0 and true. The sign may stand anywhere: " 12.50-" gives 1250 and then -1250.
// After false, cents holds a partial value that must not be used.
bool readRaAmount(std::string_view text, std::int64_t& cents) {
  cents = 0;
  int signs = 0;
  for (char c : text) {
    if (c == '-') {
      ++signs;
      continue;
    }
    if (!isDigit(c)) continue;
    cents = cents * 10 + (c - '0');
    // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
    if (cents > std::numeric_limits<std::int32_t>::max()) return false;
  }
  if (signs > 1) return false;
  if (signs == 1) cents = -cents;
  return true;
}

bool hasOtherThanDigits(std::string_view text) {
  for (char c : text) {
    if (!isDigit(c) && c != ' ' && c != '-') return true;
  }
  return false;
}

std::int64_t readRaDate(std::string_view text) {
  return text.size() == 6 ? dateFromYYMMDD(text) : dateFromYYYYMMDD(text);
}

RaLineResult parseRaLine(std::string_view received, RaLayout& layout, RaRecord& record) {
  record = RaRecord{};
  if (received.empty()) return RaLineResult::Empty;
  if (received.size() < 3 || received[0] != 'H' || received[1] != 'R') return RaLineResult::Rejected;
  // A kind without a table, such as 2, still ends as Parsed, with its number and no filled fields.
  const int kind = static_cast<unsigned char>(received[2]) - '0';
  if (kind == 0) return RaLineResult::Empty;
  // This has to come before the field loops, because the header's own columns depend on it: its
  // date starts at column 22 in V03 and at 19 otherwise.
  if (kind == static_cast<int>(RaKind::FileHeader)) layout.isV03 = received.substr(3, 3) == "V03";
  const std::span<const FieldSpec> fields = fieldsOfKind(kind);
  for (const FieldSpec& spec : fields) {
    const Columns columns = layout.isV03 ? spec.v03 : spec.older;
    // Measured on the received length, since the padding below would hide a cut. A claim header
    // needs 52 characters; its fields from column 53 on may be missing and are read as blanks.
    if (spec.isFilled && received.size() < columns.first + columns.width - 1) return RaLineResult::TooShort;
  }
  std::string line(received);
  if (line.size() < kPaddedRecord) line.resize(kPaddedRecord, ' ');
  for (const FieldSpec& spec : fields) {
    if (!fillField(spec, line, layout, record)) {
      // Drops the fields filled before the failing one, so that the caller never sees half a
      // record.
      record = RaRecord{};
      return RaLineResult::Rejected;
    }
  }
  record.kind = kind;
  return RaLineResult::Parsed;
}

}  // namespace kvo::ministry

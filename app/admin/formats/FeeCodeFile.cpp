#include "app/admin/formats/FeeCodeFile.h"

#include <cstdint>
#include <cstdio>
#include <limits>

namespace feecodefile {

namespace {

constexpr std::size_t kCodeWidth = 4;
constexpr std::size_t kAmountWidth = 9;
constexpr std::size_t kShiftedFrom = 75;
constexpr std::size_t kShift = 4;
constexpr std::array<std::size_t, 4> kAmountColumns = {16, 27, 38, 60};

// The number as the framework reads money: every digit counts, a decimal
// point makes the digits after it the cents (two at most), a minus sign
// anywhere makes it negative. False on any other character, no digit, or a
// value beyond 32 bits of cents.
bool cents(std::string_view field, std::int64_t& value) {
  std::int64_t number = 0;
  int scale = 100;
  int sign = 1;
  bool point = false;
  bool digit = false;
  for (char c : field) {
    if (c >= '0' && c <= '9') {
      digit = true;
      if (point && scale == 1) continue;
      number = number * 10 + (c - '0');
      if (number > std::numeric_limits<std::int32_t>::max()) return false;
      if (point) scale /= 10;
    } else if (c == '.' && !point) {
      point = true;
    } else if (c == '-') {
      sign = -1;
    } else if (c != ' ') {
      return false;
    }
  }
  value = number * scale * sign;
  return digit && value <= std::numeric_limits<std::int32_t>::max() &&
         value >= std::numeric_limits<std::int32_t>::min();
}

}  // namespace

bool amountText(std::string_view field, std::string& text) {
  std::int64_t read = 0;
  if (!cents(field, read)) return false;
  // The field counts cents; the framework's reading gives hundredths of
  // them, so the division brings the value back to cents.
  const std::int64_t value = read / 100;
  char buffer[32];
  const int written = std::snprintf(buffer, sizeof buffer, "%10.2f", static_cast<double>(value) / 100);
  if (written != 10 || buffer[0] != ' ' || buffer[1] != ' ' || buffer[2] != ' ') return false;
  text.assign(buffer + 3, 7);
  return true;
}

Taken takeLine(std::string& pending, bool atEnd, FeeLine& line) {
  const std::size_t end = pending.find('\n');
  if (end == std::string::npos && (!atEnd || pending.empty())) return Taken::kNone;
  std::string text = pending.substr(0, end);
  pending.erase(0, end == std::string::npos ? pending.size() : end + 1);
  if (!text.empty() && text.back() == '\r') text.pop_back();
  if (text.empty()) return Taken::kEmpty;
  const std::size_t h = text.size() >= kShiftedFrom ? kShift : 0;
  if (text.size() < kAmountColumns.back() + h + kAmountWidth) return Taken::kRefused;
  line.code = text.substr(0, kCodeWidth);
  if (line.code.find_first_not_of(' ') == std::string::npos) return Taken::kRefused;
  for (std::size_t i = 0; i < kAmountColumns.size(); ++i) {
    const std::string_view field = std::string_view(text).substr(kAmountColumns[i] + h, kAmountWidth);
    if (!amountText(field, line.amounts[i])) return Taken::kRefused;
  }
  return Taken::kLine;
}

}  // namespace feecodefile

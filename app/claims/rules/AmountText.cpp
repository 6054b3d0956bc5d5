/*
 * Converts between the tables' decimal texts and integers, so that no amount passes through
 * floating point. Both readers answer 0 for a number out of range, which a caller cannot tell from
 * a real zero.
 */
#include "app/claims/rules/AmountText.h"

#include <limits>

namespace kvo::claims {

std::int64_t amountCents(std::string_view text) {
  // Leaves room for the final multiplication by a scale of at most 100.
  constexpr std::int64_t kLargest = std::numeric_limits<std::int64_t>::max() / 100;
  std::int64_t number = 0;
  int scale = 100;
  bool point = false;
  bool negative = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      // Decimals past the second are dropped before the range test, so a long tail cannot turn the
      // amount into 0.
      if (point && scale == 1) continue;
      if (number > (kLargest - (c - '0')) / 10) return 0;
      number = number * 10 + (c - '0');
      if (point) scale /= 10;
    } else if (c == '.') {
      point = true;
    } else if (c == '-') {
      negative = true;
    }
  }
  const std::int64_t cents = number * scale;
  return negative ? -cents : cents;
}

int wholeNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t number = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    number = number * 10 + (text[i] - '0');
    // Allows one more than the largest positive value, so "-2147483648" is still read; without the
    // sign, the later test gives 0. Stopping here also keeps the 64-bit number from overflowing.
    if (number > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return 0;
  }
  if (negative) number = -number;
  if (number > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<int>(number);
}

std::string amountText(std::int64_t cents) {
  // Worked on the magnitude as unsigned, so the most negative amount has one too.
  const bool negative = cents < 0;
  const std::uint64_t magnitude =
      negative ? std::uint64_t{0} - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  std::string text = std::to_string(magnitude / 100);
  const unsigned fraction = static_cast<unsigned>(magnitude % 100);
  text += '.';
  text += static_cast<char>('0' + fraction / 10);
  text += static_cast<char>('0' + fraction % 10);
  if (negative) text.insert(text.begin(), '-');
  // The sign goes in before the padding, so -5 cents becomes "-0.05" behind five blanks.
  if (text.size() < 10) text.insert(text.begin(), 10 - text.size(), ' ');
  return text;
}

std::string trimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n && text[n - 1] == ' ') --n;
  return std::string(text.substr(0, n));
}

}  // namespace kvo::claims

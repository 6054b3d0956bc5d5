/*
 * Checks a typed amount by consuming it from the front; only the view shrinks, the caller's text
 * stays unchanged.
 */
#include "app/accounts/rules/TypedAmount.h"

namespace kvo::accounts {

namespace {

constexpr std::size_t kWholeDigits = 7;
constexpr std::size_t kDecimals = 2;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number of digits at the start of the text.
std::size_t digitsAt(std::string_view text) {
  std::size_t n = 0;
  while (n < text.size() && isDigit(text[n])) ++n;
  return n;
}

}  // namespace

bool isTypedAmount(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (!text.empty() && text.front() == '-') text.remove_prefix(1);
  const std::size_t whole = digitsAt(text);
  if (whole == 0 || whole > kWholeDigits) return false;
  text.remove_prefix(whole);
  if (text.empty()) return true;
  if (text.front() != '.') return false;
  text.remove_prefix(1);
  const std::size_t decimals = digitsAt(text);
  // Comparing with the remaining size refuses trailing characters: "1.5x" leaves one digit but two
  // characters. "1." fails because no decimal follows the point.
  return decimals >= 1 && decimals <= kDecimals && decimals == text.size();
}

}  // namespace kvo::accounts

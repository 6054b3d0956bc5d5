/*
 * Builds a claim's number from the counter's digits and lays the site number over the places
 * behind the first character. Both texts lose their outer blanks before they are used.
 */
#include "app/claims/rules/ClaimNumber.h"

#include <algorithm>

namespace kvo::claims {

namespace {

constexpr std::size_t kCounterDigits = 10;

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string claimNumber(std::string_view counterText, std::string_view siteNumber) {
  const std::string_view counter = trimmed(counterText);
  if (!allDigits(counter)) return std::string();
  std::string digits(counter);
  if (digits.size() < kCounterDigits) digits.insert(0, kCounterDigits - digits.size(), '0');
  // The padding above leaves at least ten digits, so this subtraction cannot wrap below zero.
  std::string number = digits.substr(digits.size() - kClaimNumberLength);
  const std::string_view site = trimmed(siteNumber).substr(0, kClaimNumberLength - 1);
  if (site.empty()) return number;
  // The site holds at most seven characters, so the tail cannot wrap; at seven it is 0, and
  // substr(8) of an eight-character text is valid and empty.
  const std::size_t tail = kClaimNumberLength - 1 - site.size();
  return number.substr(0, 1) + std::string(site) + number.substr(kClaimNumberLength - tail);
}

}  // namespace kvo::claims

/*
 * Numbers and file names are cut from the end of a counter that tenDigitCounter has checked and
 * padded, so a bad counter gives an empty result throughout. Provider and group names are trimmed
 * first and then have to pass isPlainName.
 */
#include "app/clinical/rules/LabNumbers.h"

#include "app/documents/formats/PlainText.h"

namespace kvo::clinical {

namespace {

constexpr std::size_t kMaxPlainName = 8;

bool isAsciiLetterOrDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string tenDigitCounter(std::string_view counterText) {
  std::string digits = trimmedText(counterText);
  if (!isAllDigits(digits)) return std::string();
  // Only pads: a counter of more than ten digits keeps them all, so callers must count from the
  // end.
  if (digits.size() < kCounterDigits) digits.insert(0, kCounterDigits - digits.size(), '0');
  return digits;
}

std::string requisitionNumber(std::string_view counterText) {
  const std::string digits = tenDigitCounter(counterText);
  if (digits.empty()) return std::string();
  // There are at least ten digits here, so the subtraction cannot wrap; counter 41 gives
  // "00000041".
  return digits.substr(digits.size() - kRequisitionNumberLength);
}

std::string batchFileName(std::string_view provider, std::string_view counterText, std::string_view point) {
  const std::string digits = tenDigitCounter(counterText);
  const std::string plainProvider = trimmedText(provider);
  if (digits.empty() || !isPlainName(plainProvider)) return std::string();
  // Skips digits beyond the last ten: a twelve-digit counter gives 2, and offsets 5 and 7 become 7
  // and 9.
  const std::size_t tail = digits.size() - kCounterDigits;
  return plainProvider + digits.substr(tail + 5, 2) + std::string(point) + digits.substr(tail + 7, 3);
}

bool isPlainName(std::string_view text) {
  if (text.empty() || text.size() > kMaxPlainName) return false;
  for (char c : text) {
    if (!isAsciiLetterOrDigit(c)) return false;
  }
  return true;
}

std::string doctorFolderName(std::string_view group, std::string_view provider) {
  const std::string groupNo = trimmedText(group);
  const std::string name = groupNo == "0000" ? trimmedText(provider) : groupNo;
  return isPlainName(name) ? name : std::string();
}

}  // namespace kvo::clinical

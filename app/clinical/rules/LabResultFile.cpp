/*
 * Picks the laboratory and provider out of a result file's first bytes, checking the length before
 * each offset, and builds lookup keys and report numbers.
 */
#include "app/clinical/rules/LabResultFile.h"

#include "app/clinical/rules/LabNumbers.h"

namespace kvo::clinical {

char laboratoryDigit(std::string_view fileStart) {
  if (fileStart.size() <= kLabDigitAt) return 0;
  const char c = fileStart[kLabDigitAt];
  return c >= '0' && c <= '9' ? c : 0;
}

std::string fileProviderNumber(std::string_view fileStart) {
  if (fileStart.size() <= kLabProviderAt) return std::string();
  return std::string(chunkText(fileStart.substr(kLabProviderAt, kLabProviderLength)));
}

// Without a zero byte find returns npos and the whole chunk stays. The view points into the
// caller's buffer, which must outlive it.
std::string_view chunkText(std::string_view chunk) { return chunk.substr(0, chunk.find('\0')); }

std::string healthNumberKey(std::string_view healthNumber, std::size_t width) {
  const std::size_t end = healthNumber.find_last_not_of(' ');
  if (end == std::string_view::npos) return std::string();
  // Cuts first, then fills: at width 6 "1234567" becomes "123456" and "12" gains four blanks.
  std::string key(healthNumber.substr(0, end + 1).substr(0, width));
  key.resize(width, ' ');
  return key;
}

std::string reportNumber(std::string_view counterText) { return requisitionNumber(counterText); }

}  // namespace kvo::clinical

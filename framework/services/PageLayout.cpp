/*
 * Computes a page's highest line number in 64 bits, so that large inputs do not overflow before
 * the result is clamped to 16 bits.
 */
#include "framework/services/PageLayout.h"

#include <cstdint>

std::int16_t PageLayout::linesPerPage(int pageHeightMm, int lineHeight, int pageAdjust) {
  std::int64_t divisor = static_cast<std::int64_t>(lineHeight) * pageAdjust;
  if (divisor == 0) return 0;
  std::int64_t lines = static_cast<std::int64_t>(pageHeightMm) * 10000 / divisor;
  // The result is not monotonic here: 25 lines stay 25, while 26 become 23.
  if (lines > 25) lines -= 3;
  if (lines > INT16_MAX) lines = INT16_MAX;
  if (lines < INT16_MIN) lines = INT16_MIN;
  return static_cast<std::int16_t>(lines);
}

#pragma once

#include <cstdint>

#include "framework/core/Api.h"

// Page arithmetic of the printer stream.
class KVO_API PageLayout {
 public:
  // Highest line number of a page: page height in millimetres times 10000
  // over line height (twips) times the INI divisor PageAdjust, less 3 when
  // above 25. A line height or divisor of 0 gives 0.
  static std::int16_t linesPerPage(int pageHeightMm, int lineHeight, int pageAdjust);
};

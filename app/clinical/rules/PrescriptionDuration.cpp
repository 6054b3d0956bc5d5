/*
 * Computes with whole numbers in hundredths and tests each product by division before multiplying,
 * so that no product overflows.
 */
#include "app/clinical/rules/PrescriptionDuration.h"

#include <limits>

std::optional<std::int64_t> prescriptionDays(std::int64_t quantity, std::int64_t interval, std::int64_t dose,
                                             std::int64_t repeats) {
  if (dose <= 0) return std::nullopt;
  const std::int64_t fills = repeats + 1;
  if (quantity < 0 || interval < 0 || fills < 1) return std::nullopt;
  // Typed texts are short, but keep the product inside 64 bits whatever
  // they hold.
  constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
  if (quantity != 0 && interval > kMax / quantity) return std::nullopt;
  const std::int64_t hours = quantity * interval;
  if (hours != 0 && fills > kMax / hours) return std::nullopt;
  if (dose > kMax / 24) return std::nullopt;
  // 30 units, one every 8 hours, no repeats: 3000 * 800 * 1 / (100 * 24) = 1000, which is 10.00
  // days; fractions are cut off.
  return hours * fills / (dose * 24);
}

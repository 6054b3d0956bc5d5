#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "app/clinical/rules/PrescriptionDuration.h"

// Quantity, interval and dose in hundredths; the result in hundredths of a
// day, truncated.
TEST(PrescriptionDuration, QuantityOverDosesADay) {
  struct Case {
    std::int64_t quantity, interval, dose, repeats;
    std::int64_t days;
  } cases[] = {
      {6000, 1200, 100, 0, 3000},
      {3000, 800, 200, 1, 1000},
      {1000, 2400, 300, 0, 333},
      {0, 2400, 100, 3, 0},
      {6000, 0, 100, 0, 0},
      // 1000 units every 24 hours over ten fills overflows 32 bits.
      {100000, 2400, 100, 9, 1000000},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(prescriptionDays(c.quantity, c.interval, c.dose, c.repeats), std::optional<std::int64_t>(c.days))
        << c.quantity << " " << c.interval << " " << c.dose << " " << c.repeats;
  }
}

// A dose of zero or less ("0", "." or "-") and a negative quantity give no
// duration; a product beyond 64 bits too.
TEST(PrescriptionDuration, NoDurationWithoutAPositiveDose) {
  EXPECT_EQ(prescriptionDays(6000, 1200, 0, 0), std::nullopt);
  EXPECT_EQ(prescriptionDays(6000, 1200, -100, 0), std::nullopt);
  EXPECT_EQ(prescriptionDays(-6000, 1200, 100, 0), std::nullopt);
  EXPECT_EQ(prescriptionDays(INT64_MAX / 2, 2400, 100, 0), std::nullopt);
}

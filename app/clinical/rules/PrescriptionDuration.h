#pragma once

#include <cstdint>
#include <optional>

// How long a prescription lasts, in hundredths of a day: the quantity of
// all fills (the first and the repeats) over the doses a day. Quantity,
// interval (hours between doses) and dose are in hundredths. A dose of
// zero or less, or a result below zero, gives no duration.
std::optional<std::int64_t> prescriptionDays(std::int64_t quantity, std::int64_t interval, std::int64_t dose,
                                             std::int64_t repeats);

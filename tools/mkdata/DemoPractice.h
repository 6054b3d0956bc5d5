#pragma once

#include <cstdint>
#include <string>

#include "tools/mkdata/RowTarget.h"

namespace mkdata {

struct DemoOptions {
  // The day the practice is seen from (day number, Calendar.h).
  int today = 0;
  int patients = 300;
  // Private and insured claims and their payments added to the practice's
  // own, for the payment applier's benchmark.
  int accountClaims = 0;
  int accountPayments = 0;
  std::uint64_t seed = 0x4B564F44454D4FULL;
  // The first doctor's dial-up password as his row keeps it (the caller
  // seals it); empty: none.
  std::string dialUpPassword;
};

// The ODOMETER row after the demo: the counters continue after the keys and
// numbers the demo used.
struct DemoCounters {
  std::string values[10];
};

// Writes a small practice through the target: three billing doctors with
// their hours, referring doctors, hospitals, insurers, fee and diagnostic
// codes, provinces and specialities, a laboratory with its test codes and
// the doctors' accounts there, the patients, their claims with items
// and statement items in every claim state, the Ministry batches and
// remittance runs behind them, and appointments around today. The same
// options give the same rows. False when the target refuses a row.
bool writeDemoPractice(RowTarget& target, const DemoOptions& options, DemoCounters& counters,
                       std::string& error);

}  // namespace mkdata

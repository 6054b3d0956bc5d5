#pragma once

#include <string>

#include "tools/mkdata/RowTarget.h"

namespace mkdata {

// A practice for timing the Ministry batch: one billing doctor (group 1234)
// and `claims` completed health-plan claims of the last four weeks, one to
// three items each, over a thousand patients. Keys run from 3000000000 up,
// claim numbers from 00000001. False when the target refuses a row.
bool writeBatchPractice(RowTarget& target, int today, int claims, std::string& error);

}  // namespace mkdata

#pragma once

#include "app/claims/rules/ClaimRecords.h"

class Record;

// A claim item row of the item grid as the pricing and the billing rules
// read it: its texts as they stand and a blank service date as the blank day.
kvo::claims::ClaimItem claimItemOfRow(Record& item);

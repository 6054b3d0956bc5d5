#pragma once

#include "schema/Catalogue.h"

namespace schema {

// A column that holds a person's particulars or clinical text: names,
// birth dates, addresses, phone numbers, health, insurance and policy
// numbers, notes, reasons, measurements and every memo (encounter notes,
// result texts, mail). Logs show its value masked; keys, codes, states and
// amounts are not private.
bool isPrivateColumn(const Table& table, int column);

}  // namespace schema

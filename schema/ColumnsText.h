#pragma once

#include <string>

namespace schema {

// The text of schema/Columns.h: a named constant for every table id, column
// position and tag number of the catalogue, so that code never writes them
// as bare numbers. The schema test checks the stored header against it.
std::string columnsHeaderText();

}  // namespace schema

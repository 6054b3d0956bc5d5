#pragma once

#include <string>
#include <vector>

#include "schema/Catalogue.h"

// Reads the catalogue's key expressions the way the tests need them: the
// fields a key is built from, in key order, and the key's length in bytes.
// Only the functions the catalogue uses are known: UPPER(), DTOS(), STR().
struct KeyShape {
  bool isValid = false;
  std::string error;
  std::vector<std::string> fields;
  int length = 0;
};

KeyShape readKey(const schema::Table& table, const std::string& expression);

#pragma once

#include <string>

#include "platform/xbase/TableCreator.h"

// The engine benchmarks' table: six fields and five tags, as a practice's
// patient table has them.
inline int createBenchTable(const std::string& path) {
  const xbase::FieldSpec fields[] = {{"KEY", 'C', 10, 0}, {"NAME", 'C', 30, 0}, {"CITY", 'C', 20, 0},
                                     {"DAY", 'D', 8, 0},  {"GRP", 'C', 3, 0},   {"AMOUNT", 'N', 10, 0}};
  const xbase::TagSpec tags[] = {{"KEY", "KEY", false, false},
                                 {"NAME", "UPPER(NAME)+KEY", false, false},
                                 {"CITY", "CITY+DTOS(DAY)", false, false},
                                 {"DAY", "DTOS(DAY)+KEY", false, false},
                                 {"GRP", "GRP+KEY", false, false}};
  return xbase::createTable(path.c_str(), fields, tags);
}

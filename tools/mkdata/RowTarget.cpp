/*
 * Resolves a column name to its position once per name pointer, then stores values by that
 * position.
 */
#include "tools/mkdata/RowTarget.h"

#include <cstdio>
#include <cstdlib>

namespace mkdata {

Row& Row::set(const char* pName, std::string value) {
  auto found = numbers_.find(pName);
  int n = found != numbers_.end() ? found->second : schema::columnNumber(table_, pName);
  if (found == numbers_.end()) numbers_.emplace(pName, n);
  // Stops before a negative position could index values_.
  if (n < 0) {
    std::fprintf(stderr, "KVODATA: table %s has no column %s\n", table_.pName, pName);
    std::abort();
  }
  values_[n] = std::move(value);
  return *this;
}

}  // namespace mkdata

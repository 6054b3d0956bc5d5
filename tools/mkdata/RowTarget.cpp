#include "tools/mkdata/RowTarget.h"

#include <cstdio>
#include <cstdlib>

namespace mkdata {

Row& Row::set(const char* pName, std::string value) {
  int n = schema::columnNumber(table_, pName);
  if (n < 0) {
    std::fprintf(stderr, "KVODATA: table %s has no column %s\n", table_.pName, pName);
    std::abort();
  }
  values_[n] = std::move(value);
  return *this;
}

}  // namespace mkdata

#pragma once

#include "framework/data/DataPtr.h"

// The shared table of the ODBC mode: always open, never written.
class KVO_API OdbcDataPtr : public DataPtr {
 public:
  explicit OdbcDataPtr(const String& path) : DataPtr(path) {}
};

#pragma once

#include "framework/core/Api.h"

// The pause between two attempts of an engine call that met a file or
// record held by another workstation.
class KVO_API RetryDelay {
 public:
  static constexpr long kMilliseconds = 30;

  // Waits by the framework clock, so that tests on a fixed clock move on at once.
  static void wait();
};

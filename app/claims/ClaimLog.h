#pragma once

#include "framework/core/Record.h"

// The check that every saved claim reached its table, owned by the main
// frame. Until claims are saved nothing is queued.
class ClaimLog {
 public:
  void logClaimChange(Record&, int) {}
};

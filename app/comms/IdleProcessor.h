#pragma once

#include "app/documents/InboxProcessor.h"

// The processor of a kind that reads nothing: it takes part in every pass
// and is done in its first step.
class IdleProcessor : public InboxProcessor {
 public:
  void beginPass() override { done = 0; }
  void continueWork() override { done = 1; }
};

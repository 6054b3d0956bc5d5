#pragma once

#include "framework/core/Object.h"

// An incoming-file processor: the communications side makes one of each
// kind, sets it up once, begins a pass over the doctors' inboxes and gives
// it a step of work on each tick of its processor timer until it is done.
class InboxProcessor : public Object {
 public:
  ~InboxProcessor() override = default;

  virtual int isDone() { return done; }
  virtual void setUp() {}
  virtual void continueWork() {}
  virtual void beginPass() {}

 protected:
  // 1 while nothing is in progress.
  int done = 1;
};

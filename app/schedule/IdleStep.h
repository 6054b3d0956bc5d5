#pragma once

#include "framework/core/CallBack.h"

// A job done a step at a time from the application window's idle calls:
// the step is registered with the frame while the job runs and detached
// when it ends, restarts or its owner goes.
class IdleStep {
 public:
  IdleStep() = default;
  IdleStep(const IdleStep&) = delete;
  IdleStep& operator=(const IdleStep&) = delete;
  ~IdleStep() { stop(); }

  // Registers step (after detaching a running one) and asks for idle calls.
  void start(const CallBack& step);
  void stop();
  bool isRunning() const { return registered != nullptr; }

 private:
  CallBack* registered = nullptr;
};

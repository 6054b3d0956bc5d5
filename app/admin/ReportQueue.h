#pragma once

#include <cstdint>

#include "framework/core/String.h"

// The queue of report runs that the main frame owns. Until reports can be
// queued it never runs one; the frame asks it whether a run is in progress
// before it closes.
class ReportQueue {
 public:
  int isRunning() const { return running; }

  // The running job's title and its progress count, read by the status bar.
  String title;
  std::int32_t progress = 0;
  int running = 0;
};

#pragma once

#include "framework/core/Api.h"
#include "framework/core/String.h"

// Client/server mode: a call that found the connection to the server gone
// (a server restart, a dropped network) waits while the client connects
// again, a few tries a short wait apart by the framework clock. Connected
// again, the locks the workstation held are taken again and the status bar
// says so, with the locks another workstation took meanwhile; otherwise the
// user is asked "Server not reachable. Retry?", and giving up lets the call
// fail, so that the form keeps its record to be saved later.
class KVO_API ServerReconnect {
 public:
  static constexpr int kTries = 5;
  static constexpr long kWaitMilliseconds = 1000;

  using StatusShower = void (*)(const String& text);

  // 1 when the connection is back and the call may be made again.
  static int recover();
  // Where the status texts go (the main frame's status bar); answers the
  // one it replaced.
  static StatusShower setStatusShower(StatusShower shower);
};

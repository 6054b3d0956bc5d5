/*
 * Brings a lost server connection back and tells the caller whether to repeat its call. recover
 * runs rounds of tryReconnect until one finds the connection or the user gives up. Status texts go
 * through one process-wide shower and are dropped while none is set.
 */
#include "framework/data/ServerReconnect.h"

#include <cstdio>

#include "framework/core/Qel.h"
#include "framework/data/CodeBase.h"
#include "framework/data/DataText.h"
#include "framework/data/Question.h"

namespace {

ServerReconnect::StatusShower statusShower = nullptr;

void showStatus(const String& text) {
  if (statusShower) statusShower(text);
}

// 0 connected again, 1 the connection was there, negative not reachable.
int tryReconnect(long& lostLocks) {
  int rc = -1;
  for (int attempt = 0; attempt < ServerReconnect::kTries && rc < 0; ++attempt) {
    // No wait comes before the first try, so five failed tries include four waits of 1000
    // milliseconds before the user is asked.
    if (attempt) Qel::delay(ServerReconnect::kWaitMilliseconds);
    rc = CodeBase::code4reconnect(lostLocks);
  }
  return rc;
}

void reportBack(long lostLocks) {
  if (lostLocks == 0) {
    showStatus(String(DataText::serverBack, 0));
    return;
  }
  const String format(DataText::serverBackLocksLost, 0);
  char text[300];
  // The format must take exactly one long; a text over 299 characters is cut.
  std::snprintf(text, sizeof text, format.pText(), lostLocks);
  showStatus(String(text));
}

}  // namespace

int ServerReconnect::recover() {
  for (;;) {
    long lostLocks = 0;
    const int rc = tryReconnect(lostLocks);
    // The connection was never gone, so there is no reason to repeat the call.
    if (rc == 1) return 0;
    if (rc == 0) {
      reportBack(lostLocks);
      return 1;
    }
    MessageBeep(0);
    const int answer = Question::ask(DataText::serverNotReachable, DataText::tableError,
                                     Question::buttonRetry | Question::buttonCancel, Question::iconQuestion);
    if (answer != Question::answerRetry) {
      showStatus(String(DataText::serverGivenUp, 0));
      return 0;
    }
  }
}

ServerReconnect::StatusShower ServerReconnect::setStatusShower(StatusShower shower) {
  const StatusShower previous = statusShower;
  statusShower = shower;
  return previous;
}

#pragma once

class RasSession;

// Builds the receive, send and update lists of the coming transmission and
// hands them to the session, after empty ones so that nothing of the last
// account's lists survives. Reads the code-upgrade request and the site
// number of the framework; the cycle's own state comes from the caller.
// Always answers 1, which the caller passes on to the session's start.
int makeRasTree(RasSession& session, int isForcedTransmit, int scheduleSlot, int isLabRun);

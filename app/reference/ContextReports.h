#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/List.h"
#include "framework/core/String.h"

class LookUpHost;
class Vue;

// The reports of a document: the REPORT rows of its document number,
// picked from a list when there are several, queued in the frame's report
// queue with the document's parameters. Document number 0 takes the active
// document's number and parameters; without reports of their own the
// Reports/Queries window opens instead. With parameter sets (texts and
// their flags) every chosen report is queued once per set, with the set's
// text and "C" for a set flag. Request id 0 takes a new one from the queue;
// arm 1 releases each job as it is queued.
void contextReports(LookUpHost& host, std::int32_t requestId, int arm, int documentNumber, List& records,
                    const std::vector<String>& parameterTexts, const std::vector<int>& parameterFlags);

// Queues the chosen REPORT rows, in the order of the view, with the
// parameters.
void queueContextReports(LookUpHost& host, Vue& reports, List& chosen, std::int32_t requestId, int arm,
                         List& parameters);

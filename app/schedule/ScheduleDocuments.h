#pragma once

#include "app/documents/DocumentBuilders.h"

// The scheduling documents and the Available Times picker, for the frame's
// openers and the lookups.
void addScheduleDocuments(DocumentBuilders& builders);

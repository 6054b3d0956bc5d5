#pragma once

#include "app/documents/DocumentBuilders.h"

// The encounter records, their lists and the preventative health care
// window, for the frame's openers.
void addEncounterDocuments(DocumentBuilders& builders);

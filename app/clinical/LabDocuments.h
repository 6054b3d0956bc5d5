#pragma once

#include "app/documents/DocumentBuilders.h"

// The laboratory documents, for the frame's openers.
void addLabDocuments(DocumentBuilders& builders);

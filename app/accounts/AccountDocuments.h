#pragma once

#include "app/documents/DocumentBuilders.h"

// The  documents, for the frame's openers.
void addAccountDocuments(DocumentBuilders& builders);

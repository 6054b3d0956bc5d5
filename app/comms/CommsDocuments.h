#pragma once

#include "app/documents/DocumentBuilders.h"

// The communications documents (the communication log, the mail and its
// lists), for the frame's openers.
void addCommsDocuments(DocumentBuilders& builders);

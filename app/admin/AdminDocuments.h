#pragma once

#include "app/documents/DocumentBuilders.h"

// The administration documents (the set-up windows, the access code), for
// the frame's openers.
void addAdminDocuments(DocumentBuilders& builders);

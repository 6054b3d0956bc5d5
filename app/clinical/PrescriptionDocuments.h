#pragma once

#include "app/documents/DocumentBuilders.h"

// The drug codes, the prescriptions, their lists and the todo list.
void addPrescriptionDocuments(DocumentBuilders& builders);

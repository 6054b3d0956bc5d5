#pragma once

#include "app/reference/PickListBuilders.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"

class LookUpHost;

// The program's frame as the lookups' host, answered through what the
// documents ask of the frame.
LookUpHost& frameLookUpHost();
// Builds the pick list of the family and runs it modally beside the frame
// from the search text: the button that closed it (8 OK) and the chosen row
// in chosen.
int runPickList(PickListKind kind, Record& chosen, const String& searchText);

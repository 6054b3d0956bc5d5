#pragma once

#include "framework/core/Record.h"
#include "framework/core/String.h"

class Window;

// Why the Ministry refused a claim, as the claims error report left it on
// the claim and its items: every error code with its explanation from the
// Ministry's code table and every refused item with its explanation texts.
// The claim is a record of the claim layout; tables come from the data
// directory (ending with a backslash), or the frame's when it is empty.
String rejectionReasonsText(Record& claim, const String& dataDirectory = String());

// The claim form's "Error ..." button: the text in a read-only note pad
// inside the frame's top-right corner. Changes no data.
void showRejectionReasons(Window* owner, Record& claim);

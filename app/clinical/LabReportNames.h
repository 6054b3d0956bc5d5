#pragma once

#include "framework/core/String.h"

// The names the report windows give a report's and a requisition's
// one-letter states, from the program's string table; empty for a letter
// that is none of the state's.
namespace labreportnames {

// The first letter of a state text, ' ' when it is blank.
char letterOf(const String& state);
// A state's letter as the text a record holds.
String letterText(char letter);
// "Stat", "Normal", "Abnormal".
String priorityText(const String& priority);
// "Unread", "Unprinted", "Reviewed", "Archived".
String readStateText(const String& readState);
// " - Stat" ... and " [Unread]" ..., the document caption's parts.
String prioritySuffix(const String& priority);
String readStateSuffix(const String& readState);
// "Complete", "Incomplete", "Printed", "Sent", "Reported", "Archived".
String requisitionStatusText(const String& status);

}  // namespace labreportnames

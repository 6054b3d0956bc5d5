#pragma once

class LookUpHost;

// The lookup (F9) of the focused field of the active document: the doctor
// boxes of the tool bar and an empty frame log a doctor on; otherwise the
// field's lookup code picks the list, the document supplies what the list
// needs, the list runs modally beside the document and the chosen row is
// written back; Add and View open the code's window. Nothing is kept
// between calls.
void runLookUp(LookUpHost& host);

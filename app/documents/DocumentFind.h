#pragma once

#include <vector>

class FormWindow;

// The find services over the open documents: the MDI children of the
// frame's MDI client lead back to their program objects through their
// owner. Openers use them to reuse an open document instead of building a
// second one.

// The first open document that answers isA with typeId: activated; with
// saveAndBlank 1 its form saves its record and, when that answered
// non-zero, shows a blank record. 1 when one was found.
int findDocument(int typeId, int saveAndBlank);
// The first open document of that type, untouched; null when none.
FormWindow* documentOfType(int typeId);
// The program object of the active MDI child; null when none is active.
FormWindow* activeDocument();
// Every open document, in the MDI client's order.
std::vector<FormWindow*> openDocuments();

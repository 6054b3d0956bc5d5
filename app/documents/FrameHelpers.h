#pragma once

#include "framework/core/List.h"
#include "framework/core/Rect.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"

class Window;

// Places the modal window 10 pixels in from the owner's top-right corner,
// shows it and runs it on record, rows and text; answers its answer.
int runModalLookUp(Window* owner, Window* modal, Record& record, List& rows, String& text);

// Shows text in a note pad of the size given, run modally over the owner;
// answers the text as the pad was left (unchanged when not editable).
String showNotePad(Window* owner, const String& text, int width, int height, bool isEditable);

// Sizes a document's window to the width given and to the MDI client's
// height below the cascade place it was given (within least and most; a
// most of 0 sets no bound), keeping that place; answers the rectangle, or
// an empty one while the documents are maximised.
Rect fitDocumentHeight(Window* dialog, int width, int least, int most);

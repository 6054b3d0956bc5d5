#pragma once

#include "framework/core/List.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"

class Window;

// Places the modal window 10 pixels in from the owner's top-right corner,
// shows it and runs it on record, rows and text; answers its answer.
int runModalLookUp(Window* owner, Window* modal, Record& record, List& rows, String& text);

// Shows text in a note pad of the size given, run modally over the owner;
// answers the text as the pad was left (unchanged when not editable).
String showNotePad(Window* owner, const String& text, int width, int height, bool isEditable);

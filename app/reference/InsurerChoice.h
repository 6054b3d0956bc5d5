#pragma once

#include "framework/core/Record.h"
#include "framework/core/String.h"

class Window;

// The insurer a payer-filtered window picks from the insurers (F9 on its
// insurer code or name): the windows keep the INSURANC row's key, code and
// name and show the code and the name in two edits, which are open only
// while the insurer is the chosen payer.
namespace insurerchoice {

// Takes the picked row's key, code and name and shows the code and name.
void take(Record& chosen, String& key, String& code, String& name, Window* codeEdit, Window* nameEdit);
// Empties the two edits, opens them only when enabled and paints the
// insurer's group and the form again.
void resetEdits(Window* codeEdit, Window* nameEdit, int enabled, Window* group, Window* form);

}  // namespace insurerchoice

/*
 * Copies a picked insurer row into the caller's strings and its two edits, and resets those edits;
 * either edit may be null.
 */
#include "app/reference/InsurerChoice.h"

#include "framework/core/Window.h"
#include "schema/Columns.h"

namespace insurerchoice {

namespace {

void showText(Window* edit, const String& text) {
  if (edit) edit->setWindowText(text.pText());
}

}  // namespace

void take(Record& chosen, String& key, String& code, String& name, Window* codeEdit, Window* nameEdit) {
  code = chosen.getString(col::insuranc::kCode);
  name = chosen.getString(col::insuranc::kName);
  key = chosen.getString(col::insuranc::kKey);
  showText(codeEdit, code);
  showText(nameEdit, name);
}

// Only the edits are emptied here: the caller's key, code and name strings keep their values, so a
// caller that drops the insurer clears them itself.
void resetEdits(Window* codeEdit, Window* nameEdit, int enabled, Window* group, Window* form) {
  showText(codeEdit, String());
  showText(nameEdit, String());
  for (Window* edit : {codeEdit, nameEdit}) {
    if (edit) edit->enableWindow(enabled);
  }
  if (group) group->updateWindow(nullptr, 1, 1);
  if (form) form->updateWindow(nullptr, 1, 1);
}

}  // namespace insurerchoice

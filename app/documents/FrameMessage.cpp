/*
 * Puts up the frame's message boxes by passing string ids, buttons and icon to the framework's
 * Message::make.
 */
#include "app/documents/FrameMessage.h"

#include <windows.h>

#include "app/documents/StringIds.h"
#include "framework/core/Record.h"
#include "framework/ui/Message.h"

namespace frame {

int message(int textId, int titleId, int buttons, int icon, bool beep) {
  if (beep) MessageBeep(0);
  Record answer;
  // The caller gets make's return value; the answer record is dropped.
  return Message::make(textId, titleId, buttons, icon, 1, answer);
}

void notImplemented() { message(str::kNotImplemented, str::kNotImplementedTitle, Message::kOk, kExclamation); }

}  // namespace frame

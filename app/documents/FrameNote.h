#pragma once

#include "framework/ui/Message.h"

// A note over the frame that does not wait for its answer: it closes with
// its OK and hands every other command on to the frame, so the menu and the
// documents keep working while it is up.
class FrameNote : public Message {
 public:
  FrameNote(Attr& attr, CallBack& callBack);

  void command(Event& e) override;

  // Shows the note with an OK button and returns at once.
  static FrameNote* show(int icon, const char* text, const char* title);
};

#pragma once

#include <cstdint>

#include "framework/ui/Control.h"

// The multi-line notes field: a permanent system edit (class QELEDIT,
// multi-line with a vertical scroll bar) framed by its parent's paint. It
// offers the Edit menu's clipboard and undo operations, an input lock, a
// date and time stamp inserted at the caret, and routes its focus and right
// clicks into the framework's focus and events. Tab never enters the text;
// Enter makes a line break.
class KVO_API Note : public Control {
 public:
  // The style of a notes field made with style 0: vertical scroll bar,
  // automatic vertical scrolling, multi-line.
  static constexpr unsigned long kDefaultStyle = 0x00200044UL;

  Note(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;

  void moveWindow(Rect& r) override;
  void paint(Event& e) override;
  void setEditOption(int option) override;
  void editOperation(unsigned operation) override;
  void command(Event& e) override;
  // A change of the text raises evEditChange, as for the text field.
  void control(Event& e) override;
  // Replaces the selection with text; the clipboard is left alone.
  void pasteWindowText(String& text) override;
  // Today's date and the time, each followed by a blank, at the caret.
  void editDateTime() override;
  void eventWndProc(Event& e) override;
  void keyDown(Event& e) override;
  void rButtonDown(Event& e) override;
  int isIBeam(Event& e) override;

  // Puts text on the clipboard as plain text; nothing for an empty text.
  void setClipboardText(String& text);

  std::int16_t locked = 0;
};

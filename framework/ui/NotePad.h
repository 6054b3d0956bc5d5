#pragma once

#include <cstdint>

#include "framework/core/Record.h"
#include "framework/ui/Navigator.h"

class Note;

// The modal window titled "Notepad" in which the user reads or edits a
// longer text in a notes field. The caller gives the text in the Attr
// caption, the options in its style and the window in its rectangle, shows
// the pad and runs it modally; OK and Escape both end it, and the result
// record carries the text as the user left it in field 0.
class KVO_API NotePad : public Navigator {
 public:
  // Options: the text may be changed; it is shown in a fixed-pitch font.
  static constexpr unsigned long kEditable = 0x80000000UL;
  static constexpr unsigned long kFixedFont = 0x40000000UL;

  NotePad(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;

  int begModalLookUp(Record& result, List& list, String& text) override;
  static int begModal(Window* w, Record& result);
  // Stores the text and closes: the OK button and Escape.
  void cancel(Event& e);
  void keyDown(Event& e) override;
  void showWindow(int show) override;

  std::int16_t editable = 0;
  Note* pWinNote = nullptr;

  // Receives the text in field 0.
  static Record* pRecord;
};

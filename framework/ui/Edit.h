#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/ui/CustomControl.h"

// The single-line text field. While it does not have the focus it is a
// windowless control that draws its own text; when it takes the focus it
// puts a system edit (class QELEDIT) over its text area and lets the system
// do the typing, and when it loses the focus it takes the text back and
// destroys that window, so at most one system edit exists at a time. On top
// of the system edit it filters typed characters by its style, formats
// phone numbers and amounts, offers the Edit menu's clipboard and undo
// operations, tells double clicks and reports unhandled keys as automatic
// lookup requests.
class KVO_API Edit : public CustomControl {
 public:
  // Edit style bits of the Attr style; the bits 0x003FFFFF are the system
  // edit's own.
  static constexpr unsigned long kNumber = 0x80000000UL;
  static constexpr unsigned long kLetters = 0x40000000UL;
  static constexpr unsigned long kMaleFemale = 0x20000000UL;
  static constexpr unsigned long kAbcp = 0x10000000UL;
  static constexpr unsigned long kPhone = 0x08000000UL;
  static constexpr unsigned long kWords = 0x04000000UL;
  static constexpr unsigned long kNoTyping = 0x02000000UL;
  static constexpr unsigned long kRightAligned = 0x01000000UL;
  static constexpr unsigned long kAmount = 0x00800000UL;
  static constexpr unsigned long kReplaceOnFirstKey = 0x00400000UL;
  static constexpr unsigned long kEditStyles = 0xFF800000UL;
  static constexpr unsigned long kSystemStyles = 0x003FFFFFUL;
  // The system edit's password bit.
  static constexpr unsigned long kPassword = 0x00000020UL;
  // The Edit menu's commands.
  static constexpr int kCommandCopy = 11101;
  static constexpr int kCommandClear = 11102;
  static constexpr int kCommandCut = 11103;
  static constexpr int kCommandPaste = 11104;
  static constexpr int kCommandUndo = 11105;

  Edit(Attr& attr, CallBack& callBack);
  ~Edit() override;

  int isA(ClassType t) override;

  void setFocus(Event& e) override;
  void killFocus(Event& e) override;
  using Window::setFocus;
  void makeEditWindows();
  int isEditing() const { return editing != nullptr; }

  String getWindowText() override;
  void setWindowText(const char* text) override;
  String getSelectText() override;
  void editLimitText(int n) override;
  void editSelect(int start, int end) override;
  void setEditOption(int option) override;
  void editOperation(unsigned operation) override;
  void command(Event& e) override;
  void control(Event& e) override;
  void eventWndProc(Event& e) override;
  void character(Event& e) override;
  void keyDown(Event& e) override;
  void lButtonDown(Event& e) override;
  void rButtonDown(Event& e) override;
  void moveWindow(Rect& r) override;
  void move(Event& e) override;
  int isIBeam(Event& e) override;
  void drawText(int down) override;
  Point textPoint(int down) override;
  // The text the idle edit draws: asterisks for a password, the phone form
  // for a phone field, else the caption.
  String shownText();

  // The phone-number form of a stored number: blanks are dropped, up to
  // seven characters follow the area mask (wide: five blanks, else three),
  // longer numbers give "(" area ") " exchange "-" line. An empty number
  // (or one of blanks only) gives an empty text.
  static String phoneNo(const String& text, int wide);
  // phoneNo(src, 0) into dest, at most n characters and a NUL (dest holds
  // n + 1 bytes).
  static void phncopy(char* dest, const char* src, int n);

  // The system double-click time (WIN.INI [windows] DoubleClickSpeed) in
  // hundredths of a second, and the framework clock in the same unit.
  static long doubleClickTime();
  static long hundredths();

  // The refusal beep of the text, date, time and notes fields; counted, so
  // that a refused key can be told from an accepted one.
  static void beep();
  static long beepCount;

  std::int16_t selStart = 0;
  std::int16_t selEnd = 0;
  // The parent's window handle while the system edit exists, else null.
  HWND editing = nullptr;
  std::int16_t firstKeyTyped = 0;
  std::int16_t replaceOnFirstKey = 0;
  std::int16_t limit = 0;
  std::int16_t locked = 0;
  String priorText;
  String loadedText;
  long entryTime = 0;
  unsigned long editStyle = 0;

 private:
  Rect editRect();
  void destroyEditWindow();
};

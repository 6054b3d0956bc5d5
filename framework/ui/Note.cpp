#include "framework/ui/Note.h"

#include <cstring>

#include "framework/core/Date.h"
#include "framework/core/WinClassType.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/ui/Edit.h"

Note::Note(Attr& attr, CallBack& callBack) : Control(attr.pParent) {
  attr.winClass = wcEdit;
  if (attr.style == 0) attr.style = kDefaultStyle;
  attr.style |= WS_CHILD | WS_VISIBLE;
  createWindow(attr);
  moveWindow(attr.rect);
  if (Qel::pBrushEdit) brushWindow = *Qel::pBrushEdit;
  windowBkgdColor(0xFFFFFF);
  setFontDefault();
  defCallBack(callBack, evEditChange);
}

int Note::isA(ClassType t) { return t == ctNote ? 1 : 0; }

// Inside the frame that paint draws around it.
void Note::moveWindow(Rect& r) {
  Rect inner(r.x + 1, r.y + 1, r.width - 1, r.height - 3);
  Control::moveWindow(inner);
}

void Note::paint(Event&) {
  const Rect w = getWindowRect();
  Rect frame(w.x - 1, w.y - 1, w.width + 1, w.height + 2);
  rectangle(frame);
}

void Note::setEditOption(int option) { locked = static_cast<std::int16_t>(option); }

void Note::editOperation(unsigned operation) {
  if (locked || !hWnd) return;
  SendMessageA(hWnd, operation, 0, 0);
}

void Note::command(Event& e) {
  WindowGuard guard(this);
  doCallBack(evCommand, e);
  if (!guard.alive() || e.handled) return;
  unsigned operation = 0;
  switch (static_cast<int>(e.wParam)) {
    case Edit::kCommandCopy: operation = WM_COPY; break;
    case Edit::kCommandClear: operation = WM_CLEAR; break;
    case Edit::kCommandCut: operation = WM_CUT; break;
    case Edit::kCommandPaste: operation = WM_PASTE; break;
    case Edit::kCommandUndo: operation = WM_UNDO; break;
    default: return;
  }
  editOperation(operation);
  e.handled = 1;
}

void Note::control(Event& e) {
  WindowGuard guard(this);
  doCallBack(evControl, e);
  if (!guard.alive() || e.handled) return;
  if (static_cast<std::uint16_t>(e.key) == EN_CHANGE) editChange(e);
}

// The text replaces the selection directly (undoable like a paste), so
// whatever the user keeps on the clipboard stays there in every format.
void Note::pasteWindowText(String& text) {
  if (locked || !hWnd) return;
  SendMessageA(hWnd, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.pText()));
}

void Note::editDateTime() {
  Date today;
  today.today();
  Time now;
  now.dosTime(0);
  String stamp = today.string() + String(" ") + now.string() + String(" ");
  pasteWindowText(stamp);
}

void Note::setClipboardText(String& text) {
  const unsigned n = text.length();
  if (!n || !hWnd) return;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, n + 1);
  if (!block) return;
  void* bytes = GlobalLock(block);
  if (!bytes) {
    GlobalFree(block);
    return;
  }
  std::memcpy(bytes, text.pText(), n + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(hWnd)) {
    GlobalFree(block);
    return;
  }
  EmptyClipboard();
  if (!SetClipboardData(CF_TEXT, block)) GlobalFree(block);
  CloseClipboard();
}

// Typed characters are refused while locked; a Tab never enters the text.
// A click makes the field the framework focus without asking the focused
// window, and still reaches the system edit for the caret. The system's own
// context menu is not offered: a right click is the program's (evRButtonDown),
// and the menu's Paste would pass the lock.
void Note::eventWndProc(Event& e) {
  if (e.message == WM_CONTEXTMENU) {
    e.handled = 1;
    return;
  }
  if (e.message == WM_CHAR) {
    if (locked) {
      Edit::beep();
      e.handled = 1;
      return;
    }
    if (e.wParam == VK_TAB) e.handled = 1;
    return;
  }
  if (e.message == WM_LBUTTONDOWN) {
    if (Qel::pWinFocus && Qel::pWinFocus != this) {
      Event empty(0, 0, 0);
      setFocus(empty);
    }
    return;
  }
  Window::eventWndProc(e);
}

void Note::keyDown(Event& e) {
  if (e.key == VK_RETURN) return;
  Window::keyDown(e);
}

void Note::rButtonDown(Event& e) {
  WindowGuard guard(this);
  if (Qel::pWinFocus && Qel::pWinFocus != this) {
    Event empty(0, 0, 0);
    setFocus(empty);
    if (!guard.alive()) return;
  }
  Window::rButtonDown(e);
}

int Note::isIBeam(Event&) { return 1; }

/*
 * Builds an entry key by key in typed, shows it as the caption and draws its own caret, without a
 * system edit. The derived field supplies the rules: typedFor accepts a character, separatorAfter
 * and keptAfterBackspace handle separators, and commitTyped turns the entry into a value. setFocus
 * starts an empty entry, character and keyDown change it, and killFocus commits it only if it was
 * changed or cleared.
 */
#include "framework/ui/EntryField.h"

#include <cctype>

#include "framework/core/Qel.h"
#include "framework/ui/Edit.h"

namespace {

constexpr long kDisabledText = 0x808080;

}  // namespace

EntryField::EntryField(Attr& attr, CallBack& callBack) : CustomControl(attr, callBack) {
  if (Qel::pBrushEdit) brushWindow = *Qel::pBrushEdit;
  windowBkgdColor(0xFFFFFF);
  defCallBack(callBack, evEditChange);
}

EntryField::~EntryField() {
  // Windows has one caret per message queue, so it is destroyed only while this field shows it.
  if (caretOn) DestroyCaret();
}

void EntryField::placeCaret(Window* field, int on, const String& typed) {
  if (!on) {
    DestroyCaret();
    return;
  }
  if (!field->hWnd) return;
  const int width = Qel::pFontDefault ? Qel::getTextExtent(typed, *Qel::pFontDefault) : 0;
  const Point at = field->plus(Point(width + 3, 3));
  // CreateCaret replaces an existing caret and starts hidden, so each call may create it anew but
  // must show it. The offset of 3 matches textPoint.
  CreateCaret(field->hWnd, nullptr, 1, 14);
  SetCaretPos(at.x, at.y);
  ShowCaret(field->hWnd);
}

void EntryField::setCaret() { placeCaret(this, caretOn, typed); }

void EntryField::showTyped() {
  // Calls the Box version on purpose: EditTime's override would read the text as a stored number.
  Box::setWindowText(typed.pText());
  setCaret();
}

void EntryField::clearEdit() {
  Edit::beep();
  clearValue();
  typed = String();
  // Makes killFocus commit the empty entry even if no key changed it.
  cleared = 1;
  showTyped();
}

void EntryField::character(Event& e) {
  WindowGuard guard(this);
  doCallBack(evCharacter, e);
  if (!guard.alive() || e.handled) return;
  const int c = static_cast<unsigned char>(e.wParam);
  const String piece = typedFor(c);
  if (piece.length()) {
    e.handled = 1;
    const int before = static_cast<int>(typed.length());
    // Tested before appending, so the last piece may pass the limit: in a time field, AM after six
    // characters gives eight.
    if (before >= maxTyped()) {
      Edit::beep();
      return;
    }
    changed = 1;
    typed += piece;
    // before is the new character's index: in a date with its first separator at 2, the digit
    // typed at index 1 brings the separator along.
    typed += separatorAfter(before);
    showTyped();
    return;
  }
  if (c < 32) return;
  // Typing the text as the field shows it ("09:30 AM") goes on over what
  // the field added itself, instead of clearing at the blank.
  if (echoesShown(c)) {
    e.handled = 1;
    return;
  }
  if (c == ' ') clearEdit();
  Edit::beep();
  e.handled = 1;
}

bool EntryField::echoesShown(int c) const {
  const std::size_t n = typed.length();
  if (n == 0) return false;
  const auto last = static_cast<unsigned char>(typed.pText()[n - 1]);
  // Case is ignored, so an m after "AM" is accepted silently. The unsigned char cast keeps codes
  // above 127 valid for toupper.
  return std::toupper(last) == std::toupper(c);
}

void EntryField::keyDown(Event& e) {
  WindowGuard guard(this);
  if (e.handled) {
    Window::keyDown(e);
    return;
  }
  switch (e.key) {
    case VK_BACK: {
      doCallBack(evKeyDown, e);
      if (!guard.alive() || e.handled) return;
      e.handled = 1;
      const int length = static_cast<int>(typed.length());
      if (length == 0) {
        Edit::beep();
        return;
      }
      changed = 1;
      // In a date, "12/" has length 3 and keeps 1 character.
      typed.subString(0, static_cast<unsigned>(keptAfterBackspace(length)));
      showTyped();
      return;
    }
    case VK_RETURN:
    case VK_ESCAPE: {
      Event commit(0, 0, 0);
      // Both keys commit before the callback, so the program's handler sees the new value; Escape
      // does not discard the entry.
      killFocus(commit);
      if (guard.alive()) doCallBack(evKeyDown, e);
      return;
    }
    case VK_DELETE:
      clearEdit();
      e.handled = 1;
      return;
    default:
      Window::keyDown(e);
      return;
  }
}

void EntryField::setFocus(Event& e) {
  if (caretOn && Qel::pWinFocus == this) return;
  WindowGuard guard(this);
  Window::setFocus(e);
  if (!guard.alive()) return;
  focusTaken();
  changed = 0;
  cleared = 0;
  caretOn = 1;
  // The caption still shows the old value until the first key replaces it.
  typed = String();
  setCaret();
}

// The caption shows the value's standard text again; an entry that does not
// parse leaves the field blank.
void EntryField::killFocus(Event& e) {
  caretOn = 0;
  setCaret();
  WindowGuard guard(this);
  Window::killFocus(e);
  if (!guard.alive() || !(changed || cleared)) return;
  // The flags are reset before commitTyped, which can run callbacks, as EditDate's does through
  // editChange.
  changed = 0;
  cleared = 0;
  commitTyped();
}

void EntryField::rButtonDown(Event& e) {
  WindowGuard guard(this);
  Window::setFocus();
  if (guard.alive()) Window::rButtonDown(e);
}

void EntryField::drawText(int down) {
  bkgdMode(0);
  if (!isWindowEnabled()) textColor(kDisabledText);
  Point p = textPoint(down);
  textOut(p, caption.pText());
}

Point EntryField::textPoint(int) { return Point(3, 3); }

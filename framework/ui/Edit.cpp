/*
 * Keeps a field's text in one of two places: the caption the control draws while idle, or a child
 * system edit that exists while the field has the focus. setFocus leads to makeEditWindows, which
 * creates the child and swaps handles, so hWnd then names the child and editing the parent.
 * killFocus reads text and selection back after which destroyEditWindow undoes the swap. Code that
 * uses hWnd must therefore know which state it is in. Handlers that run callbacks hold a
 * WindowGuard, because a callback may destroy the field.
 */
#include "framework/ui/Edit.h"

#include <cstring>
#include <string>

#include "framework/core/Applic.h"
#include "framework/core/Clock.h"
#include "framework/core/Qel.h"

long Edit::beepCount = 0;

namespace {

// Framework texts of the phone masks and the double-click setting.
constexpr int kTextMaskWide = 36;
constexpr int kTextMaskNarrow = 37;
constexpr int kTextDash = 38;
constexpr int kTextOpen = 39;
constexpr int kTextClose = 40;
constexpr int kTextWindows = 119;
constexpr int kTextDoubleClickSpeed = 120;
constexpr int kTextDoubleClickDefault = 121;
// The control's own style: child, visible, bordered.
constexpr unsigned long kControlStyle = 0x50800000UL;
constexpr long kDisabledText = 0x808080;

bool isDigit(int c) { return c >= '0' && c <= '9'; }
bool isLetter(int c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// strchr also finds the terminating NUL, so without the test c > 0 a zero character would belong
// to every set.
bool isOneOf(int c, const char* set) { return c > 0 && c < 256 && std::strchr(set, c) != nullptr; }

// substr throws when from lies beyond the end; a short phone number must give an empty part
// instead.
std::string partOf(const std::string& s, size_t from, size_t count) {
  return from < s.size() ? s.substr(from, count) : std::string();
}

std::string frameworkText(int id) { return String(id, 0).pText(); }

}  // namespace

// The style word is split three ways. kReplaceOnFirstKey lies in neither mask and survives only as
// replaceOnFirstKey, and attr.style itself is cut down to the system bits, so the caller's Attr
// changes too.
Edit::Edit(Attr& attr, CallBack& callBack) : CustomControl(attr, callBack) {
  priorText = attr.caption;
  loadedText = attr.caption;
  editLimitText(0);
  editSelect(0, 0);
  replaceOnFirstKey = static_cast<std::int16_t>((attr.style & kReplaceOnFirstKey) ? 1 : 0);
  editStyle = attr.style & kEditStyles;
  attr.style &= kSystemStyles;
  setStyle(static_cast<long>(attr.style | kControlStyle));
  if (Qel::pBrushEdit) brushWindow = *Qel::pBrushEdit;
  windowBkgdColor(0xFFFFFF);
  defCallBack(callBack, evEditChange);
  // When the parent moves, move() puts a live system edit back over the text area.
  if (pParent) pParent->insertCallBack(CallBack(&Edit::move, this, evMove));
}

// The parent keeps no callback to a destroyed edit.
Edit::~Edit() {
  destroyEditWindow();
  if (pParent) pParent->removeCallBack(this, evMove);
}

int Edit::isA(ClassType t) { return t == ctBox || t == ctEdit ? 1 : 0; }

void Edit::beep() {
  ++beepCount;
  MessageBeep(0);
}

// The setting is in milliseconds, hence the division: 500 becomes 50 hundredths. The fallback is
// itself a framework text turned into a number.
long Edit::doubleClickTime() {
  const String section(kTextWindows, 0);
  const String key(kTextDoubleClickSpeed, 0);
  const int fallback = String(kTextDoubleClickDefault, 0).value();
  return String::getProfileInt(section.pText(), key.pText(), fallback, nullptr) / 10;
}

long Edit::hundredths() { return static_cast<long>(Clock::tickCount() / 10); }

// The text area grown by one pixel on each side: 10, 10, 80, 16 becomes 9, 9, 82, 18.
Rect Edit::editRect() {
  Rect r = plus(getTextRect());
  return Rect(r.x - 1, r.y - 1, r.width + 2, r.height + 2);
}

void Edit::setFocus(Event& e) {
  if (editing) return;
  // Taken before the focus moves and not renewed while editing, so lButtonDown measures from the
  // moment of entry.
  entryTime = hundredths();
  WindowGuard guard(this);
  Window::setFocus(e);
  // Taking the focus can destroy the field or end with the focus elsewhere; a system edit is made
  // in neither case.
  if (guard.alive() && Qel::pWinFocus == this) makeEditWindows();
}

void Edit::makeEditWindows() {
  if (editing || !hWnd) return;
  firstKeyTyped = 0;
  String t = getWindowText();
  // Leading blanks are padding in a right-aligned field and would get in the way of typing.
  if (editStyle & kRightAligned) t.lTrim();
  const Rect r = editRect();
  Qel::clearWinCache();
  HWND edit = CreateWindowExA(0, Applic::winClassName(wcEdit), "",
                              static_cast<DWORD>(getStyle()) | WS_CLIPSIBLINGS, r.x, r.y, r.width, r.height, hWnd,
                              nullptr, Qel::hInstance(), nullptr);
  if (!edit) return;
  // The swap waits until the window exists, so a failed creation leaves the field idle and
  // unchanged.
  editing = hWnd;
  hWnd = edit;
  setThis();
  HFONT font = fontWindow.handle() ? fontWindow.handle() : Qel::pFontDefault ? Qel::pFontDefault->handle() : nullptr;
  SendMessageA(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), 1);
  SetWindowTextA(edit, t.pText());
  // A limit of 0 means the system's own maximum. The message restricts typing only; text already
  // set stays whole.
  SendMessageA(edit, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
  // The caret goes behind the pending lookup text: with one character there it stands at position
  // 1, with none at the start.
  const int n = Qel::pStringAutoLookUp ? static_cast<int>(Qel::pStringAutoLookUp->length()) : 0;
  editSelect(n, n);
  // Comes last, so that the child is bound, filled and limited before keys reach it.
  SetFocus(edit);
}

// The system edit forgets this object before it goes, so nothing it sends
// while being destroyed reaches the edit.
void Edit::destroyEditWindow() {
  if (!editing) return;
  HWND edit = hWnd;
  // The handles are restored before DestroyWindow, so a call that comes in meanwhile finds the
  // field idle and returns at the first test.
  hWnd = editing;
  editing = nullptr;
  Window::setThis(edit, nullptr);
  if (IsWindow(edit)) DestroyWindow(edit);
  Qel::clearWinCache();
}

void Edit::killFocus(Event& e) {
  if (editing) {
    // Text and selection must be read while the child still exists. EM_GETSEL returns the start in
    // the low word and the end in the high word.
    String s = String::windowText(hWnd);
    const DWORD selection = static_cast<DWORD>(SendMessageA(hWnd, EM_GETSEL, 0, 0));
    selStart = static_cast<std::int16_t>(LOWORD(selection));
    selEnd = static_cast<std::int16_t>(HIWORD(selection));
    destroyEditWindow();
    // The idle branch of setWindowText overwrites loadedText; putting it back keeps typed text
    // from becoming the text undo returns to.
    const String keptLoaded = loadedText;
    if (editStyle & kAmount) {
      String amount;
      amount.decimal(s.valueLong());
      s = amount;
    }
    setWindowText(s.pText());
    loadedText = keptLoaded;
    redraw = 1;
    invalidate(getTextRect(), 1, 1);
  }
  WindowGuard guard(this);
  Window::killFocus(e);
  if (guard.alive()) priorText = getWindowText();
}

String Edit::getWindowText() {
  if (editing) return String::windowText(hWnd);
  return Box::getWindowText();
}

// While editing, loadedText stays as it is, so neither the clearing on the first key nor undo
// itself replaces the text undo returns to.
void Edit::setWindowText(const char* text) {
  if (editing) {
    String t(text);
    if (editStyle & kRightAligned) t.lTrim();
    SetWindowTextA(hWnd, t.pText());
  } else {
    Box::setWindowText(text);
    loadedText = String(text);
  }
  priorText = getWindowText();
}

// Returns the remembered priorText, not the marked characters.
String Edit::getSelectText() { return String(priorText.pText()); }

void Edit::editLimitText(int n) {
  limit = static_cast<std::int16_t>(n);
  if (editing) SendMessageA(hWnd, EM_LIMITTEXT, static_cast<WPARAM>(n), 0);
}

// A selection set while idle is only recorded, since makeEditWindows places the caret itself.
void Edit::editSelect(int start, int end) {
  selStart = static_cast<std::int16_t>(start);
  selEnd = static_cast<std::int16_t>(end);
  if (editing) SendMessageA(hWnd, EM_SETSEL, static_cast<WPARAM>(start), static_cast<LPARAM>(end));
}

// A nonzero option makes editOperation beep and refuse every operation, copying included.
void Edit::setEditOption(int option) { locked = static_cast<std::int16_t>(option); }

// Undo goes back to the text the program set last, not to the text before
// the last keystroke.
void Edit::editOperation(unsigned operation) {
  if (editing) {
    if (locked) {
      beep();
    } else if (operation == WM_UNDO) {
      setWindowText(loadedText.pText());
    } else {
      SendMessageA(hWnd, operation, 0, 0);
    }
  }
  priorText = getWindowText();
}

// The program's callback goes first and can take over a command by marking it handled. Unknown
// numbers stay unhandled.
void Edit::command(Event& e) {
  WindowGuard guard(this);
  doCallBack(evCommand, e);
  if (!guard.alive() || e.handled) return;
  unsigned operation = 0;
  switch (static_cast<int>(e.wParam)) {
    case kCommandCopy: operation = WM_COPY; break;
    case kCommandClear: operation = WM_CLEAR; break;
    case kCommandCut: operation = WM_CUT; break;
    case kCommandPaste: operation = WM_PASTE; break;
    case kCommandUndo: operation = WM_UNDO; break;
    default: return;
  }
  editOperation(operation);
  e.handled = 1;
}

void Edit::control(Event& e) {
  WindowGuard guard(this);
  doCallBack(evControl, e);
  if (!guard.alive() || e.handled) return;
  if (static_cast<std::uint16_t>(e.key) == EN_CHANGE) editChange(e);
}

// The system edit's own context menu is not offered: a right click is the
// program's (evRButtonDown), and the menu's Paste and Undo would pass the lock.
void Edit::eventWndProc(Event& e) {
  if (editing && e.message == WM_CONTEXTMENU) {
    e.handled = 1;
    return;
  }
  Window::eventWndProc(e);
}

void Edit::character(Event& e) {
  WindowGuard guard(this);
  doCallBack(evCharacter, e);
  if (!guard.alive() || e.handled) return;
  const int c = static_cast<unsigned char>(e.wParam);
  // Any first character except Tab empties the field, Backspace included, before the style filter
  // judges it.
  if (replaceOnFirstKey && !firstKeyTyped && c != VK_TAB) {
    firstKeyTyped = 1;
    const String before = getWindowText();
    setWindowText("");
    // setWindowText has just set priorText to the empty text; the text from before the clearing is
    // put back.
    priorText = before;
  }
  int ok = 1;
  // Each set style bit overwrites the earlier result, so with several bits the last test decides.
  if (editStyle & kPhone) ok = isDigit(c);
  if (editStyle & kNumber) ok = isDigit(c) || c == '.' || c == '-';
  if (editStyle & kLetters) ok = isLetter(c);
  if (editStyle & kMaleFemale) ok = isOneOf(c, "mMfF");
  if (editStyle & kAbcp) ok = isOneOf(c, "aAbBcCpP");
  // A blank is accepted only once the field holds text, so words cannot start with one.
  if (editStyle & kWords) ok = isLetter(c) || isOneOf(c, "'.-") || (c == ' ' && getWindowText().length() > 0);
  if (editStyle & kNoTyping) {
    // Typing is swallowed without a beep.
    ok = 1;
    e.handled = 1;
  }
  // Control characters such as Backspace (8) pass every filter.
  if (!ok && c >= 32) {
    beep();
    e.handled = 1;
  }
}

// A key nobody handled is offered as an automatic lookup request, with the
// key in Qel::pStringAutoLookUp while the request runs.
void Edit::keyDown(Event& e) {
  if (e.handled || e.key == VK_TAB) {
    Window::keyDown(e);
    return;
  }
  WindowGuard guard(this);
  doCallBack(evKeyDown, e);
  if (!guard.alive() || e.handled || e.key == VK_SHIFT) return;
  // This is a key code, not a character, so the A key gives "A" with or without Shift.
  const char key[2] = {static_cast<char>(e.key), '\0'};
  if (Qel::pStringAutoLookUp) *Qel::pStringAutoLookUp = String(key);
  doCallBack(evAutoLookUp, e);
  // Touches only shared data, so it is valid even when the lookup destroyed the field.
  if (Qel::pStringAutoLookUp) *Qel::pStringAutoLookUp = String();
}

// The first click starts editing; a second one within the double-click time
// arrives at the system edit and is reported as a double click.
void Edit::lButtonDown(Event& e) {
  WindowGuard guard(this);
  // With a setting of 50, entry at 1000 and a click at 1030 differ by 30 and count as a double
  // click.
  if (editing && hundredths() - entryTime < doubleClickTime()) {
    doCallBack(evLButtonDoubleClick, e);
    if (!guard.alive()) return;
  }
  Window::setFocus();
  if (!guard.alive()) return;
  Window::lButtonDown(e);
}

void Edit::rButtonDown(Event& e) {
  WindowGuard guard(this);
  Window::setFocus();
  if (guard.alive()) Window::rButtonDown(e);
}

// The box's own invalidation addresses the parent window, also while the
// system edit holds the control's handle.
void Edit::moveWindow(Rect& r) {
  if (editing) {
    HWND edit = hWnd;
    hWnd = editing;
    Box::moveWindow(r);
    hWnd = edit;
  } else {
    Box::moveWindow(r);
  }
  Event e(0, 0, 0);
  move(e);
}

void Edit::move(Event&) {
  // During the swap in moveWindow hWnd is the parent's handle; without the second test a call
  // arriving then would resize the parent.
  if (!editing || hWnd == editing) return;
  const Rect r = editRect();
  MoveWindow(hWnd, r.x, r.y, r.width, r.height, TRUE);
}

int Edit::isIBeam(Event&) { return 1; }

String Edit::shownText() {
  String shown(caption.pText());
  // Tested first, so a phone field with the password bit still shows asterisks.
  if (static_cast<unsigned long>(getStyle()) & kPassword) return shown.asterisk();
  if (editStyle & kPhone) return phoneNo(shown, 1);
  return shown;
}

void Edit::drawText(int down) {
  bkgdMode(0);
  if (!isWindowEnabled()) textColor(kDisabledText);
  const String shown = shownText();
  Point p = textPoint(down);
  textOut(p, shown.pText());
}

Point Edit::textPoint(int) {
  if (editStyle & kRightAligned) {
    const int width = Qel::pFontDefault ? Qel::getTextExtent(shownText(), *Qel::pFontDefault) : 0;
    // Ends the text 3 pixels before the right edge: an area of 100 and a text of 40 start at 57.
    return Point(getTextRect().width - width - 3, 3);
  }
  return Qel::isWin95Edit ? Point(2, 2) : Point(3, 3);
}

// Only blanks are dropped; other characters count as digits. "5551234" takes the short form,
// "2125551234" the long one, and characters after the tenth are left out.
String Edit::phoneNo(const String& text, int wide) {
  std::string digits;
  for (const char* p = text.pText(); *p; ++p) {
    if (*p != ' ') digits.push_back(*p);
  }
  if (digits.empty()) return String();
  std::string out;
  if (digits.size() <= 7) {
    out = frameworkText(wide ? kTextMaskWide : kTextMaskNarrow) + partOf(digits, 0, 3) + frameworkText(kTextDash) +
          partOf(digits, 3, 4);
  } else {
    out = frameworkText(kTextOpen) + partOf(digits, 0, 3) + frameworkText(kTextClose) + partOf(digits, 3, 3) +
          frameworkText(kTextDash) +
          partOf(digits, 6, 4);
  }
  return String(out.c_str());
}

// A null dest or negative n writes nothing, and n = 0 writes just the NUL.
void Edit::phncopy(char* dest, const char* src, int n) {
  if (!dest || n < 0) return;
  const String shown = phoneNo(String(src), 0);
  const unsigned count = shown.length() < static_cast<unsigned>(n) ? shown.length() : static_cast<unsigned>(n);
  std::memcpy(dest, shown.pText(), count);
  dest[count] = '\0';
}

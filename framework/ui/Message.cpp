/*
 * Builds a message box from a set of button bits, sizes it to its text, title, answers and
 * buttons, and returns the code of the button chosen. The make overloads with an answers record
 * resolve string ids and end in one that creates the box, fills its fields and runs the modal
 * loop; the overload without one shows the box and returns it at once. Button handlers pass
 * through answer, which stores the code and, for the accepting buttons, the typed answers in
 * static members before closing. begModal hands these to the caller after the loop.
 */
#include "framework/ui/Message.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "framework/core/Qel.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Recess.h"

// Code and answers are static because they are read after the box has closed; begModalLookUp
// resets them for the next box.
int Message::retCode = Message::kAnswerCancel;
Record* Message::pRecord = nullptr;
int Message::openBoxes = 0;

namespace {

constexpr int kButtonWidth = 65;
constexpr int kButtonHeight = 30;
constexpr int kButtonStep = 81;
// The space kept between the outer buttons and the box's sides.
constexpr int kButtonMargin = 8;
// Text and answer fields start right of the icon.
constexpr int kTextLeft = 54;
constexpr int kAnswerGap = 3;
// Room beside an answer's text in its field, and beside the title in the
// caption.
constexpr int kAnswerPadding = 8;
constexpr int kCaptionPadding = 16;
constexpr unsigned long kBoxStyle = 0x80C00000UL;
// Edit styles of the answer fields: automatic horizontal scroll; upper
// case with password characters.
constexpr long kAnswerStyle = 0x80;
constexpr long kHiddenStyle = 0x28;

BitMap* iconBitMap(int kind) {
  switch (kind) {
    case Message::kInformation: return Qel::pBitMapInformation;
    case Message::kQuestion: return Qel::pBitMapQuestion;
    case Message::kStop: return Qel::pBitMapStop;
    default: return Qel::pBitMapExclaim;
  }
}

String textOf(int id, int fromApp) { return id ? String(id, fromApp) : String(); }

// The first letter of each button's caption ("OK", "Yes", "Accept", "Add",
// "No", "View", "Retry", "Cancel").
char captionLetter(int bit) {
  switch (bit) {
    case Message::kOk: return 'O';
    case Message::kYes: return 'Y';
    case Message::kAccept:
    case Message::kAdd: return 'A';
    case Message::kNo: return 'N';
    case Message::kView: return 'V';
    case Message::kRetry: return 'R';
    default: return 'C';
  }
}

int frameWidth() {
  RECT outer{0, 0, 0, 0};
  // Adjusting an empty rectangle leaves just what the frame adds to a client width.
  AdjustWindowRectEx(&outer, kBoxStyle, FALSE, WS_EX_DLGMODALFRAME);
  return static_cast<int>(outer.right - outer.left);
}

// The width of a title in the system's caption font.
int captionWidth(const char* title) {
  if (!title || !*title) return 0;
  NONCLIENTMETRICSA metrics{};
  metrics.cbSize = sizeof metrics;
  // A failure answers 0, which makes fittingWidth leave the title out of the reckoning.
  if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return 0;
  HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
  HDC dc = GetDC(nullptr);
  SIZE size{};
  if (dc) {
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    GetTextExtentPoint32A(dc, title, static_cast<int>(std::strlen(title)), &size);
    // The font must be out of the device context before it is deleted, since GDI does not delete a
    // selected font.
    if (old) SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
  }
  if (font) DeleteObject(font);
  return static_cast<int>(size.cx);
}

int answerWidth(const char* text) {
  // Empty text or a missing default font counts as width 0, and the field then gets the least
  // width.
  const int typed = text && *text && Qel::pFontDefault ? Qel::getTextExtent(String(text), *Qel::pFontDefault) : 0;
  return std::max(typed + 2 * kAnswerPadding, static_cast<int>(Message::kLeastAnswerWidth));
}

// A box belongs to the window the user is answering: the modal window when
// a top-level one is up (a pick list, the print options), else the frame.
// An owned window stays above its owner, so the box cannot go behind it.
Window* boxOwner() {
  Window* modal = *Qel::pWinModal();
  if (modal && modal->hWnd && IsWindow(modal->hWnd) && !(GetWindowLongA(modal->hWnd, GWL_STYLE) & WS_CHILD))
    return modal;
  return *Qel::pApplic();
}


// The box centred on the frame, moved where it would run off the screen's
// work area (a long text over a small frame): a box must be read whole.
// The rectangle is in the owner's client co-ordinates, as the box is made.
Rect keptOnScreen(Rect r, Window* owner) {
  RECT work{};
  if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0)) return r;
  POINT origin{0, 0};
  if (owner && owner->hWnd) ClientToScreen(owner->hWnd, &origin);
  // The outer max favours the left and top edges when the box is larger than the work area. With
  // an area from 0 to 800 and a width of 300, a position of 600 becomes 500.
  auto keep = [](int at, int size, int least, int most) { return std::max(least, std::min(at, most - size)); };
  // The position is moved to screen coordinates for the comparison and back to the owner's
  // afterwards.
  r.x = static_cast<std::int16_t>(keep(r.x + origin.x, r.width, work.left, work.right) - origin.x);
  r.y = static_cast<std::int16_t>(keep(r.y + origin.y, r.height, work.top, work.bottom) - origin.y);
  return r;
}

}  // namespace

// The row of buttons counts as well as the text: the box's client area holds
// the buttons with a margin on each side, and the frame comes on top of it.
int Message::boxWidth(int textWidth, int count) {
  // Three buttons need 65 * 3 + 16 * 2 + 2 * 8 = 243 pixels of client width.
  const int row = count > 0 ? kButtonWidth * count + (kButtonStep - kButtonWidth) * (count - 1) + 2 * kButtonMargin : 0;
  RECT outer{0, 0, row, 0};
  AdjustWindowRectEx(&outer, kBoxStyle, FALSE, WS_EX_DLGMODALFRAME);
  return std::max({textWidth + 82, 200, static_cast<int>(outer.right - outer.left)});
}

int Message::fittingWidth(const char* title, const char* answer1, const char* answer2, int buttons) {
  int client = 0;
  if (buttons & (kAnswer | kHiddenAnswer)) {
    int fields = answerWidth(answer1);
    // The constructor gives both fields the same width, so each is reckoned as wide as the wider
    // answer needs.
    if (buttons & kSecondAnswer) fields = 2 * std::max(fields, answerWidth(answer2)) + kAnswerGap;
    client = kTextLeft + fields + kButtonMargin;
  }
  const int caption = captionWidth(title);
  const int least = std::max(client, caption ? caption + kCaptionPadding : 0);
  // Zero means that neither title nor answers ask for anything, and boxWidth alone decides.
  return least ? least + frameWidth() : 0;
}

int Message::boxHeight(int buttons) { return (buttons & (kAnswer | kHiddenAnswer)) ? 132 : 120; }

int Message::buttonCount(int buttons) {
  int n = 0;
  for (int bit : {kCancel, kNo, kRetry, kOk, kYes, kAccept, kAdd, kView}) n += (buttons & bit) ? 1 : 0;
  return n;
}

int Message::firstButtonX(int clientWidth, int count) {
  // Half of what the row leaves free goes to the left. In a client width of 243, three buttons
  // start at (243 - 195 - 32) / 2 = 8, the margin boxWidth reckoned with.
  return (clientWidth - kButtonWidth * count - (kButtonStep - kButtonWidth) * (count - 1)) / 2;
}

Message::Message(Attr& attr, CallBack& callBack) : Navigator(*Qel::pApplic()) {
  ++openBoxes;
  Qel::activeMdiSaveFocus();
  if (Qel::pBrushBkgdSteel) brushWindow = *Qel::pBrushBkgdSteel;
  // The Attr carries the box's own parameters: the buttons in style, the icon in id and the text
  // in caption. They must be read before these members are reused for creating the window.
  const int buttons = static_cast<int>(attr.style);
  const int icon = attr.id;
  attr.id = 0;
  const String text(attr.caption.pText());
  const int textWidth = Qel::pFontDefault ? Qel::getTextExtent(text, *Qel::pFontDefault) : 0;
  // Emptied so that the message text does not become the window's title, which the make operations
  // set later.
  attr.caption = String();

  Window* applic = *Qel::pApplic();
  const Rect area = applic ? applic->getClientRect() : Rect();
  // The make operations ask for the width their title and answers need.
  const int width = std::max(boxWidth(textWidth, buttonCount(buttons)), static_cast<int>(attr.rect.width));
  const int height = boxHeight(buttons);
  attr.pParent = boxOwner();
  attr.rect = keptOnScreen(Rect((area.width - width) / 2, (area.height - height) / 2, width, height), attr.pParent);
  attr.style = kBoxStyle;
  attr.exStyle = WS_EX_DLGMODALFRAME;
  View::make(attr, callBack);

  // The layout uses the client area of the finished window, which is smaller than the width and
  // height asked for by the frame and the caption.
  const Rect client = getClientRect();
  const int w = client.width;
  const int h = client.height;
  CallBack none;

  Attr iconAttr(this, Rect(6, 6, 40, 40), String());
  auto* iconBox = new Recess(iconAttr, none);
  if (iconBox) {
    if (BitMap* b = iconBitMap(icon)) {
      Rect centred(0x8000, 0, 0, 0);
      iconBox->setBitMap(*b, centred);
    }
  }
  Attr textAttr(this, Rect(54, 13, textWidth + 10, 22), text);
  auto* textBox = new Recess(textAttr, none);
  if (textBox && Qel::pFontDefault) textBox->fontWindow = *Qel::pFontDefault;
  pWinText = textBox;

  if (buttons & (kAnswer | kHiddenAnswer)) {
    // The fields take the box's width beside the icon.
    Rect field(kTextLeft, h - 62, std::max(textWidth + 10, w - kTextLeft - kButtonMargin), 19);
    const long style = (buttons & kHiddenAnswer) ? kHiddenStyle : kAnswerStyle;
    // With short text and a client width of 300 the space is 300 - 54 - 8 = 238, so each field
    // gets (238 - 3) / 2 = 117 and the second starts at 54 + 117 + 3 = 174.
    if (buttons & kSecondAnswer) field.width = static_cast<std::int16_t>((field.width - kAnswerGap) / 2);
    pWinAnswer1 = makeAnswerField(field, style);
    if (buttons & kSecondAnswer) {
      Rect second(field.x + field.width + kAnswerGap, field.y, field.width, field.height);
      // Only the first answer is ever hidden; the second keeps the plain style even with
      // kHiddenAnswer.
      pWinAnswer2 = makeAnswerField(second, kAnswerStyle);
    }
  }

  Attr ruleAttr(this, Rect(0, h - 37, 640, 0), String());
  new Recess(ruleAttr, none);

  const int count = buttonCount(buttons);
  int x = firstButtonX(w, count);
  const int y = h - 33;
  Window* first = nullptr;
  // Makes a button if its bit is set and moves x on only then, so absent buttons leave no hole.
  // The order of the calls below therefore sets the order on screen, the sequence, which button is
  // the default and which one gets a shared letter.
  auto place = [&](int bit, long kind, void (Message::*action)(Event&)) -> Window* {
    if (!(buttons & bit)) return nullptr;
    Window* b = makeButton(Rect(x, y, kButtonWidth, kButtonHeight), kind, action);
    x += kButtonStep;
    mnemonics.push_back({captionLetter(bit), action});
    if (!first) first = b;
    return b;
  };
  pWinOk = place(kOk, 0x80000000L, &Message::ok);
  if (Window* b = place(kYes, 0x4000, &Message::yes)) {
    pWinYes = b;
    // okCode is what the ok handler answers, so the OK command in a box with Yes, Accept or Add
    // counts as Yes.
    okCode = kAnswerYes;
  }
  if (Window* b = place(kAccept, 0x100, &Message::yes)) {
    pWinYes = b;
    okCode = kAnswerYes;
  }
  if (Window* b = place(kAdd, 0x40, &Message::yes)) {
    pWinYes = b;
    okCode = kAnswerYes;
  }
  if (Window* b = place(kNo, 0x2000, &Message::no)) {
    pWinNo = b;
    // Without a Cancel button, cancelling the box means No. begModalLookUp also starts from
    // cancelCode, so closing the box in another way gives the same answer.
    if (!(buttons & kCancel)) cancelCode = kAnswerNo;
  }
  if (Window* b = place(kView, 0x80, &Message::no)) {
    pWinNo = b;
    if (!(buttons & kCancel)) cancelCode = kAnswerNo;
  }
  if ((pWinRetry = place(kRetry, 0x1000, &Message::retry))) okCode = kAnswerRetry;
  pWinCancel = place(kCancel, 0x40000000L, &Message::doCancel);

  if (first) setpWinInitialDefaultButton(first);
  // An answer field takes the focus before the buttons, while the first button stays the default.
  pWinInitialFocus = pWinAnswer1 ? pWinAnswer1 : first;
}

// Balances the increment in the constructor, so openBoxes counts the boxes that exist, modal or
// not.
Message::~Message() { --openBoxes; }

void Message::showOnTop() {
  showWindow(1);
  // The flags keep position and size, so the zeros are ignored and only the stacking order
  // changes.
  SetWindowPos(hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetActiveWindow(hWnd);
}

// The count covers boxes shown without a modal loop, and the modal slot covers other modal windows
// such as a pick list.
int Message::isBoxUp() { return openBoxes > 0 || *Qel::pWinModal() ? 1 : 0; }

int Message::isA(ClassType t) { return t == ctMessage || t == ctNavigator || t == ctView ? 1 : 0; }

Window* Message::makeButton(Rect r, long kind, void (Message::*action)(Event&)) {
  Attr attr(this, r, String(), 0, kind);
  CallBack onClick(action, this, evClicked);
  auto* b = new PushButton(attr, onClick);
  if (!b) return nullptr;
  insertSequence(b);
  setKeyDownCallBack(b);
  // Only the buttons listen for letters. In an answer field a letter is text and must not choose a
  // button.
  b->insertCallBack(CallBack(&Message::buttonCharacter, this, evCharacter));
  return b;
}

void Message::buttonCharacter(Event& e) {
  // The cast keeps the value in the range toupper accepts, also for characters above 127.
  const int typed = std::toupper(static_cast<unsigned char>(e.wParam));
  // The first match wins: Accept and Add share the letter A, and Accept is placed first.
  for (const Mnemonic& m : mnemonics) {
    if (m.letter != typed) continue;
    e.handled = 1;
    Event empty(0, 0, 0);
    (this->*m.action)(empty);
    // The action has closed the box, so the loop over its mnemonics must not go on.
    return;
  }
}

// Made through the window factory, so a build without the text edit still
// shows the box (without its fields).
Window* Message::makeAnswerField(Rect r, long style) {
  Attr attr(this, r, String(), 0, style);
  CallBack none;
  Window* field = Window::make(ctEdit, attr, none);
  if (!field) return nullptr;
  insertSequence(field);
  setKeyDownCallBack(field);
  return field;
}

int Message::make(int textId, int titleId, int buttons, int icon, int fromApp, Record& answers) {
  // These locals own the characters passed on as pointers and live until the box has been
  // answered. An id of 0 gives an empty text.
  const String text = textOf(textId, fromApp);
  const String title = textOf(titleId, fromApp);
  return make(text.pText(), title.pText(), buttons, icon, fromApp, answers);
}

int Message::make(const char* text, int titleId, int buttons, int icon, int fromApp, Record& answers) {
  const String title = textOf(titleId, fromApp);
  return make(text, title.pText(), buttons, icon, fromApp, answers);
}

int Message::make(int textId, const char* title, int buttons, int icon, int fromApp, Record& answers) {
  const String text = textOf(textId, fromApp);
  return make(text.pText(), title, buttons, icon, fromApp, answers);
}

int Message::make(const char* text, const char* title, int buttons, int icon, int fromApp, Record& answers) {
  return make(nullptr, nullptr, text, title, buttons, icon, fromApp, answers);
}

int Message::make(const char* answer1, const char* answer2, const char* text, const char* title, int buttons,
                  int icon, int, Record& answers) {
  // The width is a least width, which the constructor raises if text or buttons need more. The
  // height is 0 because the constructor works it out from the buttons.
  Attr attr(*Qel::pApplic(), Rect(0, 0, fittingWidth(title, answer1, answer2, buttons), 0), String(text), icon,
            buttons);
  CallBack none;
  auto* box = new Message(attr, none);
  // A box that could not be created counts as cancelled, with blank answers, so callers need no
  // separate error case.
  if (!box || !box->hWnd) {
    delete box;
    answers = Record();
    retCode = kAnswerCancel;
    return retCode;
  }
  box->setWindowText(title ? title : "");
  if (box->pWinAnswer1 && answer1) box->pWinAnswer1->setWindowText(answer1);
  if (box->pWinAnswer2 && answer2) box->pWinAnswer2->setWindowText(answer2);
  box->showOnTop();
  List none2(0);
  String unused;
  return box->begModalLookUp(answers, none2, unused);
}

// Shows a box without a modal loop and returns it while it is on screen, so the caller can go on
// working and change the text with setText.
Message* Message::make(int buttons, int icon, const char* text, const char* title) {
  Attr attr(*Qel::pApplic(), Rect(0, 0, fittingWidth(title, nullptr, nullptr, buttons), 0), String(text), icon,
            buttons);
  CallBack none;
  auto* box = new Message(attr, none);
  if (!box) return nullptr;
  box->setWindowText(title ? title : "");
  box->showOnTop();
  return box;
}

void Message::setText(const char* text) {
  if (!pWinText) return;
  pWinText->setWindowText(text);
  pWinText->updateWindow(nullptr, 1, 0);
}

int Message::begModalLookUp(Record& answers, List&, String&) {
  // The answer if the box closes without a button: No in a box with No or View but no Cancel.
  retCode = cancelCode;
  delete pRecord;
  pRecord = new Record;
  return begModal(this, answers);
}

int Message::begModal(Window* w, Record& answers) {
  // Blocks until the box has closed. After that only static members are used, since the box may no
  // longer exist.
  Qel::begModal(w);
  Qel::activeMdiRestoreFocus();
  answers = pRecord ? *pRecord : Record();
  return retCode;
}

void Message::answer(int code, int copyFields) {
  retCode = code;
  // The fields must be read before close, while their windows still exist.
  if (copyFields) recordLoad();
  close();
}

// OK and Yes take the typed answers along; No, Retry and Cancel leave the caller a blank record.
void Message::ok(Event&) { answer(okCode, 1); }
void Message::yes(Event&) { answer(kAnswerYes, 1); }
void Message::no(Event&) { answer(kAnswerNo, 0); }
void Message::retry(Event&) { answer(kAnswerRetry, 0); }
void Message::doCancel(Event&) { answer(cancelCode, 0); }

void Message::recordLoad() {
  if (!pRecord) return;
  // The first answer goes to record field 0 and the second to field 1; a field the box does not
  // have is left unset.
  if (pWinAnswer1) pRecord->setString(pWinAnswer1->getWindowText(), 0);
  if (pWinAnswer2) pRecord->setString(pWinAnswer2->getWindowText(), 1);
}

void Message::command(Event& e) {
  // Unknown commands count as handled too. The known ones run the same handlers as the buttons, so
  // both ways give the same answer.
  e.handled = 1;
  Event empty(0, 0, 0);
  switch (static_cast<int>(e.wParam)) {
    case kCommandRetry: retry(empty); return;
    case kCommandOk: ok(empty); return;
    case kCommandCancel: doCancel(empty); return;
    case kCommandYes: yes(empty); return;
    case kCommandNo: no(empty); return;
    default: return;
  }
}

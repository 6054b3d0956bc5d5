/*
 * Builds a modal window around a notes field, runs it, and hands back the text it held on closing.
 * The constructor fills in missing geometry, then lays out the frame, the note, a rule and the OK
 * button. begModalLookUp starts a fresh shared record and calls begModal; during that run cancel,
 * reached from OK or Escape, stores the text there, and begModal copies it out.
 */
#include "framework/ui/NotePad.h"

#include "framework/core/Qel.h"
#include "framework/ui/Note.h"
#include "framework/ui/PushButton.h"
#include "framework/ui/Recess.h"

Record* NotePad::pRecord = nullptr;

namespace {

constexpr int kTextTitle = 271;
constexpr long kOkButton = 0x80000000L;
constexpr int kButtonWidth = 65;
constexpr int kButtonHeight = 30;
// Face code 3 is Courier New.
constexpr int kFixedFace = 3;
constexpr int kFixedSize = 14;

// The cast matters: 0x8000 held in an int16 is -32768 and would never equal the positive constant.
bool isMarker(std::int16_t value) { return static_cast<std::uint16_t>(value) == 0x8000; }

}  // namespace

NotePad::NotePad(Attr& attr, CallBack& callBack) : Navigator(*Qel::pApplic()) {
  // Paired with activeMdiRestoreFocus in begModal, after the modal run.
  Qel::activeMdiSaveFocus();
  if (Qel::pBrushBkgdSteel) brushWindow = *Qel::pBrushBkgdSteel;
  Rect r = attr.rect;
  if (isMarker(r.x)) r.x = 200;
  if (r.y == 0) r.y = 200;
  if (r.width == 0 || isMarker(r.width)) r.width = 250;
  if (r.height == 0) r.height = 201;
  editable = static_cast<std::int16_t>((attr.style & kEditable) ? 1 : 0);
  const bool fixedFont = (attr.style & kFixedFont) != 0;
  const String text(attr.caption.pText());
  Attr own(*Qel::pApplic(), r, String(kTextTitle, 0), 0, static_cast<long>(WS_POPUP | WS_CAPTION),
           WS_EX_DLGMODALFRAME);
  View::make(own, callBack);

  const Rect client = getClientRect();
  const int w = client.width;
  const int h = client.height;
  CallBack none;
  Attr frameAttr(this, Rect(4, 4, w - 7, h - 45), String());
  auto* frame = new Recess(frameAttr, none);
  const Rect inside = frame ? frame->getClientRect() : Rect(0, 0, w - 7, h - 45);
  Attr noteAttr(this, Rect(8, 8, inside.width - 8, inside.height - 7), text);
  pWinNote = new Note(noteAttr, none);
  if (pWinNote) {
    if (fixedFont) pWinNote->windowFont(kFixedFace, kFixedSize, 1, 0, 0, 0, nullptr);
    if (!editable) pWinNote->setEditOption(1);
    insertSequence(pWinNote);
    setKeyDownCallBack(pWinNote);
    pWinInitialFocus = pWinNote;
  }
  Attr ruleAttr(this, Rect(0, h - 38, 640, 0), String());
  new Recess(ruleAttr, none);
  // With h = 180 the frame ends at 139, the rule lies at 142 and the button spans 147 to 177.
  Attr okAttr(this, Rect((w - kButtonWidth) / 2, h - 33, kButtonWidth, kButtonHeight), String(), 0, kOkButton);
  CallBack onOk(&NotePad::cancel, this, evDefault);
  if (auto* ok = new PushButton(okAttr, onOk)) {
    insertSequence(ok);
    setKeyDownCallBack(ok);
  }
}

int NotePad::isA(ClassType t) { return t == ctNotePad || t == ctNavigator || t == ctView ? 1 : 0; }

int NotePad::begModalLookUp(Record& result, List&, String&) {
  // A new record per run keeps an earlier pad's text out of this result.
  delete pRecord;
  pRecord = new Record;
  return begModal(this, result);
}

int NotePad::begModal(Window* w, Record& result) {
  Qel::begModal(w);
  Qel::activeMdiRestoreFocus();
  result = pRecord ? *pRecord : Record();
  return 1;
}

void NotePad::cancel(Event&) {
  if (!pRecord) pRecord = new Record;
  // The text must be read before close, while the note still has its window.
  if (pRecord && pWinNote) pRecord->setString(pWinNote->getWindowText(), 0);
  close();
}

// Owners see the key first; a read-only pad swallows every key, and Escape
// ends the pad keeping the text.
void NotePad::keyDown(Event& e) {
  WindowGuard guard(this);
  e.handled = 0;
  doCallBack(evKeyDown, e);
  if (!guard.alive() || e.handled) return;
  // Navigator::keyDown is bypassed, so Enter presses no default button; an editable pad leaves it
  // to the note.
  e.handled = static_cast<std::int16_t>(editable ? 0 : 1);
  if (e.key != VK_ESCAPE) return;
  e.handled = 1;
  Event ending(0, 0, 0);
  cancel(ending);
}

void NotePad::showWindow(int show) { Window::showWindow(show); }

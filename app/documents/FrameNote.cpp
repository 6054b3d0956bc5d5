/*
 * Puts up a framework message box without a modal run, so show returns while the note is still
 * open and its commands arrive later through command.
 */
#include "app/documents/FrameNote.h"

#include "framework/core/Attr.h"
#include "framework/core/CallBack.h"
#include "framework/core/Event.h"
#include "framework/core/Qel.h"

FrameNote::FrameNote(Attr& attr, CallBack& callBack) : Message(attr, callBack) {}

void FrameNote::command(Event& e) {
  if (e.wParam == static_cast<WPARAM>(kCommandOk) || e.wParam == static_cast<WPARAM>(kCommandCancel)) {
    Message::command(e);
    return;
  }
  // Leaves the command marked as not handled, so it can pass on.
  e.handled = 0;
}

FrameNote* FrameNote::show(int icon, const char* text, const char* title) {
  Attr attr(*Qel::pApplic(), Rect(), String(text), icon, kOk);
  CallBack none;
  auto* note = new FrameNote(attr, none);
  note->setWindowText(title);
  note->showOnTop();
  return note;
}

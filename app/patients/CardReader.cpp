/*
 * Reads a health card's track from a reader on a communications port or from one that types like a
 * keyboard, and sends a card command once the issuer check passes. The port's path runs from
 * onCommRead straight to the check. The keyboard's path starts at promptCardSwipe, gathers
 * characters in keyboardCharacter and ends in onSwipeSettled or onSwipeTimeout. Both leave their
 * text in trackText, which parseHealthCardTrack reads afterwards. One timer serves first as the
 * prompt's limit and then as the settling wait.
 */
#include "app/patients/CardReader.h"

#include <windows.h>

#include "app/documents/CommandIds.h"
#include "app/documents/DocumentFrame.h"
#include "app/patients/CardText.h"
#include "framework/core/Attr.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Message.h"

namespace {

String text(int id) { return String(id, 1); }

void warn(int textId) {
  MessageBeep(0);
  Record answers;
  Message::make(text(textId).pText(), text(cardtext::kErrorTitle).pText(), Message::kOk, 1, 1, answers);
}

void sendFrameCommand() {
  Window* frame = *Qel::pApplic();
  if (!frame) return;
  // Posted rather than sent, so the handler that read the card can return before the command runs.
  PostMessageA(frame->hWnd, WM_COMMAND, MAKEWPARAM(cmd::kCardRead, 0), 0);
}

}  // namespace

CardReader::CardReader() : sendCardCommand(sendFrameCommand) {}

CardReader::~CardReader() {
  // The timer's and the port's callbacks point to this object, so both are stopped before it goes.
  swipeTimer.kill();
  comm.close();
}

void CardReader::openCardReaderPort(Record& settings) {
  // The old port is closed before the settings are looked at, so a port number outside 1 to 4
  // leaves no port open.
  comm.close();
  const int port = static_cast<int>(settings.getLong(2));
  if (port < 1 || port > 4) return;
  String name;
  comm.open(0, name, 200, compressNone);
  String empty;
  const String parity = settings.getString(4);
  comm.device(port, static_cast<int>(settings.getLong(3)), parity.length() ? parity.pText()[0] : 'N',
              static_cast<int>(settings.getLong(5)), static_cast<int>(settings.getLong(6)), 'N', 0, empty, empty, empty,
              empty, 1, 0, empty);
  comm.readPattern = text(cardtext::kReadPattern);
  CallBack error(&CardReader::onCommError, this, evCommError);
  CallBack read(&CardReader::onCommRead, this, evCommRead);
  comm.insertCallBack(error);
  comm.insertCallBack(read);
}

void CardReader::onCommRead(Event&) {
  trackText = comm.read();
  if (checkCardIssuer() && sendCardCommand) sendCardCommand();
}

void CardReader::onCommError(Event&) {
  Record answers;
  Message::make(comm.getErrorMessage().pText(), text(cardtext::kErrorTitle).pText(), Message::kOk, 1, 1, answers);
}

void CardReader::makeWedge() {
  // The edit is made once and kept for later prompts. Without a frame, or when it cannot be made,
  // wedgeEdit stays null, which the prompt's start and end both test for.
  if (wedgeEdit) return;
  Window* frame = *Qel::pApplic();
  if (!frame) return;
  Attr attr(frame, Rect(-10000, -10000, 0, 0), String());
  CallBack none;
  wedgeEdit = Window::make(ctEdit, attr, none);
  if (!wedgeEdit) return;
  CallBack typed(&CardReader::onCardData, this, evCharacter);
  wedgeEdit->insertCallBack(typed);
  wedgeEdit->enableWindow(0);
}

void CardReader::promptCardSwipe() {
  makeWedge();
  swipeOverrun = 0;
  swipeComplete = 0;
  trackText = String();
  isPrompting = 1;
  if (wedgeEdit) {
    // A disabled window cannot take the keyboard focus, so this comes before SetFocus.
    wedgeEdit->enableWindow(1);
    wedgeEdit->setWindowText("");
    // The swipe's keys go to the hidden edit whatever field had the focus:
    // that field is left without its own checks, which a half-typed entry
    // would fail, and gets the focus back after the swipe.
    SetFocus(wedgeEdit->hWnd);
    Event taken(0, 0, 0);
    wedgeEdit->setFocus(taken);
  }
  DocumentFrame::get().showStatusText(text(cardtext::kSwipeNote), 0);
  swipeTimer.kill();
  swipeTimer.callBack = CallBack(&CardReader::onSwipeTimeout, this, evDefault);
  swipeTimer.start(kPromptMs);
}

void CardReader::onCardData(Event& e) { keyboardCharacter(static_cast<char>(e.wParam)); }

void CardReader::keyboardCharacter(char c) {
  // Once the track is complete, further characters only mark the swipe as still running; trackText
  // stays as it was cut.
  if (swipeComplete) {
    swipeOverrun = 1;
    return;
  }
  trackText += String(std::string(1, c).c_str());
  const std::string track(trackText.pText());
  const std::size_t start = track.find('%');
  if (start == std::string::npos) return;
  // The track counts from behind the '%', and anything typed before it is ignored. It is complete
  // at kTrackLength characters or at an earlier CR.
  const bool isComplete =
      track.size() - start - 1 >= kTrackLength || track.find('\r', start + 1) != std::string::npos;
  if (!isComplete) return;
  swipeOverrun = 0;
  swipeComplete = 1;
  trackText = String(track.substr(start + 1, kTrackLength).c_str());
  // The prompt's limit ends here: the same timer now waits for the keys to stop.
  swipeTimer.kill();
  swipeTimer.callBack = CallBack(&CardReader::onSwipeSettled, this, evDefault);
  swipeTimer.start(kSettleMs);
}

void CardReader::endPrompt() {
  swipeTimer.kill();
  isPrompting = 0;
  DocumentFrame::get().showStatusText(String(), 0);
  if (!wedgeEdit) return;
  // Noted before the edit is left and disabled: the focus is handed on only if the edit still had
  // it, so a window chosen in the meantime keeps it.
  const bool hadFocus = Qel::pWinFocus == wedgeEdit;
  Event left(0, 0, 0);
  if (hadFocus) wedgeEdit->killFocus(left);
  wedgeEdit->enableWindow(0);
  if (!hadFocus) return;
  if (Window* document = Qel::pMdiActive()) {
    document->setFocus();
  } else if (Window* frame = *Qel::pApplic()) {
    SetFocus(frame->hWnd);
  }
}

void CardReader::onSwipeSettled(Event&) {
  // Keystrokes still arriving (the rest of the swipe) are swallowed until a
  // settling wait passes without one.
  if (swipeOverrun) {
    // With the flag cleared, the next call ends the prompt unless another character has set it
    // again.
    swipeOverrun = 0;
    return;
  }
  // The prompt ends before the check, because a refused card opens a message: by then the timer is
  // stopped and the focus handed back.
  endPrompt();
  if (checkCardIssuer() && sendCardCommand) sendCardCommand();
}

void CardReader::onSwipeTimeout(Event&) {
  endPrompt();
  warn(cardtext::kNotSwiped);
}

// Shows the warning itself, so its callers only have to hold back the command on 0.
int CardReader::checkCardIssuer() {
  if (kvo::patients::isOntarioHealthCard(trackText.pText())) return 1;
  warn(cardtext::kInvalidCard);
  return 0;
}

// Parses whatever track came last, afresh on each call; a new prompt empties it.
kvo::patients::HealthCard CardReader::parseHealthCardTrack() const {
  return kvo::patients::parseHealthCardTrack(trackText.pText());
}

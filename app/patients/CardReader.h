#pragma once

#include <functional>

#include "app/patients/formats/HealthCardTrack.h"
#include "framework/core/Event.h"
#include "framework/core/Object.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/core/Timer.h"
#include "framework/services/Comm.h"

class Window;

// The workstation's health-card reader, owned by the main frame: a serial
// reader on the port of the site settings, listened to all the time, or a
// keyboard reader whose swipe is caught in a hidden edit after F4. Either
// way the card's first track is checked for an Ontario card and handed to
// the frame (its command 100), which merges the card into the patient.
class CardReader : public Object {
 public:
  CardReader();
  ~CardReader() override;
  CardReader(const CardReader&) = delete;
  CardReader& operator=(const CardReader&) = delete;

  // (Re)opens the serial reader from the site settings record: field 2 the
  // port (1-4; 5 is "None:"), 3 the baud rate, 4 the parity letter, 5 the
  // data bits, 6 the stop bits.
  void openCardReaderPort(Record& settings);
  // F4: catches the keystrokes of the next swipe.
  void promptCardSwipe();
  // The last track split into its fields.
  kvo::patients::HealthCard parseHealthCardTrack() const;
  // 1 for an Ontario card; otherwise says so and answers 0.
  int checkCardIssuer();

  // One character typed by a keyboard reader into the hidden edit.
  void keyboardCharacter(char c);

  // Hands the card to the frame; the frame's command 100 by default.
  std::function<void()> sendCardCommand;

  // The characters of the last track after its start sentinel.
  String trackText;
  int swipeOverrun = 0;
  int swipeComplete = 0;
  int isPrompting = 0;
  Comm comm;
  Timer swipeTimer;
  Window* wedgeEdit = nullptr;

  static constexpr int kTrackLength = 64;
  static constexpr long kPromptMs = 15000;
  static constexpr long kSettleMs = 250;

 private:
  void makeWedge();
  void onCardData(Event& e);
  void onSwipeSettled(Event& e);
  void onSwipeTimeout(Event& e);
  void onCommRead(Event& e);
  void onCommError(Event& e);
  void endPrompt();
};

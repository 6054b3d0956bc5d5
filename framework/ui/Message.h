#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/Record.h"
#include "framework/ui/Navigator.h"

// The framework's message box: a small modal window centred over the
// application window with an icon, one line of text, a title, a row of
// answer buttons and, when asked, one or two answer fields. The make
// operations build it, run it modally and answer the code of the button
// chosen; one of them shows it without waiting, as a notice.
class KVO_API Message : public Navigator {
 public:
  // Button set bits (made from left to right in the order OK, Yes, Accept,
  // Add, No, View, Retry, Cancel) and the answer-field bits.
  static constexpr int kCancel = 0x001;
  static constexpr int kNo = 0x002;
  static constexpr int kRetry = 0x004;
  static constexpr int kOk = 0x008;
  static constexpr int kYes = 0x010;
  static constexpr int kAnswer = 0x020;
  static constexpr int kSecondAnswer = 0x040;
  static constexpr int kHiddenAnswer = 0x080;
  static constexpr int kAccept = 0x100;
  static constexpr int kAdd = 0x200;
  static constexpr int kView = 0x400;
  // Icon kinds; any other value shows the exclamation mark.
  static constexpr int kInformation = 2;
  static constexpr int kQuestion = 3;
  static constexpr int kStop = 4;
  // Answer codes.
  static constexpr int kAnswerCancel = 1;
  static constexpr int kAnswerNo = 2;
  static constexpr int kAnswerRetry = 4;
  static constexpr int kAnswerOk = 8;
  static constexpr int kAnswerYes = 16;
  // Commands the box answers.
  static constexpr int kCommandRetry = 11001;
  static constexpr int kCommandOk = 11106;
  static constexpr int kCommandCancel = 11107;
  static constexpr int kCommandYes = 11111;
  static constexpr int kCommandNo = 11119;

  // The text comes in the caption, the button set in the style and the icon
  // kind in the control id.
  Message(Attr& attr, CallBack& callBack);
  ~Message() override;

  int isA(ClassType t) override;

  // fromApp 1: the program's string table, 0: the framework's. A title id
  // or text id of 0 gives an empty text.
  static int make(int textId, int titleId, int buttons, int icon, int fromApp, Record& answers);
  static int make(const char* text, int titleId, int buttons, int icon, int fromApp, Record& answers);
  static int make(int textId, const char* title, int buttons, int icon, int fromApp, Record& answers);
  static int make(const char* text, const char* title, int buttons, int icon, int fromApp, Record& answers);
  static int make(const char* answer1, const char* answer2, const char* text, const char* title, int buttons,
                  int icon, int fromApp, Record& answers);
  // Shows the box and returns at once; the caller repaints it and closes it
  // when its job is done.
  static Message* make(int buttons, int icon, const char* text, const char* title);
  // A box that stays up through a long job names each step in turn; the
  // box keeps the width its first text gave it.
  void setText(const char* text);

  int begModalLookUp(Record& answers, List& list, String& text) override;
  static int begModal(Window* w, Record& answers);

  void ok(Event& e);
  void yes(Event& e);
  void no(Event& e);
  void retry(Event& e);
  void doCancel(Event& e) override;
  void recordLoad();
  void command(Event& e) override;
  // A letter typed on a button answers with the button whose caption starts
  // with it, as the system's own boxes do.
  void buttonCharacter(Event& e);

  // The client-area layout of a box: its outer size from the text width
  // and the button set, the x of the first button and the count.
  static int boxWidth(int textWidth, int count);
  // The least outer width that shows the whole title in the caption and
  // each answer field's initial text (an answer field is never narrower
  // than kLeastAnswerWidth); 0 for no title and no answer fields.
  static int fittingWidth(const char* title, const char* answer1, const char* answer2, int buttons);
  static constexpr int kLeastAnswerWidth = 120;
  static int boxHeight(int buttons);
  static int buttonCount(int buttons);
  static int firstButtonX(int clientWidth, int count);

  Window* pWinCancel = nullptr;
  Window* pWinAnswer1 = nullptr;
  Window* pWinAnswer2 = nullptr;
  Window* pWinNo = nullptr;
  Window* pWinOk = nullptr;
  Window* pWinRetry = nullptr;
  Window* pWinYes = nullptr;
  Window* pWinText = nullptr;
  struct Mnemonic {
    char letter;
    void (Message::*action)(Event&);
  };
  std::vector<Mnemonic> mnemonics;
  std::int16_t okCode = kAnswerOk;
  std::int16_t cancelCode = kAnswerCancel;

  // The answer of the last box, and the record that receives the answer
  // fields (field 0 the first, field 1 the second).
  static int retCode;
  static Record* pRecord;

 private:
  void answer(int code, int copyFields);
  Window* makeButton(Rect r, long kind, void (Message::*action)(Event&));
  Window* makeAnswerField(Rect r, long style);
};

#pragma once

#include <cstdint>

#include "framework/core/List.h"
#include "framework/core/Record.h"
#include "framework/data/Vue.h"
#include "framework/ui/Navigator.h"

// The modal pick list a lookup opens: a record grid over a view with the
// buttons OK, Clear (View in view mode), Add and Cancel. It answers which
// button was chosen, the chosen record and, in a multi-selection grid,
// every selected record.
class KVO_API LookUp : public Navigator {
 public:
  // Options: the Attr style.
  static constexpr unsigned long kNoAdd = 0x80000000UL;
  static constexpr unsigned long kNoSearchRow = 0x40000000UL;
  static constexpr unsigned long kViewMode = 0x20000000UL;
  static constexpr unsigned long kMultiSelect = 0x10000000UL;
  static constexpr unsigned long kNoPosition = 0x08000000UL;
  // Answers.
  static constexpr int kAnswerCancel = 1;
  static constexpr int kAnswerOk = 8;
  static constexpr int kAnswerAdd = 32;
  static constexpr int kAnswerView = 64;
  // Commands.
  static constexpr int kCommandOk = 11106;
  static constexpr int kCommandClear = 11004;
  static constexpr int kCommandAdd = 11109;
  static constexpr int kCommandCancel = 11107;

  LookUp(Attr& attr, CallBack& callBack);
  ~LookUp() override;

  int isA(ClassType t) override;
  void makeFields(Array& fields) override;
  void setWindowText(const char* text) override;
  void setRecord(Record& record, int a, int b, int c, int d) override;
  void setVue(Vue& vue) override;
  void showWindow(int show) override;
  int begModalLookUp(Record& chosen, List& selected, String& search) override;
  void command(Event& e) override;
  static int begModal(Window* w, Record& chosen, List& selected);
  // The text OK is refused with while no row is current or selected; while
  // it is empty the refusal is a beep alone. The list stays open either way.
  void setNoSelectionText(const char* text);

  virtual void ok(Event& e);
  virtual void clear(Event& e);
  virtual void add(Event& e);
  void doCancel(Event& e) override;

  Window* pWinAdd = nullptr;
  Window* pWinCancel = nullptr;
  Window* pWinClear = nullptr;
  Window* pWinOk = nullptr;
  Window* pTable = nullptr;
  unsigned long options = 0;

  static int retCode;
  static Record* pRecord;
  static List* pList;

 private:
  Window* makeButton(long kind, const String* caption, void (LookUp::*action)(Event&));
  void placeBeside(Window& field, Rect& r);

  // The field the list was opened from when its place was left to it.
  Window* pWinServed = nullptr;
  String noSelectionText;
  void answer(int code);
  int hasChoice();
  void refuseEmptyChoice();
};

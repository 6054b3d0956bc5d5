#pragma once

#include <cstdint>

#include "framework/core/Date.h"
#include "framework/core/List.h"
#include "framework/core/Record.h"
#include "framework/core/Timer.h"
#include "framework/ui/Navigator.h"

// The modal month calendar: a title with month and year, a grid of days
// under the weekday letters, spin buttons for day, month and year that
// repeat while held, and the buttons OK, Clear, Today and Cancel. The user
// picks one date or, in multi-select mode (style 1), several; run modally it
// answers 8 when a date was chosen (field 0 the date, fields 1, 2, ... the
// selected dates in the order they were picked) and 1 when cancelled.
class KVO_API Calendar : public Navigator {
 public:
  static constexpr int kCancelled = 1;
  static constexpr int kChosen = 8;
  static constexpr int kCommandClear = 11004;
  static constexpr int kCommandOk = 11106;
  static constexpr int kCommandCancel = 11107;
  static constexpr int kCommandToday = 11110;
  // Spin kinds.
  static constexpr int kSpinDay = 1;
  static constexpr int kSpinMonth = 2;
  static constexpr int kSpinYear = 3;

  Calendar(Attr& attr, CallBack& callBack);
  ~Calendar() override;

  int isA(ClassType t) override;

  // 1 switches multi-select mode on, anything else off.
  void setStyle(long style) override;
  // Presets the date under the cursor (a day number).
  void setWindowLong(long day) override;
  int begModalLookUp(Record& result, List& list, String& text) override;
  static int begModal(Window* w, Record& result);

  void ok(Event& e);
  void clear(Event& e);
  void today(Event& e);
  void cancel(Event& e);
  void doCancel(Event& e) override;

  void moveDay(int n);
  void moveMonth(int n);
  void moveYear(int n);
  void insertDateSelects();
  void removeDateSelects();
  int isDateSelects(Date& d);
  void clearDateSelects();
  // The day of the shown month in the grid cell at p (grid coordinates),
  // 0 for a cell outside the month; nothing changes.
  int dayAt(Point& p);
  // Selects the day at p (in multi-select mode it toggles in or out of the
  // selection) and repaints; answers the day, 0 for a cell outside the month.
  int clickedDay(Point& p);

  void drawTitle();
  void drawGrid();
  void drawGridBar(long colour, int count, int x, int y);
  void drawDaysOfWeek();
  void drawDays();
  void update();

  void spinLButtonDown(Event& e, int kind);
  void dayLButtonDown(Event& e);
  void monthLButtonDown(Event& e);
  void yearLButtonDown(Event& e);
  void spinLButtonUp(Event& e);
  void spinMouseDragExit(Event& e);
  void spinMove();
  void tick(Event& e);
  void kill();
  void spinSetCallBacks(Window* spin);
  // Keeps a control from taking the focus.
  void refuseFocus(Event& e);

  void gridLButtonDown(Event& e);
  void gridLButtonDoubleClick(Event& e);

  void keyDown(Event& e) override;
  void command(Event& e) override;
  void paintOver(Event& e) override;
  void eventWndProc(Event& e) override;

  Date dateDrawn;
  Date dateSelected;
  Date dateToday;
  std::int16_t partialPaint = 0;
  std::int16_t multiSelect = 0;
  Window* pWinGrid = nullptr;
  Window* pWinTitle = nullptr;
  std::int16_t spinStep = 1;
  std::int16_t spinKind = 0;
  Timer timer;
  Window* pWinSpin[3] = {nullptr, nullptr, nullptr};

  static int retCode;
  static long dateRet;
  static List* pDateSelects;

 private:
  Window* makeSpin(int kind, int y, BitMap* face, void (Calendar::*press)(Event&));
  Window* makeButton(int x, int width, long kind, void (Calendar::*action)(Event&));
};

#include "app/shell/StatusBar.h"

#include <windows.h>

#include <string>

#include "app/documents/FrameOptions.h"
#include "framework/core/Attr.h"
#include "framework/core/CallBack.h"
#include "framework/core/Date.h"
#include "framework/core/Line.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Recess.h"

namespace {

constexpr long kLightGrey = 0xC0C0C0;
constexpr int kFrameRegion = 20;
constexpr int kReportRegion = 21;
constexpr int kTimeWidth = 60;
constexpr int kDateWidth = 55;
constexpr int kReportWidth = 212;
constexpr int kGap = 2;
// What the fields to the right of the message take: the time and the date
// with their gaps, and the report area with its gap while a report runs.
constexpr int kClockWidth = kTimeWidth + kGap + kDateWidth;
constexpr int kReportReserve = kClockWidth + kGap + kReportWidth;
constexpr int kReportNameLength = 30;

// The placement a field waits for until size places it.
const Rect kUnplaced(0x8000, 0, 0x8000, 0);

Window* Object::* member(Window* StatusBar::* m) { return static_cast<Window* Object::*>(m); }

}  // namespace

StatusBar::StatusBar() : FormWindow(0, Rect()) {
  if (!dialog) return;
  dialog->windowBrush(kLightGrey, 0, 5);
  dialog->setRegionType(rtBottom, 0);
  Rect place(0, 0, 0, kHeight);
  dialog->moveWindow(place);
  initControls();
  dialog->showWindow(frame::showStatusBar);
  clockTimer.callBack = CallBack(&StatusBar::showClock, this, evDefault);
  Event none;
  showClock(none);
  if (Window* applic = *Qel::pApplic()) applic->insertCallBack(CallBack(&StatusBar::showHint, this, evDoHelp));
  clockTimer.start(kClockPeriod);
}

StatusBar::~StatusBar() { clockTimer.kill(); }

void StatusBar::makeControls(Array& controls) {
  CallBack none;
  const struct {
    ClassType type;
    int parent;
    int ownRegion;
    Rect rect;
    long style;
    Window* StatusBar::* bound;
  } kFields[] = {
      {ctGroup, 0, kFrameRegion, kUnplaced, 0, &StatusBar::frameGroup},
      {ctRecess, kFrameRegion, 0, Rect(), static_cast<long>(Recess::kClosed), &StatusBar::messageField},
      {ctRecess, kFrameRegion, 0, Rect(), static_cast<long>(Recess::kClosed), &StatusBar::dateField},
      {ctRecess, kFrameRegion, 0, Rect(), static_cast<long>(Recess::kClosed), &StatusBar::timeField},
      {ctGroup, kFrameRegion, kReportRegion, Rect(), static_cast<long>(Recess::kClosed), &StatusBar::reportGroup},
      {ctRecess, kReportRegion, 0, Rect(0, 0, 170, 15), static_cast<long>(Recess::kClosed), &StatusBar::reportNameField},
      {ctRecess, kReportRegion, 0, Rect(172, 0, 40, 15), static_cast<long>(Recess::kClosed),
       &StatusBar::reportCountField},
  };
  for (const auto& f : kFields) {
    Attr attr(nullptr, f.rect, String(), 0, f.style);
    controls.insert(new Field(attr, none, Field::kindNone, 0, f.type, f.parent, f.ownRegion, this, member(f.bound)));
  }
}

void StatusBar::showText(String& text) {
  statusText = text;
  if (messageField) messageField->setWindowText(statusText.pText());
}

void StatusBar::showHint(Event& e) {
  e.handled = 0;
  const auto id = static_cast<std::int16_t>(e.wParam);
  if (id == hintId) return;
  hintId = id;
  if (!messageField) return;
  if (id) {
    messageField->setWindowText(String(id, 1).pText());
    return;
  }
  messageField->setWindowText(statusText.pText());
}

void StatusBar::reportProgress(Event& e) {
  e.handled = 0;
  if (!reportShown) {
    reportShown = 1;
    Event resize;
    size(resize);
    String name(reportTitle ? reportTitle() : String());
    name.pad(kReportNameLength);
    name.trim();
    if (reportNameField) reportNameField->setWindowText(name.pText());
  }
  const String count(std::to_string(reportCount ? reportCount() : 0L).c_str());
  if (reportCountField) reportCountField->setWindowText(count.pText());
}

void StatusBar::reportEnded(Event& e) {
  e.handled = 0;
  if (reportCountField) reportCountField->updateWindow(nullptr, 1, 1);
  reportShown = 0;
  Event resize;
  size(resize);
  const String file = exportedFile ? exportedFile() : String();
  if (!file.length()) return;
  String where = String(kReportWrittenTo, 1) + file;
  showText(where);
}

void StatusBar::showClock(Event& e) {
  e.handled = 0;
  Time now;
  now.dosTime(0);
  Date today;
  today.today();
  if (timeField) timeField->setWindowText(now.string().pText());
  if (dateField) dateField->setWindowText(today.string().pText());
}

void StatusBar::size(Event& e) {
  e.handled = 0;
  if (!frameGroup || !dialog) return;
  const Rect c = dialog->getClientRect();
  Rect frame(3, c.y + 4, c.width - 6, c.height - 7);
  frameGroup->moveWindow(frame);
  const Rect g = frameGroup->getClientRect();
  const int gw = g.width;
  const int gh = g.height;
  Rect time(gw - kTimeWidth, 0, kTimeWidth, gh);
  if (timeField) timeField->moveWindow(time);
  Rect date(gw - kClockWidth, 0, kDateWidth, gh);
  if (dateField) dateField->moveWindow(date);
  int reserved = kClockWidth;
  Rect report(-10000, -10000, 0, 0);
  if (reportShown) {
    report = Rect(gw - kReportReserve, 0, kReportWidth, gh);
    reserved = kReportReserve;
  }
  if (reportGroup) reportGroup->moveWindow(report);
  Rect message(0, 0, gw - reserved - kGap, gh);
  if (messageField) messageField->moveWindow(message);
}

void StatusBar::paint(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  const int w = dialog->getClientRect().width;
  dialog->pen(0x000000, PS_SOLID, 0);
  Line top(Point(0, 0), Point(w, 0));
  dialog->line(top);
  dialog->pen(0xFFFFFF, PS_SOLID, 0);
  Line highlight(Point(0, 1), Point(w, 1));
  dialog->line(highlight);
}

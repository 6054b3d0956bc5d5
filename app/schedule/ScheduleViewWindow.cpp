/*
 * Answers for schedule views whose day lives in a date edit: the day is read from that control on
 * every call, not kept in a field. Activation takes over the other views' date and doctor through
 * syncSchedule(0), and Add goes to viewdoctor for a new appointment.
 */
#include "app/schedule/ScheduleViewWindow.h"

#include "app/schedule/ViewDoctor.h"
#include "framework/core/BitMap.h"
#include "framework/core/Window.h"
#include "framework/ui/Dialog.h"

namespace {

constexpr int kSchedulePanel = 12;

}  // namespace

ScheduleViewWindow::ScheduleViewWindow(const Rect& size, int titleId, int sideBarItem, Record& initial, int hidden)
    : DataDocument(size, titleId, kSchedulePanel, sideBarItem, initial, hidden) {}

Date ScheduleViewWindow::scheduleDate() {
  // Blank as long as the form has no date edit.
  Date day(dateEdit ? dateEdit->getWindowLong() : static_cast<long>(Date::kBlank));
  return day;
}

long ScheduleViewWindow::buttonSet() { return static_cast<long>(Dialog::kCancel | Dialog::kAdd); }

void ScheduleViewWindow::onActivate(Event&) { syncSchedule(0); }

void ScheduleViewWindow::add(Event& e) {
  e.handled = 1;
  viewdoctor::openNewAppointment();
}

void ScheduleViewWindow::repaintForm(int update) {
  if (!dialog) return;
  if (BitMap* saved = dialog->pBitMapScreenSave()) saved->clear();
  dialog->updateWindow(nullptr, update, 1);
}

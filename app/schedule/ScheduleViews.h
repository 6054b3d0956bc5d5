#pragma once

#include "framework/core/Date.h"
#include "framework/core/Record.h"

class FormWindow;

// The schedule views' common date and doctor: the daily summary, monthly,
// multi-doctor, daily detailed and weekly views follow each other's date
// and doctor, a view brought forward takes over the others' values, and
// the appointment documents read them and tell the views which days
// changed. A view joins by answering the schedule questions of FormWindow
// (syncSchedule, scheduleDate, scheduleDoctor, refreshPending,
// appointmentsChanged).
namespace scheduleviews {

// The first open schedule view in the appointment document's order
// (monthly, multi-doctor, detailed daily, daily summary, weekly); null
// when none is open.
FormWindow* firstOpenView();
// Tells every open schedule view, in that order, that the appointments of
// the two dates changed (either may be the blank date).
void tellAppointmentsChanged(const Date& first, const Date& second);

// Tells the open view of one type to take over the others' date and
// doctor. Nothing happens while a view is already being told, so a view
// that changes its own date or doctor meanwhile sends nothing on.
void syncScheduleWindows(int typeId);
// Tells the four other view types, in the broadcasting view's own order.
void syncOtherScheduleViews(int ownTypeId);
// When found is null and a view of the type is open: its date and doctor
// go into date and doctor and it is answered; otherwise found.
FormWindow* adoptFromScheduleView(int typeId, FormWindow* found, Date& date, Record& doctor);
// The date and doctor a view of the type takes over: with reset today and
// the logged-on doctor, else the blank date and no doctor; replaced by the
// first open view of the type's adopt order.
void adoptedSchedule(int ownTypeId, int reset, Date& date, Record& doctor);

// 1 when the active document is another window whose refresh is still
// pending: a view's idle step then waits for the one in front.
int isFrontViewRefreshing(FormWindow* self);
// The doctor a stepper moves to from current, in the doctors' name order
// (direction +1 or -1): the first doctor past the current one with another
// provider number, so that rows sharing one number count as one doctor;
// with no doctor shown the first (or last) one. At the end of the list the
// last doctor reached, with no wrap-around.
Record nextScheduleDoctor(Record& current, int direction);
// 1 when the two doctor records name the same doctor (by key).
int isSameDoctor(Record& a, Record& b);

}  // namespace scheduleviews

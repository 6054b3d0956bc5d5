#pragma once

#include "framework/core/Date.h"
#include "framework/core/Record.h"

class FormWindow;

// The open schedule views as the appointment documents see them: the
// monthly, multi-doctor, detailed daily, daily summary and weekly views,
// asked in this order. A view joins by answering the schedule questions of
// FormWindow (scheduleDate, scheduleDoctor, appointmentsChanged).
namespace scheduleviews {

// The first open schedule view; null when none is open.
FormWindow* firstOpenView();
// Tells every open schedule view that the appointments of the two dates
// changed (either may be the blank date).
void tellAppointmentsChanged(const Date& first, const Date& second);

}  // namespace scheduleviews

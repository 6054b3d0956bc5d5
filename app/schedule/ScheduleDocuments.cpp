/*
 * Registers how the scheduling windows are created. addScheduleDocuments stores one small function
 * per document type in the builder table and hands the lookups a maker for the Available Times
 * picker. No window is created here; that happens when a stored function is called, so
 * registration has to come before the first opening.
 */
#include "app/schedule/ScheduleDocuments.h"

#include "app/documents/DocumentTypes.h"
#include "app/reference/AvailableTimesLookUp.h"
#include "app/schedule/AvailableTimesDialog.h"
#include "app/schedule/DailyScheduleDetailWindow.h"
#include "app/schedule/DailyScheduleSummaryWindow.h"
#include "app/schedule/MonthScheduleWindow.h"
#include "app/schedule/MultiDoctorScheduleWindow.h"
#include "app/schedule/PatientScheduleDoc.h"
#include "app/schedule/RecurringAppointmentWindow.h"
#include "app/schedule/ScheduleCodeWindows.h"
#include "app/schedule/ScheduleListWindow.h"
#include "app/schedule/WeekScheduleWindow.h"

namespace {

// A plain function, so that its address can be handed to setAvailableTimesMaker.
Window* makeAvailableTimes(FormWindow* caller) { return new AvailableTimesDialog(caller); }

}  // namespace

void addScheduleDocuments(DocumentBuilders& builders) {
  using A = DocumentArgs;
  builders[doc::kReapptCodes] = [](A& a) -> FormWindow* { return new ReapptCodeWindow(a.record, 0); };
  builders[doc::kScheduleGroups] = [](A& a) -> FormWindow* { return new ScheduleGroupWindow(a.record, 0); };
  // The one builder that also passes on a.first, ahead of the record.
  builders[doc::kAppointment] = [](A& a) -> FormWindow* { return new PatientScheduleDoc(a.first, a.record, 0); };
  builders[doc::kDailySummary] = [](A& a) -> FormWindow* { return new DailyScheduleSummaryWindow(a.record, 0); };
  builders[doc::kDailyDetail] = [](A& a) -> FormWindow* { return new DailyScheduleDetailWindow(a.record, 0); };
  // Takes the record alone, because this window's constructor has no argument for opening it
  // hidden.
  builders[doc::kRecurringAppointments] = [](A& a) -> FormWindow* { return new RecurringAppointmentWindow(a.record); };
  builders[doc::kScheduleList] = [](A& a) -> FormWindow* { return new ScheduleListWindow(a.record, 0); };
  builders[doc::kMonthSchedule] = [](A& a) -> FormWindow* { return new MonthScheduleWindow(a.record, 0); };
  builders[doc::kWeekSchedule] = [](A& a) -> FormWindow* { return new WeekScheduleWindow(a.record, 0); };
  builders[doc::kMultiDoctorSchedule] = [](A& a) -> FormWindow* { return new MultiDoctorScheduleWindow(a.record, 0); };
  setAvailableTimesMaker(&makeAvailableTimes);
}

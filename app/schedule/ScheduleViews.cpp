#include "app/schedule/ScheduleViews.h"

#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FormWindow.h"

namespace scheduleviews {

namespace {

constexpr int kViewOrder[] = {doc::kMonthSchedule, doc::kMultiDoctorSchedule, doc::kDailyDetail, doc::kDailySummary,
                              doc::kWeekSchedule};

}  // namespace

FormWindow* firstOpenView() {
  for (int type : kViewOrder) {
    if (FormWindow* view = documentOfType(type)) return view;
  }
  return nullptr;
}

void tellAppointmentsChanged(const Date& first, const Date& second) {
  const auto open = openDocuments();
  for (int type : kViewOrder) {
    for (FormWindow* view : open) {
      if (!view->isA(static_cast<ClassType>(type))) continue;
      Date a = first;
      Date b = second;
      view->appointmentsChanged(a, b);
    }
  }
}

}  // namespace scheduleviews

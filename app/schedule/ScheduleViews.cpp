/*
 * Keeps the open schedule views on one date and doctor by telling first and fetching second. A
 * view that changed calls syncOtherScheduleViews, which runs syncSchedule on the other types; a
 * told view then gets the values through adoptedSchedule, from the first open view in its own
 * asking order. Qel::onSchedSync is shared by these calls and keeps a told view from telling
 * others in turn. Changed appointment days and the stepping through doctors are handled here too.
 */
#include "app/schedule/ScheduleViews.h"

#include <array>
#include <utility>

#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FormWindow.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/TableViews.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "schema/Columns.h"

namespace scheduleviews {

namespace {

constexpr int kViewOrder[] = {doc::kMonthSchedule, doc::kMultiDoctorSchedule, doc::kDailyDetail, doc::kDailySummary,
                              doc::kWeekSchedule};

// Each view's orders: whom it tells after its own change, and whom it asks
// for the date and doctor it takes over.
struct ViewOrders {
  int typeId;
  std::array<int, 4> tells;
  std::array<int, 4> asks;
};

// The types form a ring: daily detail, multi-doctor, week, month, daily summary, and back to daily
// detail. A row tells the types after it and asks those before it, nearest first. A told view
// therefore meets the sender or an already updated view before an outdated one: after a change in
// the month view, the daily detail asks the summary, told just before it, and then the month. The
// two orders must be changed together.
constexpr ViewOrders kOrders[] = {
    {doc::kDailyDetail,
     {doc::kMultiDoctorSchedule, doc::kWeekSchedule, doc::kMonthSchedule, doc::kDailySummary},
     {doc::kDailySummary, doc::kMonthSchedule, doc::kWeekSchedule, doc::kMultiDoctorSchedule}},
    {doc::kMonthSchedule,
     {doc::kDailySummary, doc::kDailyDetail, doc::kMultiDoctorSchedule, doc::kWeekSchedule},
     {doc::kWeekSchedule, doc::kMultiDoctorSchedule, doc::kDailyDetail, doc::kDailySummary}},
    {doc::kMultiDoctorSchedule,
     {doc::kWeekSchedule, doc::kMonthSchedule, doc::kDailySummary, doc::kDailyDetail},
     {doc::kDailyDetail, doc::kDailySummary, doc::kMonthSchedule, doc::kWeekSchedule}},
    {doc::kDailySummary,
     {doc::kDailyDetail, doc::kMultiDoctorSchedule, doc::kWeekSchedule, doc::kMonthSchedule},
     {doc::kMonthSchedule, doc::kWeekSchedule, doc::kMultiDoctorSchedule, doc::kDailyDetail}},
    {doc::kWeekSchedule,
     {doc::kMonthSchedule, doc::kDailySummary, doc::kDailyDetail, doc::kMultiDoctorSchedule},
     {doc::kMultiDoctorSchedule, doc::kDailyDetail, doc::kDailySummary, doc::kMonthSchedule}},
};

const ViewOrders* ordersOf(int typeId) {
  for (const ViewOrders& o : kOrders) {
    if (o.typeId == typeId) return &o;
  }
  return nullptr;
}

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
      // Fresh copies for each view, because appointmentsChanged takes non-const references and
      // could alter the dates for the next one.
      Date a = first;
      Date b = second;
      view->appointmentsChanged(a, b);
    }
  }
}

void syncScheduleWindows(int typeId) {
  // A told view that changes its date or doctor broadcasts and so comes back here; the flag ends
  // that inner round at once.
  if (Qel::onSchedSync) return;
  Qel::onSchedSync = 1;
  if (FormWindow* view = documentOfType(typeId)) view->syncSchedule(0);
  Qel::onSchedSync = 0;
}

void syncOtherScheduleViews(int ownTypeId) {
  const ViewOrders* orders = ordersOf(ownTypeId);
  if (!orders) return;
  for (int type : orders->tells) syncScheduleWindows(type);
}

FormWindow* adoptFromScheduleView(int typeId, FormWindow* found, Date& date, Record& doctor) {
  if (found) return found;
  FormWindow* view = documentOfType(typeId);
  if (!view) return nullptr;
  // The first open view wins even when its own values are blank, so blanks can replace the reset
  // values too.
  date = view->scheduleDate();
  doctor = view->scheduleDoctor();
  return view;
}

void adoptedSchedule(int ownTypeId, int reset, Date& date, Record& doctor) {
  date = Date();
  doctor = Record();
  if (reset) {
    date.today();
    doctor = DocumentFrame::get().doctorRecord();
  }
  const ViewOrders* orders = ordersOf(ownTypeId);
  if (!orders) return;
  FormWindow* found = nullptr;
  for (int type : orders->asks) found = adoptFromScheduleView(type, found, date, doctor);
}

int isFrontViewRefreshing(FormWindow* self) {
  // self is left out, or the view in front would wait for its own refresh forever.
  FormWindow* front = activeDocument();
  return front && front != self && front->refreshPending() ? 1 : 0;
}

Record nextScheduleDoctor(Record& current, int direction) {
  namespace d = logondoctor;
  Vue doctors;
  List links(1);
  for (const auto& [field, column] : {std::pair{d::kKey, col::doctor::kKey}, std::pair{d::kSurname, col::doctor::kSurname},
                                      std::pair{d::kFirstName, col::doctor::kFirstname},
                                      std::pair{d::kAlias, col::doctor::kAlias},
                                      std::pair{d::kProvider, col::doctor::kProvider}}) {
    tableviews::addLink(links, field, Link::linkCharacter, column, 0);
  }
  tableviews::openView(doctors, links, {tbl::kDoctor}, tag::doctor::kName);
  const int step = direction < 0 ? -1 : 1;
  Record row = step > 0 ? doctors.goBeg() : doctors.goEnd();
  if (current.isBlank()) return row;
  String own = current.getString(d::kProvider);
  own.trim();
  // Rows are skipped until the current provider number has been met and then left behind: with
  // numbers 5, 5, 7 and a current 5, a forward step returns the 7. A number that is not in the
  // list leads to the last row walked to.
  bool met = false;
  while (!row.isBlank()) {
    String provider = row.getString(d::kProvider);
    provider.trim();
    if (provider == own) {
      met = true;
    } else if (met) {
      return row;
    }
    int moved = step;
    Record next = doctors.goOffSet(row, moved, 0);
    // goOffSet writes back how far it moved; 0 means the list ends here.
    if (moved == 0 || next.isBlank()) return row;
    row = next;
  }
  return row;
}

int isSameDoctor(Record& a, Record& b) { return a.compare(&b) == 0 ? 1 : 0; }

}  // namespace scheduleviews

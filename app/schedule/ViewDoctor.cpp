/*
 * Helpers the schedule views share for their doctor, window and grid. Doctor records pass through
 * here in the logondoctor layout: pickedDoctor converts a pick list row into it, and shortName and
 * stepDoctor read it. A picked or stepped doctor is only handed back; storing it and refreshing
 * remain the view's work. The grid helpers cover the ends of a scan, from the tables it reads and
 * the conversion of a row into a cell to the display of the finished rows.
 */
#include "app/schedule/ViewDoctor.h"

#include <windows.h>

#include <algorithm>

#include "app/documents/DataDocument.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/RecordGrid.h"
#include "app/schedule/ScheduleViews.h"
#include "app/schedule/SlotRowLayout.h"
#include "app/schedule/ViewRows.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

namespace viewdoctor {

namespace {

namespace d = logondoctor;
namespace a = dayappointment;

constexpr int kChosenKey = 3;
constexpr int kChosenSurname = 4;
constexpr int kChosenFirstName = 5;
constexpr int kChosenAlias = 6;
constexpr int kChosenProvider = 7;
constexpr int kInset = 2;
constexpr unsigned long kGridStyle = 0xC8000000UL;

using viewrows::trimmed;

// Returns a std::string copy, since pText() points into a temporary String that is gone after this
// statement.
std::string textOf(Record& r, int field) { return trimmed(r.getString(field)).pText(); }

}  // namespace

Record pickedDoctor(Record& chosen) {
  Record picked;
  picked.setString(chosen.getString(kChosenKey), d::kKey);
  picked.setString(chosen.getString(kChosenSurname), d::kSurname);
  picked.setString(chosen.getString(kChosenFirstName), d::kFirstName);
  picked.setString(chosen.getString(kChosenAlias), d::kAlias);
  picked.setString(chosen.getString(kChosenProvider), d::kProvider);
  return picked;
}

String shortName(const String& surname, const String& firstName) {
  String name = trimmed(surname);
  if (!name.length()) return String();
  String first = trimmed(firstName);
  // pad(1) brings the first name to one character, so "Smith" and "John" give "Smith, J".
  first.pad(1);
  name += String(", ");
  name += first;
  return name;
}

String shortName(Record& doctor) { return shortName(doctor.getString(d::kSurname), doctor.getString(d::kFirstName)); }

String caption(int titleId, const String& name) {
  String text(titleId, 1);
  if (name.length()) {
    text += String(" - ");
    text += name;
  }
  return text;
}

void stepDoctor(Record& current, int direction, const std::function<void(Record&)>& adopt) {
  Record next = scheduleviews::nextScheduleDoctor(current, direction);
  // A blank record comes from an empty doctor list, the same doctor from either end of it. adopt
  // is not called then, so a beep costs the view no new scan.
  if (next.isBlank() || scheduleviews::isSameDoctor(next, current)) {
    MessageBeep(0);
    return;
  }
  adopt(next);
}

void openNewAppointment() {
  Record blank;
  DocumentFrame::get().openDocument(doc::kAppointment, blank, 1);
}

void addAppointmentTables(List& tables) {
  tables.insert(new String(DataDocument::tablePath(tbl::kSchedule)));
  tables.insert(new String(DataDocument::tablePath(tbl::kPatient)));
}

void fillClient(Window* dialog, int leastHeight) {
  Window** client = Qel::pMdiClient();
  // A maximized child already fills the client, and moving it would disturb that state.
  if (!dialog || !client || !*client || Qel::isMdiChildMaximized()) return;
  const Rect area = (*client)->getClientRect();
  // The inset counts on both sides: a client of 800 by 500 gives 796 by 496. With a client height
  // of 300 the least height of 343 wins over 296, and the window reaches below the client's edge.
  Rect place(kInset, kInset, area.width - 2 * kInset, std::max(leastHeight, area.height - 2 * kInset));
  dialog->moveWindow(place);
  dialog->setRectInitial(place);
}

void addGrid(Array& fields, DataDocument* doc) {
  addRecordGrid(fields, doc, Rect(0, 0, 0, 0), kGridStyle, Field::kindNone);
}

void showPublished(Window* grid, Vue& display, int inPlace) {
  if (!grid) return;
  // Returns before the move to the top and the clearing of the selection, so a background refresh
  // does not lose the user's place.
  if (inPlace) {
    grid->refresh();
    return;
  }
  grid->setVue(display);
  grid->doTableMove(Table::kMoveBegin);
  grid->updateWindow(nullptr, 1, 1);
  grid->clearSelectRecords();
}

bool isOneOf(const Date& day, const Date& first, const Date& second) {
  // A blank day matches nothing, not even another blank date, so callers may pass a blank for a
  // date that does not apply.
  if (day.isBlank()) return false;
  return (!first.isBlank() && first.dayNumber == day.dayNumber) ||
         (!second.isBlank() && second.dayNumber == day.dayNumber);
}

kvo::schedule::CellAppointment cellAppointment(Record& appointment) {
  kvo::schedule::CellAppointment c;
  c.key = textOf(appointment, a::kKey);
  c.surname = textOf(appointment, a::kSurname);
  c.firstName = textOf(appointment, a::kFirstName);
  // Start and length arrive as text; the start becomes a time of day and the length a number.
  c.start = kvo::schedule::timeOfText(textOf(appointment, a::kStart));
  c.minutes = appointment.getString(a::kMinutes).value();
  return c;
}

}  // namespace viewdoctor

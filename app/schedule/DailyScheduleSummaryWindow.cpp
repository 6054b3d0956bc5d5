/*
 * Builds the day's slot rows in small idle steps and shows them through a separate display view. A
 * change of doctor, date or appointments restarts the pass; refreshStep feeds appointments from
 * gridVue to the builder, and finishPass publishes the rows to displayView and updates the
 * counters and the grid. A blank cursor marks both the start and the end of a pass, so finishPass
 * has to stop the idle job. Clicks and the report read the published rows, not the builder.
 */
#include "app/schedule/DailyScheduleSummaryWindow.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FormRows.h"
#include "app/documents/GridColumns.h"
#include "app/documents/TableViews.h"
#include "app/schedule/DaySlotRows.h"
#include "app/schedule/ScheduleBook.h"
#include "app/schedule/ScheduleTexts.h"
#include "app/schedule/ScheduleViews.h"
#include "app/schedule/SlotRowLayout.h"
#include "app/schedule/ViewRows.h"
#include "app/schedule/rules/DayRows.h"
#include "framework/core/Long.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Message.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"

namespace {

namespace ks = kvo::schedule;
namespace s = slotview;
namespace t = scheduletext;

constexpr int kSideBarItem = 1;
constexpr int kCountGroup = 32;
constexpr int kNone = -1;
constexpr long kChar = Link::linkCharacter;
constexpr long kNodePart = 0x10000000L;
// Four single columns (At, #, Min, OB) come before the patient groups, so counting from 1 the
// first group starts at column 5. Both numbers must follow any change in makeGridFields.
constexpr int kFirstGroupColumn = 5;
constexpr int kColumnsPerGroup = 4;
constexpr int kNewAppointment = 1;
constexpr int kOpenAppointment = 2;
constexpr int kInitialStart = 4;
constexpr long kRightEdit = ES_RIGHT;
// Each cell holds "SURNAME, I : REASON"; the columns are wide enough for a
// long surname with a long reason of an ordinary booking (120 pixels cut
// most of them), and the grid scrolls sideways to the later patients.
constexpr int kPatientWidths[s::kShownGroups] = {280, 281, 281, 282, 282, 282};
const char* const kPatientCaptions[s::kShownGroups] = {"Patient # 1", "Patient # 2", "Patient # 3",
                                                       "Patient # 4", "Patient # 5", "Patient # 6"};

// The block row's fields.
namespace blockrec {
constexpr int kKey = 0;
constexpr int kDoctor = 1;
constexpr int kDate = 3;
constexpr int kText = 4;
}  // namespace blockrec

using Row = FormRow<DailyScheduleSummaryWindow>;

void showNumber(Window* edit, long n) {
  if (edit) edit->setWindowText(std::to_string(n).c_str());
}

using viewrows::nextRow;

}  // namespace

DailyScheduleSummaryWindow::DailyScheduleSummaryWindow(Record& initial, int hidden)
    : DailyScheduleWindow(kTypeId, t::kDailySummaryTitle, kSideBarItem, initial, hidden) {
  // The block view and the display view are opened before finishConstruction, whose last step can
  // adopt a doctor and queue a pass that uses both.
  List blockLinks(1);
  tableviews::addLink(blockLinks, blockrec::kKey, kChar, col::doctbloc::kKey, 0);
  // Doctor and date are the two node parts, numbered 0 and 1. buildDayRows fills these two fields
  // to narrow the view to one doctor's day, with the date as ansi text rather than a day number.
  tableviews::addLink(blockLinks, blockrec::kDoctor, kChar | kNodePart, col::doctbloc::kDoctor, 0, 0);
  tableviews::addLink(blockLinks, blockrec::kDate, kChar | kNodePart, col::doctbloc::kDate, 0, 1);
  tableviews::addLink(blockLinks, blockrec::kText, kChar, col::doctbloc::kText, 0);
  tableviews::openView(blockView, blockLinks, {tbl::kDoctbloc}, tag::doctbloc::kDay);
  dayslots::openDisplayView(displayView);
  initDocument(1);
  if (gridTable) {
    // The grid is switched to the built rows, while gridVue stays the source of the appointments
    // that refreshStep walks through.
    gridTable->setVue(displayView);
    gridTable->insertCallBack(CallBack(&DailyScheduleSummaryWindow::gridButtonDown, this, evLButtonDown));
  }
  // Width 0 makes the window as wide as the client area less its insets, since the patient columns
  // need the room.
  finishConstruction(0);
}

// The idle job holds a callback to this object, so it is stopped before the members go.
DailyScheduleSummaryWindow::~DailyScheduleSummaryWindow() { pendingRefresh.stop(); }

int DailyScheduleSummaryWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

void DailyScheduleSummaryWindow::makeFields(Array& fields) {
  // The date group ends at 4 + 92 = 96, and the count group runs from 99 to 194, just before the
  // header group at 197.
  makeDayFields(fields, 92);
  const Row rows[] = {
      {ctGroup, 0, kCountGroup, 99, 4, 95, 25, "", kNone, 0x1, 0, nullptr},
      {ctEdit, kCountGroup, 0, 3, 3, 28, 19, "", kNone, 0x80001, kRightEdit,
       &DailyScheduleSummaryWindow::appointmentsEdit},
      {ctEdit, kCountGroup, 0, 33, 3, 29, 19, "", kNone, 0x80001, kRightEdit, &DailyScheduleSummaryWindow::bookedEdit},
      {ctEdit, kCountGroup, 0, 64, 3, 28, 19, "", kNone, 0x80001, kRightEdit,
       &DailyScheduleSummaryWindow::overbookedEdit},
  };
  addFormRows(fields, this, rows, std::size(rows));
  addGrid(fields);
}

void DailyScheduleSummaryWindow::makeGridFields(Array& columns) {
  constexpr long kText = Field::kindTextAlt;
  std::vector<GridColumn> spec = {
      {"At", s::kTime, 60, Field::kindTime},
      {"#", s::kCount, 28, kText, true},
      {"Min", s::kMinutes, 28, kText, true},
      {"OB", s::kBeyond, 28, kText, true},
  };
  // Six groups of four columns follow the four single ones, 28 in all. gridButtonDown divides by
  // four to find the group, so a column added here must be counted there too.
  for (int k = 0; k < s::kShownGroups; ++k) {
    spec.push_back({"For", s::field(k, s::kEntryLength), 28, kText});
    spec.push_back({"S", s::field(k, s::kEntryStatus), 14, kText});
    spec.push_back({"EC", s::field(k, s::kEntryEligibility), 21, kText});
    spec.push_back({kPatientCaptions[k], s::field(k, s::kEntryName), kPatientWidths[k], kText});
  }
  addGridColumns(columns, s::kKey, spec, false);
}

// Used for a new doctor or date: the source view is moved to that day at once, the rows follow at
// idle time, and with updateInPlace at 0 the grid goes back to its top when they are published.
void DailyScheduleSummaryWindow::showDay() {
  Record node;
  int fragment = 0;
  gridNodeRecord(node, fragment);
  updateInPlace = 0;
  queueRefresh();
}

// Either date may be blank, and one match with the shown day is enough to rebuild. The rebuild is
// in place, so the grid is not sent back to its top.
void DailyScheduleSummaryWindow::appointmentsChanged(Date& first, Date& second) {
  const long shown = scheduleDate().dayNumber;
  const bool touches = (!first.isBlank() && first.dayNumber == shown) || (!second.isBlank() && second.dayNumber == shown);
  if (!touches) return;
  updateInPlace = 1;
  queueRefresh();
}

void DailyScheduleSummaryWindow::refresh(Event& e) {
  e.handled = 1;
  updateInPlace = 1;
  queueRefresh();
}

void DailyScheduleSummaryWindow::initRecord(Event&) {
  if (!dateEdit) return;
  Date today;
  today.today();
  // The date goes into its field first, because gridNodeRecord and the header read it back from
  // there.
  dateEdit->setWindowLong(today.dayNumber);
  Record node;
  int fragment = 0;
  gridNodeRecord(node, fragment);
  repaintHeader();
}

void DailyScheduleSummaryWindow::queueRefresh() {
  // Clearing the cursor discards a half-finished pass: the next step sees it blank, starts the
  // builder afresh and reads from the first appointment.
  cursor = Record();
  pendingRefresh.start(CallBack(&DailyScheduleSummaryWindow::refreshStep, this, evIdle));
}

void DailyScheduleSummaryWindow::buildDayRows() {
  const String number = provider();
  Date day = scheduleDate();
  Record hoursRow = DocumentFrame::get().doctorHoursRecord(number, 0);
  const ks::OfficeHours hours = officeHoursOf(hoursRow);
  Record node;
  node.setString(number, blockrec::kDoctor);
  node.setString(day.ansi(0), blockrec::kDate);
  blockView.setNodeRecord(node);
  Record block = blockView.goBeg();
  blockText = block.isBlank() ? String() : block.getString(blockrec::kText);
  blockText.trim();
  // The weekday index counts from Sunday as 0, and a blank day also uses entry 0. The day counts
  // as blocked when a block row exists, even if its text is empty.
  builder.startDay(hours.day[day.isBlank() ? 0 : day.dayOfWeek()], !block.isBlank());
  showBlockedCaption();
}

// Rewrites the caption set by the base class, with the block text between title and doctor. Title
// "T", text "Away" and name "N" give "T : Away - N"; empty parts are left out together with their
// separators.
void DailyScheduleSummaryWindow::showBlockedCaption() {
  if (!dialog) return;
  String caption(title, 1);
  if (blockText.length()) {
    caption += String(" : ");
    caption += blockText;
  }
  const String name = doctorName();
  if (name.length()) {
    caption += String(" - ");
    caption += name;
  }
  dialog->setWindowText(caption.pText());
}

void DailyScheduleSummaryWindow::placeAppointment() { builder.place(dayslots::viewAppointment(cursor)); }

void DailyScheduleSummaryWindow::refreshStep(Event& e) {
  e.handled = 1;
  // While the front view is refreshing, this one gives way and leaves its cursor alone, so a later
  // idle step continues from the same place.
  if (scheduleviews::isFrontViewRefreshing(this)) return;
  // A blank cursor means a new pass. On a day without appointments it stays blank after goBeg, the
  // loop is skipped and the empty slots are published in the same step.
  if (cursor.isBlank()) {
    buildDayRows();
    cursor = gridVue.goBeg();
  }
  // Places up to five appointments, then returns to the idle loop. Twelve appointments take steps
  // of 5, 5 and 2; ten take two steps, as the cursor is already blank after the tenth.
  for (int n = 0; n < kAppointmentsPerStep && !cursor.isBlank(); ++n) {
    placeAppointment();
    cursor = nextRow(gridVue, cursor);
  }
  if (cursor.isBlank()) finishPass();
}

void DailyScheduleSummaryWindow::finishPass() {
  // Without the stop, the next idle step would find the blank cursor and begin the whole pass
  // again.
  pendingRefresh.stop();
  std::vector<Record> rows = dayslots::slotRecords(builder);
  dayslots::publishSlotRows(updateInPlace, displayView, rows);
  counts = builder.counts();
  showNumber(appointmentsEdit, counts.appointments);
  showNumber(bookedEdit, counts.booked);
  showNumber(overbookedEdit, counts.overbooked);
  if (!gridTable) return;
  // An update in place redraws the grid where it stands; otherwise the view is set again, the grid
  // moves to the first row and the selection is cleared.
  if (updateInPlace) {
    gridTable->refresh();
    return;
  }
  gridTable->setVue(displayView);
  gridTable->doTableMove(Table::kMoveBegin);
  gridTable->updateWindow(nullptr, 1, 1);
  gridTable->clearSelectRecords();
}

void DailyScheduleSummaryWindow::gridButtonDown(Event& e) {
  e.handled = 0;
  const int column = static_cast<int>(e.wParam);
  // Remembers the clicked group for gridDoubleClick. Columns 5 to 8 give group 0 and 9 to 12 group
  // 1; a column before 5 is raised to 0 by max and also counts as group 0.
  patientGroup = static_cast<std::int16_t>(std::max(column - kFirstGroupColumn, 0) / kColumnsPerGroup);
}

void DailyScheduleSummaryWindow::gridDoubleClick(Event& e) {
  e.handled = 1;
  if (!gridTable) return;
  Record row = gridTable->getRecord();
  // The group comes from the last button press. A column past the last group, such as 29, gives
  // (29 - 5) / 4 = 6 and is held to 5 here.
  const int group = std::min<int>(patientGroup, s::kShownGroups - 1);
  String key = row.getString(s::field(group, s::kEntryKey));
  key.trim();
  Record answers;
  MessageBeep(0);
  if (key.length()) {
    const int answer = Message::make(t::kBookedText, t::kBookedTitle, Message::kAdd | Message::kView | Message::kCancel,
                                     Message::kQuestion, 1, answers);
    // View is answered as kAnswerNo and opens the cell's appointment by its key; Add is kAnswerYes
    // and goes on to the new appointment at the row's time.
    if (answer == Message::kAnswerNo) {
      Record open;
      open.setString(key, 0);
      DocumentFrame::get().openDocument(doc::kAppointment, open, kOpenAppointment);
      return;
    }
    if (answer != Message::kAnswerYes) return;
  } else if (Message::make(t::kNotBookedText, t::kNotBookedTitle, Message::kYes | Message::kNo, Message::kQuestion, 1,
                           answers) != Message::kAnswerYes) {
    return;
  }
  Record fresh;
  fresh.setString(row.getString(s::kTime), kInitialStart);
  DocumentFrame::get().openDocument(doc::kAppointment, fresh, kNewAppointment);
}

List DailyScheduleSummaryWindow::reportRecords() {
  Window* frame = *Qel::pApplic();
  // The run number is drawn once and used both in the written rows and in the parameters, which
  // ties the report to these rows. The parameters depend on their order: day, day, run, three
  // empty strings, provider.
  String run = frame ? frame->nextNumber(kRunCounter, 0, 0) : String();
  writeReportRows(run);
  List parameters(1);
  const long day = scheduleDate().dayNumber;
  parameters.insert(new Long(day));
  parameters.insert(new Long(day));
  parameters.insert(new String(run));
  for (int n = 0; n < 3; ++n) parameters.insert(new String());
  parameters.insert(new String(provider()));
  return parameters;
}

void DailyScheduleSummaryWindow::writeReportRows(String& runNumber) {
  namespace r = col::rptdump;
  DocumentFrame& frame = DocumentFrame::get();
  // The scratch table is emptied before the new rows are written.
  frame.purgeReportDump();
  Qel::setHourGlass(1);
  Date today;
  today.today();
  const String doctorKey = doctor.getString(0);
  // Reads the published rows, so while a pass is running the report gets the result of the last
  // finished one.
  for (Record shown = displayView.goBeg(); !shown.isBlank(); shown = nextRow(displayView, shown)) {
    Record out;
    out.setString(runNumber, r::kRunid);
    out.setString(provider(), r::kProvider);
    out.setString(doctorKey, r::kDoctorkey);
    out.setString(shown.getString(s::kTime), r::kSlottime);
    out.setString(shown.getString(s::kCount), r::kSlotcount);
    out.setString(shown.getString(s::kMinutes), r::kSlotmin);
    out.setString(shown.getString(s::kBeyond), r::kOverbook);
    for (int g = 0; g < s::kShownGroups; ++g) {
      // Length, status and name lie in repeating threes, while eligibility, patient key and reason
      // are runs of six. Group 2 therefore goes to kFor1 + 6 but kEc1 + 2.
      out.setString(shown.getString(s::field(g, s::kEntryLength)), r::kFor1 + 3 * g);
      out.setString(shown.getString(s::field(g, s::kEntryStatus)), r::kS1 + 3 * g);
      out.setString(shown.getString(s::field(g, s::kEntryName)), r::kName1 + 3 * g);
      out.setString(shown.getString(s::field(g, s::kEntryEligibility)), r::kEc1 + g);
      out.setString(shown.getString(s::field(g, s::kEntryPatient)), r::kPatkey1 + g);
      out.setString(shown.getString(s::field(g, s::kEntryReason)), r::kReason1 + g);
    }
    out.setLong(today.dayNumber, r::kDate);
    frame.writeReportDump(out);
  }
  Qel::setHourGlass(0);
}

/*
 * Gives the base answers of the frame's services, which a main frame overrides, and finds the
 * frame that documents talk to. Most answers here are blank, 0 or empty bodies, but the text
 * counters and the doctor password check do real work on tables located through the application
 * window. Building any frame, the fallback one included, first hides the private columns from the
 * database log.
 */
#include "app/documents/DocumentFrame.h"

#include <functional>

#include "app/documents/CounterService.h"
#include "app/documents/FrameMessage.h"
#include "app/documents/ReportQueue.h"
#include "app/documents/TableLocator.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/data/LogDataBase.h"
#include "framework/data/Vue.h"
#include "schema/Catalogue.h"
#include "schema/Columns.h"
#include "schema/PrivateColumns.h"

namespace {

// The counters of the data directory the application window names: its
// ODOMETER path less the table's name.
int withCounters(const std::function<void(CounterService&)>& use) {
  Window** applic = Qel::pApplic();
  if (!applic || !*applic) return 0;
  const String path = (*applic)->tablePath(tbl::kOdometer, 0);
  const String name = TableLocator::tableName(tbl::kOdometer);
  // A path shorter than the table name can't end in it, and the subtraction below would give a
  // negative length.
  if (path.length() < name.length()) return 0;
  TableLocator locator;
  locator.dataDirectory = String(path);
  // With the path "C:\DATA\ODOMETER" and the name "ODOMETER", 16 less 8 keeps the first 8
  // characters, "C:\DATA\".
  locator.dataDirectory.subString(0, path.length() - name.length());
  CounterService counters(locator);
  counters.open();
  use(counters);
  return 1;
}

}  // namespace

DocumentFrame::DocumentFrame() { hidePrivateColumns(); }

void DocumentFrame::hidePrivateColumns() {
  for (const schema::Table& table : schema::tables()) {
    for (int column = 0; column < static_cast<int>(table.columns.size()); ++column) {
      if (schema::isPrivateColumn(table, column)) LogDataBase::hideColumn(table.pName, column);
    }
  }
}

void DocumentFrame::showView(int, int) {}
void DocumentFrame::documentActivated() {}
void DocumentFrame::showStatusText(const String&, int) {}
void DocumentFrame::lookUp(Event&) {}
Record DocumentFrame::doctorRecord() { return Record(); }
Record DocumentFrame::setupRecord() { return Record(); }
// The base supervisor and log-on guards answer 0, which counts as refused, so without a program
// frame the functions behind them stay closed.
int DocumentFrame::requireSupervisor() { return 0; }
int DocumentFrame::checkSupervisorPassword(const String&, int) { return 0; }
void DocumentFrame::supervisorLogOff() {}
int DocumentFrame::requireDoctorLogon() { return 0; }
int DocumentFrame::reindexAll() { return 0; }

String DocumentFrame::takeCounterText(int counter, int& ok) {
  // Cleared first because withCounters may return without calling the lambda; the caller then gets
  // an empty text with ok 0.
  ok = 0;
  String value;
  withCounters([&](CounterService& counters) { value = counters.takeText(counter, ok); });
  return value;
}

int DocumentFrame::storeCounterText(int counter, const String& value) {
  // Stays 0 when withCounters finds no application window or usable path, so the caller sees that
  // nothing was stored.
  int ok = 0;
  withCounters([&](CounterService& counters) { ok = counters.storeText(counter, value); });
  return ok;
}

Record DocumentFrame::eligibilityRequest(Record& record, int) { return record; }

// Answers 0 only for a row that is found and has a password left after trimming; the second
// argument is not used here, so nobody is asked. An override that accepts passwords has to handle
// that 0 itself.
int DocumentFrame::checkDoctorPassword(const String& doctorKey, int) {
  if (!doctorKey.length()) return 1;
  Window** applic = Qel::pApplic();
  if (!applic || !*applic) return 1;
  Vue doctors;
  List links(1);
  links.insert(new Link(col::doctor::kKey, Link::linkCharacter, col::doctor::kKey, 0, 0));
  links.insert(new Link(col::doctor::kPassword, Link::linkCharacter, col::doctor::kPassword, 0, 0));
  doctors.setLinks(links);
  List paths(1);
  paths.insert(new String((*applic)->tablePath(tbl::kDoctor, 0)));
  doctors.setDataBases(paths);
  // The seek below looks up a doctor key, so the key's index has to be chosen before it.
  doctors.body()->indexNumber = tag::doctor::kKey;
  String key(doctorKey);
  int found = 0;
  Record row = doctors.seek(key, found);
  return !found || !String(row.getString(col::doctor::kPassword)).trim().length() ? 1 : 0;
}

void DocumentFrame::openDocument(int, Record&, int, int, int) {}
Record DocumentFrame::doctorHoursRecord(const String&, int) { return Record(); }
AccountChanges* DocumentFrame::accountChanges() { return nullptr; }

ReportQueue& DocumentFrame::reportQueue() {
  // Built on the first call and then shared by all callers, so the returned reference stays valid
  // after the call.
  static ReportQueue idle;
  return idle;
}

int DocumentFrame::isSupervisorAccepted() { return 0; }
int DocumentFrame::isDoctorBox(Window*) { return 0; }
void DocumentFrame::askLogOn() {}
void DocumentFrame::showCalendar() {}
void DocumentFrame::notImplemented() { frame::notImplemented(); }
String DocumentFrame::labName() { return String(); }
void DocumentFrame::takeLaboratory(Record&) {}
void DocumentFrame::purgeReportDump() {}
int DocumentFrame::writeReportDump(Record&) { return 0; }

String DocumentFrame::dayAccessCode() { return String(); }

void DocumentFrame::startRefreshTimer() {}

void DocumentFrame::reloadSetup() {}

void DocumentFrame::configureRas() {}

// The application window is looked up again on each call, so a frame created later is picked up.
// The cast succeeds only when that window's class also derives from DocumentFrame; a null window
// or another class gives the shared fallback object.
DocumentFrame& DocumentFrame::get() {
  static DocumentFrame none;
  Window** applic = Qel::pApplic();
  auto* frame = applic ? dynamic_cast<DocumentFrame*>(*applic) : nullptr;
  return frame ? *frame : none;
}

/*
 * Gives documents the fallback answers of a frame and finds the real one: get() casts the window
 * that Qel names and, when that is no DocumentFrame, answers one shared static object. The counter
 * methods work even in the fallback, since both go through withCounters, which sets up a locator
 * and a CounterService for a single call.
 */
#include "app/shell/DocumentFrame.h"

#include <functional>

#include "app/shell/CounterService.h"
#include "app/shell/TableLocator.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "schema/Columns.h"

namespace {

// The counters of the data directory the application window names: its
// ODOMETER path less the table's name.
int withCounters(const std::function<void(CounterService&)>& use) {
  Window** applic = Qel::pApplic();
  if (!applic || !*applic) return 0;
  const String path = (*applic)->tablePath(tbl::kOdometer, 0);
  const String name = TableLocator::tableName(tbl::kOdometer);
  if (path.length() < name.length()) return 0;
  TableLocator locator;
  locator.dataDirectory = String(path);
  // Cutting the name off the end leaves the directory with its separator: a 16-character path
  // ending in an 8-character name keeps its first 8.
  locator.dataDirectory.subString(0, path.length() - name.length());
  CounterService counters(locator);
  counters.open();
  use(counters);
  return 1;
}

}  // namespace

void DocumentFrame::showView(int, int) {}
void DocumentFrame::lookUp(Event&) {}
Record DocumentFrame::doctorRecord() { return Record(); }
int DocumentFrame::requireSupervisor() { return 0; }

String DocumentFrame::takeCounterText(int counter, int& ok) {
  // Cleared first because withCounters can return without running the callback.
  ok = 0;
  String value;
  withCounters([&](CounterService& counters) { value = counters.takeText(counter, ok); });
  return value;
}

int DocumentFrame::storeCounterText(int counter, const String& value) {
  int ok = 0;
  withCounters([&](CounterService& counters) { ok = counters.storeText(counter, value); });
  return ok;
}

Record DocumentFrame::eligibilityRequest(Record& record, int) { return record; }

DocumentFrame& DocumentFrame::get() {
  static DocumentFrame none;
  Window** applic = Qel::pApplic();
  auto* frame = applic ? dynamic_cast<DocumentFrame*>(*applic) : nullptr;
  return frame ? *frame : none;
}

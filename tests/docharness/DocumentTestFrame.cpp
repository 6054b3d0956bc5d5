#include "tests/docharness/DocumentTestFrame.h"

#include "app/shell/TableLocator.h"
#include "framework/core/List.h"
#include "schema/Catalogue.h"
#include "schema/Columns.h"

namespace kvo::test {

DocumentTestFrame::DocumentTestFrame(Attr& attr, CallBack& callBack) : Frame(attr, callBack) {}

void DocumentTestFrame::setDataDirectory(const std::string& folder) {
  dataDirectory = folder;
  if (!dataDirectory.empty() && dataDirectory.back() != '\\') dataDirectory += '\\';
  odometer = Vue();
  List paths(1);
  paths.insert(new String(tablePath(tbl::kOdometer, 0)));
  odometer.setDataBases(paths);
}

String DocumentTestFrame::tablePath(int tableId, int) {
  const schema::Table* table = schema::tableById(tableId);
  if (!table || dataDirectory.empty()) return String();
  if (tableId == tbl::kLabcode0 && TableLocator::isSafeTableName(String(labCodeTable.c_str()))) {
    return String((dataDirectory + labCodeTable).c_str());
  }
  return String((dataDirectory + table->pName).c_str());
}

String DocumentTestFrame::nextNumber(int counter, int, int startIfBlank) {
  if (!odometer.body() || odometer.body()->tables.empty()) return String();
  return odometer.nextCounter(counter, startIfBlank);
}

void DocumentTestFrame::showView(int panel, int item) { viewsShown.emplace_back(panel, item); }

void DocumentTestFrame::lookUp(Event& e) {
  ++lookUps;
  if (onLookUp) onLookUp(e);
}

int DocumentTestFrame::requireSupervisor() {
  ++supervisorAsked;
  return supervisorAnswer;
}

}  // namespace kvo::test

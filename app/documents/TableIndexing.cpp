#include "app/documents/TableIndexing.h"

#include <windows.h>

#include "app/documents/DataDocument.h"
#include "app/documents/FrameMessage.h"
#include "app/documents/StringIds.h"
#include "app/documents/TableViews.h"
#include "framework/core/Qel.h"
#include "framework/core/Time.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace tableindexing {

namespace {

constexpr long kCharacter = 0x8;

// In client/server mode the frame names a table without its folder; its
// file is looked for in the data directory all the same.
String filePath(int tableId) {
  String path = DataDocument::tablePath(tableId);
  const bool bare = Qel::cbVersion == 1 || Qel::isOdbc;
  if (bare && Qel::pStringData && Qel::pStringData->length()) {
    String folder = *Qel::pStringData;
    const char last = folder.pText()[folder.length() - 1];
    if (last != '\\' && last != '/') folder = folder + String("\\");
    path = folder + path;
  }
  return path + String(".DBF");
}

bool fileExists(const String& path) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA(path.pText(), &found);
  if (h == INVALID_HANDLE_VALUE) return false;
  FindClose(h);
  return !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

void emptyTable(Vue& view) {
  view.body()->indexNumber = 0;
  for (Record row = view.goBeg(); !row.isBlank(); row = view.goBeg()) {
    int deleted = 0;
    view.del(row, 0, deleted);
    if (!deleted) return;
  }
}

String nowText() {
  Time now;
  now.dosTime(0);
  return now.string();
}

// Indexes one table whose file exists; the window (the main window when
// none is given) is repainted around it. A missing table is skipped.
int indexTable(const IndexedTable& t, Window* window, IndexSelection* log) {
  if (DataDocument::tablePath(t.tableId).length() == 0 || !fileExists(filePath(t.tableId))) return 1;
  Window** applic = Qel::pApplic();
  Window* shown = window ? window : (applic ? *applic : nullptr);
  if (shown) shown->updateWindow(nullptr, 1, 0);
  const String name(t.tableId, 1);
  const String text = String(str::kIndexingFile, 1) + name;
  const String title(str::kIndexing, 1);
  Message* wait = Message::make(Message::kOk, Message::kStop, text.pText(), title.pText());
  if (wait) wait->updateWindow(nullptr, 1, 0);
  Qel::setHourGlass(1);
  Vue view;
  List links(1);
  tableviews::addLink(links, 0, kCharacter, 0, 0);
  tableviews::openView(view, links, {t.tableId}, 0);
  if (log) {
    String padded(name);
    padded.pad(8);
    log->writeLog(String("    Indexing - ") + padded + String(" From: ") + nowText());
  }
  if (t.tableId == tbl::kRptdump) emptyTable(view);
  const int done = view.index(t.purgeFirst, 0, 0);
  if (log) log->writeLog(String(" To: ") + nowText() + String("\r\n"));
  Qel::setHourGlass(0);
  if (wait) wait->close();
  if (shown) shown->updateWindow(nullptr, 1, 0);
  if (done) return 1;
  Record answer;
  Message::make((String(str::kNotIndexed, 1) + name).pText(), title.pText(), Message::kOk, frame::kStop, 1, answer);
  return 0;
}

std::vector<IndexedTable> group(std::initializer_list<int> ids) {
  std::vector<IndexedTable> tables;
  for (int id : ids) tables.push_back({id, id == tbl::kPatient ? 1 : 0});
  return tables;
}

// The prescription groups hold no tables.
constexpr int kPrescriptions = 3;
constexpr int kPrescriptionCodes = 9;

}  // namespace

const std::vector<std::vector<IndexedTable>>& tableGroups() {
  static const std::vector<std::vector<IndexedTable>> groups = {
      group({tbl::kPatient, tbl::kCredit, tbl::kInsuranc, tbl::kDefault, tbl::kAddress, tbl::kPatcode, tbl::kProvince,
             tbl::kObeccode, tbl::kMemohold}),
      group({tbl::kClaim, tbl::kService, tbl::kPayment, tbl::kPayxclai, tbl::kRahead, tbl::kRaitem, tbl::kSpeccode,
             tbl::kErrcode, tbl::kExpcode}),
      group({tbl::kLabrepor, tbl::kLabrepde, tbl::kLabreqxr, tbl::kLabreq, tbl::kLabreqte, tbl::kLab, tbl::kLablist}),
      group({}),
      group({tbl::kVisit, tbl::kVisitdia}),
      group({tbl::kDoctor, tbl::kMoney, tbl::kRefer, tbl::kDocthour, tbl::kRaslog, tbl::kRainfo, tbl::kVersion}),
      group({tbl::kHospital}),
      group({tbl::kFeecode, tbl::kExcode, tbl::kSupercod}),
      group({tbl::kDiagcode, tbl::kLabcode0}),
      group({}),
      group({tbl::kReport, tbl::kRptdump}),
      group({tbl::kMail, tbl::kSchedule, tbl::kSchednot, tbl::kDoctbloc, tbl::kSchedgrp, tbl::kReappt}),
  };
  return groups;
}

const std::vector<IndexedTable>& indexedTables() {
  static const std::vector<IndexedTable> tables = [] {
    std::vector<IndexedTable> all;
    for (const auto& g : tableGroups()) all.insert(all.end(), g.begin(), g.end());
    return all;
  }();
  return tables;
}

int indexTableGroups(int doIt, Window* window, int all, IndexSelection* selection) {
  int taken = 0;
  int allDone = 1;
  IndexSelection* log = window ? selection : nullptr;
  for (int g = 0; g < kGroupCount; ++g) {
    if (g == kPrescriptions || g == kPrescriptionCodes) continue;
    if (!all && !(selection && selection->isGroupTicked(g))) continue;
    taken = 1;
    if (!doIt) continue;
    for (const IndexedTable& t : tableGroups()[static_cast<std::size_t>(g)]) {
      if (!indexTable(t, window, log)) allDone = 0;
    }
  }
  return all ? allDone : taken;
}

}  // namespace tableindexing

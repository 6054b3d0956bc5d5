/*
 * Packs and re-indexes tables in a fixed order of groups. indexTableGroups picks the groups and
 * hands each of their tables to indexTable, which opens a view on it, has the view rebuild the
 * indexes and reports a failure without stopping the run. One WaitingMessage serves all tables of
 * a run. The window passed in is repainted around the work and also decides whether a log is kept.
 */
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

// The window given, or the main window.
void repaint(Window* window) {
  Window** applic = Qel::pApplic();
  Window* shown = window ? window : (applic ? *applic : nullptr);
  if (shown) shown->updateWindow(nullptr, 1, 0);
}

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
  // A folder that bears the table's file name does not count.
  return !(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

void emptyTable(Vue& view) {
  view.body()->indexNumber = 0;
  // Each deletion makes another row the first, so the loop asks for the first row again; a row
  // that will not go has to end it, or it would never end.
  for (Record row = view.goBeg(); !row.isBlank(); row = view.goBeg()) {
    int deleted = 0;
    view.del(row, 0, deleted);
    if (!deleted) return;
  }
}

String waitText(int tableId) { return String(str::kIndexingFile, 1) + String(tableId, 1); }

// The waiting message stays up for the whole run and names each table in
// turn: a box put up and taken down for every table costs the display a
// window each time, which some displays answer only after a pause. It is
// made as wide as the widest of its texts.
class WaitingMessage {
 public:
  ~WaitingMessage() {
    if (box) box->close();
  }

  void show(int tableId) {
    // The box is made once and only gets new text afterwards. If it cannot be made, indexing goes
    // on without it and the next table tries again.
    if (!box) {
      const String title(str::kIndexing, 1);
      box = Message::make(Message::kOk, Message::kStop, widestText().pText(), title.pText());
    }
    if (!box) return;
    box->setText(waitText(tableId).pText());
    box->updateWindow(nullptr, 1, 0);
  }

 private:
  static String widestText() {
    String widest;
    int widestExtent = -1;
    for (const IndexedTable& t : indexedTables()) {
      const String text = waitText(t.tableId);
      // Without a default font the number of characters stands in for the width.
      const int extent = Qel::pFontDefault ? Qel::getTextExtent(text, *Qel::pFontDefault) : text.length();
      if (extent > widestExtent) {
        widest = text;
        widestExtent = extent;
      }
    }
    return widest;
  }

  Message* box = nullptr;
};

String nowText() {
  Time now;
  now.dosTime(0);
  return now.string();
}

// Indexes one table whose file exists; the window (the main window when
// none is given) is repainted around it. A missing table is skipped.
int indexTable(const IndexedTable& t, WaitingMessage& wait, Window* window, IndexSelection* log) {
  // Answers 1, as a table that is not there is no failure of the run.
  if (DataDocument::tablePath(t.tableId).length() == 0 || !fileExists(filePath(t.tableId))) return 1;
  repaint(window);
  wait.show(t.tableId);
  Qel::setHourGlass(1);
  Vue view;
  List links(1);
  tableviews::addLink(links, 0, kCharacter, 0, 0);
  tableviews::openView(view, links, {t.tableId}, 0);
  if (log) {
    String padded(t.tableId, 1);
    // The log line is written in two pieces, so a run that breaks off still leaves the name and
    // start time of the table it was at.
    padded.pad(8);
    log->writeLog(String("    Indexing - ") + padded + String(" From: ") + nowText());
  }
  // These rows are scratch, so they are deleted first and the index call that follows packs them
  // away.
  if (t.tableId == tbl::kRptdump) emptyTable(view);
  const int done = view.index(t.purgeFirst, 0, 0);
  if (log) log->writeLog(String(" To: ") + nowText() + String("\r\n"));
  Qel::setHourGlass(0);
  repaint(window);
  if (done) return 1;
  Record answer;
  const String title(str::kIndexing, 1);
  Message::make((String(str::kNotIndexed, 1) + String(t.tableId, 1)).pText(), title.pText(), Message::kOk,
                frame::kStop, 1, answer);
  return 0;
}

std::vector<IndexedTable> group(std::initializer_list<int> ids) {
  std::vector<IndexedTable> tables;
  for (int id : ids) tables.push_back({id, id == tbl::kPatient ? 1 : 0});
  return tables;
}

// The prescription groups hold no tables.
constexpr int kPrescriptions = 3;
// This number and kPrescriptions are places in tableGroups and have to move with its entries.
constexpr int kPrescriptionCodes = 9;

}  // namespace

// A group's place in the list is the number given to isGroupTicked, so the empty groups at 3 and 9
// keep the later ones at their numbers. The list has to hold kGroupCount entries, as the run
// indexes it up to that count.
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
  // Without a window there is no log, even when a selection is given.
  IndexSelection* log = window ? selection : nullptr;
  {
    // The inner block closes the box before the last repaint, so the window is drawn again where
    // the box stood.
    WaitingMessage wait;
    for (int g = 0; g < kGroupCount; ++g) {
      if (g == kPrescriptions || g == kPrescriptionCodes) continue;
      // With neither all nor a selection no group is taken, and the answer is 0.
      if (!all && !(selection && selection->isGroupTicked(g))) continue;
      taken = 1;
      // taken is set already, so a call with doIt 0 gets its answer without touching a table.
      if (!doIt) continue;
      for (const IndexedTable& t : tableGroups()[static_cast<std::size_t>(g)]) {
        if (!indexTable(t, wait, window, log)) allDone = 0;
      }
    }
  }
  repaint(window);
  return all ? allDone : taken;
}

}  // namespace tableindexing

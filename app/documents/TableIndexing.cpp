#include "app/documents/TableIndexing.h"

#include <windows.h>

#include "app/documents/DataDocument.h"
#include "app/documents/FrameMessage.h"
#include "app/documents/StringIds.h"
#include "app/documents/TableViews.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace tableindexing {

namespace {

constexpr long kCharacter = 0x8;

void repaintMainWindow() {
  Window** applic = Qel::pApplic();
  if (applic && *applic) (*applic)->updateWindow(nullptr, 1, 0);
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

int indexTable(const IndexedTable& t, WaitingMessage& wait) {
  if (DataDocument::tablePath(t.tableId).length() == 0 || !fileExists(filePath(t.tableId))) return 1;
  repaintMainWindow();
  wait.show(t.tableId);
  Qel::setHourGlass(1);
  Vue view;
  List links(1);
  tableviews::addLink(links, 0, kCharacter, 0, 0);
  tableviews::openView(view, links, {t.tableId}, 0);
  if (t.tableId == tbl::kRptdump) emptyTable(view);
  const int done = view.index(t.purgeFirst, 0, 0);
  Qel::setHourGlass(0);
  repaintMainWindow();
  if (done) return 1;
  Record answer;
  const String title(str::kIndexing, 1);
  Message::make((String(str::kNotIndexed, 1) + String(t.tableId, 1)).pText(), title.pText(), Message::kOk,
                frame::kStop, 1, answer);
  return 0;
}

}  // namespace

const std::vector<IndexedTable>& indexedTables() {
  static const std::vector<IndexedTable> tables = [] {
    std::vector<IndexedTable> all = {{tbl::kPatient, 1}};
    for (int id : {tbl::kCredit,   tbl::kInsuranc, tbl::kDefault,  tbl::kAddress,  tbl::kPatcode,  tbl::kProvince,
                   tbl::kObeccode, tbl::kMemohold, tbl::kClaim,    tbl::kService,  tbl::kPayment,  tbl::kPayxclai,
                   tbl::kRahead,   tbl::kRaitem,   tbl::kSpeccode, tbl::kErrcode,  tbl::kExpcode,  tbl::kLabrepor,
                   tbl::kLabrepde, tbl::kLabreqxr, tbl::kLabreq,   tbl::kLabreqte, tbl::kLab,      tbl::kLablist,
                   tbl::kVisit,    tbl::kVisitdia, tbl::kDoctor,   tbl::kMoney,    tbl::kRefer,    tbl::kDocthour,
                   tbl::kRaslog,   tbl::kRainfo,   tbl::kVersion,  tbl::kHospital, tbl::kFeecode,  tbl::kExcode,
                   tbl::kSupercod, tbl::kDiagcode, tbl::kLabcode0, tbl::kReport,   tbl::kRptdump,  tbl::kMail,
                   tbl::kSchedule, tbl::kSchednot, tbl::kDoctbloc, tbl::kSchedgrp, tbl::kReappt}) {
      all.push_back({id, 0});
    }
    return all;
  }();
  return tables;
}

int indexTableGroups(int doIt) {
  if (!doIt) return 1;
  int allDone = 1;
  {
    WaitingMessage wait;
    for (const IndexedTable& t : indexedTables()) {
      if (!indexTable(t, wait)) allDone = 0;
    }
  }
  repaintMainWindow();
  return allDone;
}

}  // namespace tableindexing

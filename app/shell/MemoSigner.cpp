/*
 * Works through the *.DBF files of the data path as a state machine driven by idle calls. With no
 * table in hand a call takes up the next file; otherwise it signs the record at the cursor and
 * moves on, or drops the table when the record is gone or the last one is done. The file search,
 * the table and the cursor are kept between calls, so the pass can pause at any step. It ends when
 * the search finds no further file.
 */
#include "app/shell/MemoSigner.h"

#include <windows.h>

#include <string>

#include "app/documents/ServiceText.h"
#include "app/shell/SiteSettings.h"
#include "framework/core/List.h"
#include "framework/core/Qel.h"
#include "framework/data/DataBase.h"
#include "framework/data/Link.h"
#include "framework/ui/Message.h"

MemoSigner::MemoSigner(SiteSettings& settings) : settings(settings) {}

int MemoSigner::signMemos() {
  if (Qel::memoSignatureInited) return 0;
  // Both conditions are asked at every call, so a pass halts during an upgrade and later goes on
  // from the same cursor. With no isCommStation function set, nothing is signed.
  if (!isCommStation || !isCommStation()) return 0;
  if (isUpgradeRunning && isUpgradeRunning()) return 0;
  // Put together before the step, so it shows the file and count as the previous call left them.
  String progress = String(text::services::kMemoSignProgress, 1) + fileName + String(" ") +
                    String(std::to_string(signCount).c_str());
  if (!isSigning) {
    if (!takeNextTable()) {
      // A count of 0 here means the search found no file at all, and then the pass is not recorded
      // as done in the settings.
      if (signCount != 0) settings.writeFlag(SiteSettings::kMemoSigned, 1);
      Qel::memoSignatureInited = 1;
      progress = String();
    }
  } else if (signCurrentRecord()) {
    advance();
  } else {
    finishTable();
  }
  if (showStatus) showStatus(progress);
  return 1;
}

int MemoSigner::takeNextTable() {
  int found = 0;
  if (signCount == 0) {
    const std::string pattern = std::string(dataPath.pText()) + "*.DBF";
    found = search.first(pattern.c_str(), 0);
  } else {
    found = search.next();
  }
  if (!found) return 0;
  // Being non-zero, this also tells the next call to continue the search instead of starting it
  // over.
  signCount = 1;
  std::string name = search.name;
  const size_t dot = name.find('.');
  // The table is opened by its name without the extension: for CLAIM.DBF that is CLAIM, while the
  // progress text keeps the full file name.
  if (dot != std::string::npos) name.erase(dot);
  fileName = String(search.name);
  openTable(String(name.c_str()));
  return 1;
}

void MemoSigner::openTable(const String& name) {
  List links(1);
  links.insert(new Link(0, Link::linkCharacter | Link::linkAutoKey, 0, 0, 0));
  Vue view;
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(Qel::cbVersion == 1 ? name : dataDirectory + name));
  view.setDataBases(paths);
  view.body()->indexNumber = 0;
  memoColumns.clear();
  DataBase* rows = view.pDataBaseAt(0, 1);
  // Returning early leaves isSigning at 0, so the next idle call moves on to the next file. Tables
  // without memo columns and empty tables are passed over in the same way.
  if (!rows) return;
  for (int column = 0; view.getFieldName(column, 0).length(); ++column) {
    if (view.isFieldMemo(column, 0)) memoColumns.push_back(column);
  }
  if (memoColumns.empty()) return;
  rows->goTop();
  if (rows->isEof()) return;
  table = view;
  isSigning = 1;
  cursorKey = rows->getString(0);
  cursorRepeat = 0;
}

int MemoSigner::signCurrentRecord() {
  DataBase* rows = table.pDataBaseAt(0, 1);
  if (!rows) return 0;
  String key = cursorKey;
  int repeat = cursorRepeat;
  // The table may have changed since the last idle call, so the record is looked up again by key
  // and repeat number. A different repeat number, the end of the table or another key means it is
  // no longer there.
  rows->skip(key, repeat, 1);
  if (repeat != cursorRepeat || rows->isEof() || !(rows->getString(0) == cursorKey)) return 0;
  // A row that stays locked elsewhere keeps its memo texts; the pass goes on.
  if (cursorKey.length() == 0 || !rows->lockFresh()) return 1;
  for (int column : memoColumns) {
    String text = rows->getString(column);
    if (text.length()) rows->setString(text, column);
  }
  rows->flushTable();
  rows->unlock();
  ++signCount;
  return 1;
}

void MemoSigner::advance() {
  DataBase* rows = table.pDataBaseAt(0, 1);
  if (!rows) {
    finishTable();
    return;
  }
  String key = rows->getString(0);
  int step = 1;
  rows->skip(key, step, 0);
  if (step != 1 || rows->isEof()) {
    finishTable();
    return;
  }
  const String next = rows->getString(0);
  // Keys A, A, B give the cursors A with 0, A with 1 and B with 0.
  cursorRepeat = next == cursorKey ? cursorRepeat + 1 : 0;
  cursorKey = next;
}

void MemoSigner::finishTable() {
  table = Vue();
  isSigning = 0;
  memoColumns.clear();
}

void MemoSigner::resignAllMemos() {
  MessageBeep(0);
  Record none;
  const int answer = Message::make(text::services::kResignQuestion, text::services::kResignTitle,
                                   Message::kYes | Message::kNo, Message::kQuestion, 1, none);
  if (answer != Message::kAnswerYes) return;
  // Both done flags are cleared, and the count of 0 makes the search begin again from the first
  // file. A table still in hand is dropped so that the new pass does not start in its middle.
  settings.writeFlag(SiteSettings::kMemoSigned, 0);
  Qel::memoSignatureInited = 0;
  signCount = 0;
  finishTable();
  search.close();
  Qel::onIdle = 1;
}

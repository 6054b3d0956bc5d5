#pragma once

#include <functional>
#include <vector>

#include "framework/core/String.h"
#include "framework/data/Vue.h"
#include "framework/services/find_t.h"

class SiteSettings;

// Signs the memo texts of every table once for the whole practice, on the
// communications station, one record per idle call: each record with memo
// columns has its memo texts stored again, which gives them the data
// layer's signature. Records are taken by their position in the key order,
// so records that share a key are all signed, each in its own row.
class MemoSigner {
 public:
  explicit MemoSigner(SiteSettings& settings);

  // The idle step: 0 when there is nothing (more) to sign, else 1.
  int signMemos();
  // The support operation: asks, then has every table signed again.
  void resignAllMemos();

  // The data path searched for "*.DBF" and the folder the tables are
  // opened in, each with its trailing "\".
  String dataPath;
  String dataDirectory;
  std::function<int()> isCommStation;
  // A database structure upgrade is replacing tables.
  std::function<int()> isUpgradeRunning;
  std::function<void(const String& text)> showStatus;

  // 0 until the search began; 1 when a table is taken up, plus one for
  // every record signed.
  long signCount = 0;

 private:
  int takeNextTable();
  void openTable(const String& name);
  // 0 when the record to sign could not be found again.
  int signCurrentRecord();
  void advance();
  void finishTable();

  SiteSettings& settings;
  find_t search;
  String fileName;
  Vue table;
  int isSigning = 0;
  std::vector<int> memoColumns;
  // The record to sign next: its key and how many records of the same key
  // come before it.
  String cursorKey;
  int cursorRepeat = 0;
};

#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "framework/core/List.h"
#include "framework/core/Rep.h"
#include "framework/core/String.h"
#include "framework/core/VueCode.h"
#include "framework/data/DataBase.h"
#include "framework/data/Link.h"

// A key-fragment group: its links by their position (extra); holes stay empty.
using LinkGroup = std::vector<std::optional<Link>>;
using LinkGroups = std::vector<LinkGroup>;
using LinkList = std::vector<Link>;

// The body of a view, shared by every copy of its handle: the tables, the
// links and their groups, the node, the order and the buffer.
class KVO_API VueRep : public Rep {
 public:
  VueRep() = default;
  VueRep(const VueRep&) = delete;
  VueRep& operator=(const VueRep&) = delete;
  ~VueRep() override = default;

  int nodeFragment = 0;
  // The column links of each table (index = table number); a table that
  // got no link has no list.
  std::vector<std::unique_ptr<LinkList>> tableLinks;
  // Buffered records and buffered deletions (Records, owned).
  List buffer{1};
  List pendingDeletes{1};
  // The view's tables; a table that failed to open keeps its place.
  std::vector<std::unique_ptr<DataBase>> tables;
  int indexNumber = -1;
  String deleteTable;
  int deleteIndex = 0;
  int deleteMessageId = 0;
  int deleteCascade = 0;
  // 1: display order is index order; -1: reversed.
  int direction = 1;
  LinkGroups existGroups;
  int isBuffered = 0;
  // A view without tables (its rows live in the buffer only) seeks on this
  // record field; -1: it does not seek.
  int searchField = -1;
  // A view whose order is not led by the column its search box serves (a
  // number sought among rows walked by date) seeks by reading its node's
  // rows in order for this record field; -1: it seeks in its index.
  int scanField = -1;
  int isBufferChanged = 0;
  int isCopy = 0;
  LinkGroups nodeGroups;
  // Empty: the whole primary table.
  String nodeKey;
  LinkList autoKeyLinks;
  int isDataSource = 0;
  LinkGroups relateGroups;
  LinkList requiredLinks;
  LinkGroups uniqueGroups;
  // Index of unique group u; a missing or negative entry switches its check off.
  std::vector<int> uniqueIndexes;
  // Outcome of the last write.
  VueCode writeCode = vcOk;
  int writeField = 0;
  // The record whose last write failed, its row as that write read it and
  // as it was writing it (the primary table's columns the view writes;
  // none when it stopped before).
  struct FailedWrite {
    String key;
    std::vector<String> read;
    std::vector<String> writing;
  };
  FailedWrite failedWrite;
  // The primary row as the write being made writes it.
  std::vector<String> writingRow;
};

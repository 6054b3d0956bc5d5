#pragma once

#include <vector>

class String;
class Window;

// Re-indexing of the practice's tables, group by group: each table is
// packed and given freshly built indexes by the data layer. Index All, the
// weekly offer, the Ministry processing and the structure upgrade take
// every group; the set-up window takes the groups ticked in it, at once or
// at a set time, and a run at a set time logs each table.
namespace tableindexing {

struct IndexedTable {
  int tableId;
  // PATIENT only: rows with a blank surname go before the pack.
  int purgeFirst;
};

constexpr int kGroupCount = 12;

// The twelve groups in the order of the set-up window's boxes, each with its
// tables in the order they are indexed. The prescription groups are empty.
const std::vector<std::vector<IndexedTable>>& tableGroups();
// Every table of every group, in the order a full re-index walks them.
const std::vector<IndexedTable>& indexedTables();

// What a run over chosen groups asks of the window that chose them.
class IndexSelection {
 public:
  virtual ~IndexSelection() = default;
  virtual int isGroupTicked(int group) = 0;
  // One piece of the run's log, written at once; nothing while no log is open.
  virtual void writeLog(const String& text) = 0;
};

// all non-zero takes every group; otherwise the groups the selection has
// ticked. doIt 0 only answers whether a group would be taken. With doIt set
// every table of a taken group whose file exists is indexed behind a
// waiting message that names each table in turn; a window given is repainted around each table and gets
// a log line per table through the selection. Answers 1 when a group was
// taken (the empty groups never count); with all set, 0 when a table could
// not be indexed, after its message.
int indexTableGroups(int doIt, Window* window = nullptr, int all = 1, IndexSelection* selection = nullptr);

}  // namespace tableindexing

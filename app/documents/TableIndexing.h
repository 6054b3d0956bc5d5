#pragma once

#include <vector>

// Re-indexing of the practice's tables: each table is packed and given
// freshly built indexes by the data layer. The groups a user can pick one by
// one come with the set-up window; until then every table is in one group,
// taken in the order a full re-index walks them.
namespace tableindexing {

struct IndexedTable {
  int tableId;
  // PATIENT only: rows with a blank surname go before the pack.
  int purgeFirst;
};

// The tables of a full re-index, in the order they are indexed.
const std::vector<IndexedTable>& indexedTables();

// doIt 0 only answers whether a group would be taken. With doIt set every
// table whose file exists is indexed behind one waiting message that names
// each table in turn; a table that
// cannot be indexed is named in a message and the others go on. Answers 1
// when every existing table was indexed.
int indexTableGroups(int doIt);

}  // namespace tableindexing

// Appends in bulk mode: blocks of rows, each one statement in a
// transaction of its own.
#include <algorithm>
#include <cstdlib>

#include "platform/xbase/Result.h"
#include "platform/xbase-client/ServerTable.h"
#include "platform/xbase-client/ServerTableShared.h"

namespace xclient {

using namespace xbase;

namespace {

// Rows per block: as many as one statement's parameters allow, at most 500.
std::int64_t blockRows(std::size_t fieldCount) {
  return std::min<std::int64_t>(500, 30000 / static_cast<std::int64_t>(fieldCount + 2));
}

}  // namespace

int ServerTable::beginBulk() {
  const int rc = commit();
  if (rc != rSuccess) return rc;
  bulk = Bulk{};
  bulk.isOn = true;
  return rSuccess;
}

// A block's transaction takes the append lock for itself, so that the
// record numbers it gives out follow each other; the server's counter is
// set to the last of them before the block commits.
int ServerTable::startBlock() {
  int rc = session.begin();
  if (rc != 0) return rc;
  std::vector<SqlRow> rows;
  rc = session.run("SELECT CASE WHEN pg_try_advisory_xact_lock_shared(CAST(? AS bigint)) AND "
                   "pg_try_advisory_xact_lock(CAST(? AS bigint)) THEN nextval(pg_get_serial_sequence(?, 'recno')) END",
                   {value(recordKey(packLock)), value(recordKey(0)), value(sqlTable)}, &rows);
  if (rc == 0 && (rows.empty() || rows[0][0].isNull)) rc = rLocked;
  // A refused lock within a block of writes leaves the block as it was.
  if (rc == rLocked && session.isInBlock()) return rc;
  if (rc != 0) {
    session.rollback();
    return rc;
  }
  bulk.next = std::strtoll(rows[0][0].text.c_str(), nullptr, 10);
  return rSuccess;
}

int ServerTable::bulkAppend() {
  if (bulk.error != 0) return bulk.error;
  if (bulk.next == 0) {
    const int rc = startBlock();
    if (rc != rSuccess) return rc;
  }
  bulk.params.push_back(value(bulk.next));
  valuesOf(bulk.params);
  current = bulk.next++;
  ++bulk.rows;
  onEof = false;
  onBof = false;
  clearPending();
  keepHeldRow();
  return bulk.rows < blockRows(fields.size()) ? rSuccess : flushBulk();
}

int ServerTable::flushBulk() {
  if (bulk.rows == 0) return bulk.error;
  // The rows of the block's held writes go first, in the order written.
  if (const int sent = sendHeld(); sent != 0) {
    bulk.error = sent;
    bulk.rows = 0;
    bulk.next = 0;
    bulk.params.clear();
    return sent;
  }
  std::vector<SqlValue> row;
  const std::string one = "(CAST(? AS bigint), " + valuesOf(row) + ")";
  // The rows and the server's counter in one statement.
  std::string sql = "WITH i AS (INSERT INTO " + sqlTable + " (recno, " + columnList() + ") VALUES " + one;
  for (std::int64_t r = 1; r < bulk.rows; ++r) sql += ", " + one;
  sql += ") SELECT setval(pg_get_serial_sequence(?, 'recno'), CAST(? AS bigint))";
  bulk.params.push_back(value(sqlTable));
  bulk.params.push_back(value(bulk.next - 1));
  int rc = session.run(sql, bulk.params);
  if (rc == 0) rc = session.commit();
  if (rc != 0) {
    if (session.lastState() == uniqueViolation) rc = rUnique;
    session.rollback();
    bulk.error = rc;
  }
  bulk.rows = 0;
  bulk.next = 0;
  bulk.params.clear();
  return rc;
}

// The row waits for the server, but its key is known: as the engine's key
// of the selected tag.
void ServerTable::keepHeldRow() {
  isKeyKnown = pSelected && pSelected->type == ValueType::Character;
  if (!isKeyKnown) {
    dropWindow();
    return;
  }
  currentKey = pSelected->key.evaluate(buffer.data()).text;
  keepAppended(currentKey);
}

int ServerTable::endBulk() {
  const int rc = flushBulk();
  bulk = Bulk{};
  return rc;
}

}  // namespace xclient

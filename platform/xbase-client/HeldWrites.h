#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/xbase-client/OdbcSession.h"

// Writes of rows held back within a block of writes: each is the UPDATE of
// one row under the block's own lock of it, and the held writes of a table
// go to the server together, in one statement, before anything reads that
// table or reads the row again, and at the block's end at the latest. A
// pass's step so writes its rows in one round trip per table instead of
// one per row. A block that is lost drops them unsent: nothing of it is
// written outside its transaction.
namespace xclient {

struct HeldWrite {
  std::int64_t record = 0;
  std::vector<int> memos;  // the memo fields the write sets, per field
  std::string sql;         // the row's UPDATE, answering its recno and version
  std::vector<SqlValue> params;
  // Told the row's version once the server has the write.
  std::function<void(std::int64_t record, const std::string& version)> onWritten;
};

class HeldWrites {
 public:
  // The write held for a row, or null.
  const HeldWrite* find(const std::string& table, std::int64_t record) const;
  // Replaces the row's earlier held write, which the new one includes.
  void hold(const std::string& table, HeldWrite write);
  bool holds(const std::string& table) const;
  // Sends the table's held writes in one statement: 0, or the failure, with
  // the block lost (also when a row was not written).
  int send(OdbcSession& session, const std::string& table);
  int sendAll(OdbcSession& session);
  void forget() { tables.clear(); }

 private:
  std::map<std::string, std::vector<HeldWrite>> tables;
};

}  // namespace xclient

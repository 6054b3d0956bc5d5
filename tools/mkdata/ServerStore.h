#pragma once

#include <string>

#include "platform/xbase-client/OdbcSession.h"
#include "tools/mkdata/TableStore.h"

namespace mkdata {

// The tables on a database server, in the form the client library reads.
// Everything goes into the session's open transaction, so a run that fails
// leaves the server as it was.
class ServerStore : public TableStore {
 public:
  explicit ServerStore(xclient::OdbcSession& session) : session_(session) {}
  bool create(const std::string& path, const schema::Table& table, std::string& error) override;
  std::unique_ptr<TableAppender> openForAppend(const std::string& path, const schema::Table& table,
                                               std::string& error) override;

 private:
  xclient::OdbcSession& session_;
};

// Copies every table of a local data directory (the catalogue's and any
// other, such as a laboratory's own code table) to the server with its
// rows, record numbers and delete marks, and creates the catalogue tables
// the directory lacks. Runs in the session's open transaction.
bool copyToServer(const std::string& directory, xclient::OdbcSession& session, std::vector<std::string>& lines,
                  std::string& error);

// The marker that keeps local-mode workstations out of a data directory
// whose tables live on a server.
bool writeServerMarker(const std::string& directory, std::string& error);

}  // namespace mkdata

#pragma once

#include <string>

// Where the client finds its server: KVO.INI beside the program maps the
// server id and process id of the command line to an ODBC connection text
// (section [Servers], key "<server id>:<process id>", else "<server id>").
// The text names the server, database and user but never a password: the
// password comes from the server's own means outside the data directory
// and the INI file (a pgpass file, or a DSN of the ODBC manager).
namespace xclient {

// The connection text, empty when KVO.INI has none for the ids.
std::string connectionFor(const std::string& serverId, const std::string& processId);
// True when the text carries a password (PWD= or PASSWORD=).
bool holdsPassword(const std::string& connection);
// The reason of a failed connect from the driver's state and message
// (a ConnectResult).
int connectFailureOf(const std::string& state, const std::string& message);

}  // namespace xclient

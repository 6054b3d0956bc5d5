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

// The value of a key of the connection text (keys compare case-blind,
// "sslmode" finds SSLmode=); empty when the text has none.
std::string valueOf(const std::string& connection, const char* key);
// The server's host as the text names it (Server=, else Host=); with a
// data source (DSN=) and no host in the text, the data source's own.
std::string hostOf(const std::string& connection);
// The text's sslmode, else the data source's; empty when neither says.
std::string sslModeOf(const std::string& connection);
// True for a host that is this machine: none named, localhost, a loopback
// address or this computer's name.
bool isThisMachine(const std::string& host, const std::string& computerName);
// The workstation's warning for a connection to another machine that is
// not encrypted ("" when none is due): the server's address as it answers
// it (empty over a local socket) and whether it says the line is encrypted.
std::string unencryptedWarning(const std::string& host, const std::string& serverAddress, bool encrypted);

}  // namespace xclient

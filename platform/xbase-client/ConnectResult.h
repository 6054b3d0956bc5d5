#pragma once

// Why a connection to the server at start failed, as the client library's
// connect answers it: each a negative code that the data layer turns into
// its message saying what to mend.
namespace xclient {

enum ConnectResult : int {
  connectDone = 0,
  connectNoText = -120,       // KVO.INI has no connection text for the ids
  connectPassword = -121,     // the connection text carries a password
  connectNoPassword = -122,   // the server asks for a password and none is found
  connectLogin = -123,        // the server refused the user or the password
  connectNoDatabase = -124,   // the database does not exist on the server
  connectUnknownHost = -125,  // the server's host name is not known
  connectNoAnswer = -126,     // nothing answers at the host and port
  connectNoDriver = -127,     // the ODBC driver of the text is not installed
};

}  // namespace xclient

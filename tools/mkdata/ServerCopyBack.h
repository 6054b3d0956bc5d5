#pragma once

#include <string>
#include <vector>

#include "platform/xbase-client/OdbcSession.h"

namespace mkdata {

// Copies every table of the server back into a local data directory: each
// with the fields and tags the server describes, every row at its record
// number with its delete mark, the field texts as the engine stores them
// and the memo texts; a record number the server lacks becomes a blank
// record marked deleted. Refused where the directory holds a table
// already. Removes the marker that kept local-mode workstations out.
bool copyFromServer(const std::string& directory, xclient::OdbcSession& session, std::vector<std::string>& lines,
                    std::string& error);

}  // namespace mkdata

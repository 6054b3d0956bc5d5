#pragma once

#include <string>

namespace kvo::ministry {

// The practice's data directory as the main frame set it from the command
// line, with a closing backslash; empty before the frame set it. In
// client/server mode the table paths name the server's tables, not a
// folder, so the exchange's own files are placed by this one.
std::string frameDataFolder();

}  // namespace kvo::ministry

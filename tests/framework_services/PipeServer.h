#pragma once

#include <string>

// The far end of the pipe loopback: the test executable started again with
// "--kvo-pipe-server=<pipe> <ready event>" serves one client, echoing every
// block it reads until a block reads "quit", and exits. Answers the command
// line for starting such a child.
std::string pipeServerCommandLine(const std::string& pipeName, const std::string& readyEvent);

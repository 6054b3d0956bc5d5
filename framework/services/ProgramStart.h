#pragma once

#include <string>
#include <vector>

#include "framework/core/Api.h"

// Starts a program by its full path, never through a shell: the program's
// path is quoted as the first word of its command line and every argument
// is quoted where it needs it, so spaces and shell signs in a path or name
// stay inside their argument. A path or command line longer than Windows
// takes is refused rather than cut.
namespace programstart {

constexpr std::size_t kMaxPath = 259;
constexpr std::size_t kMaxCommandLine = 32766;

struct Result {
  int started = 0;
  // The system's error code when the start failed (0 when refused for length).
  unsigned long error = 0;
};

// The argument as the C runtime reads it back: bare when it holds no space,
// tab or quote, otherwise quoted with its backslashes doubled before a quote.
KVO_API std::string quotedArgument(const std::string& argument);
// The command line: the program's quoted path, then the arguments; empty
// when the path or the whole line is over the limit.
KVO_API std::string commandLine(const std::string& program, const std::vector<std::string>& arguments,
                                const std::string& rawTail = std::string());
// Starts the program with the arguments (and, after them, a tail passed on
// exactly as given) shown with the show command; waits for nothing.
KVO_API Result start(const std::string& program, const std::vector<std::string>& arguments, int show,
                     const std::string& rawTail = std::string());

}  // namespace programstart

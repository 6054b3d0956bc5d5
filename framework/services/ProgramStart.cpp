/*
 * Builds a quoted Windows command line and starts a process with it. start relies on commandLine,
 * which passes each argument through quotedArgument; an empty line means refusal, before any
 * process is created. The path is also given separately as the application name, so Windows need
 * not work it out from the line.
 */
#include "framework/services/ProgramStart.h"

#include <windows.h>

namespace programstart {

std::string quotedArgument(const std::string& argument) {
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string::npos) return argument;
  std::string out = "\"";
  std::size_t backslashes = 0;
  for (char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // One backslash before a quote becomes three: two stand for the backslash and the third
    // escapes the quote.
    if (c == '"') backslashes = backslashes * 2 + 1;
    out.append(backslashes, '\\');
    backslashes = 0;
    out += c;
  }
  // Trailing backslashes are doubled, otherwise the last one would escape the closing quote.
  out.append(backslashes * 2, '\\');
  out += '"';
  return out;
}

std::string commandLine(const std::string& program, const std::vector<std::string>& arguments,
                        const std::string& rawTail) {
  if (program.empty() || program.size() > kMaxPath || program.find('"') != std::string::npos) return std::string();
  std::string line = "\"" + program + "\"";
  for (const std::string& argument : arguments) line += " " + quotedArgument(argument);
  if (!rawTail.empty()) line += " " + rawTail;
  if (line.size() > kMaxCommandLine) return std::string();
  return line;
}

Result start(const std::string& program, const std::vector<std::string>& arguments, int show,
             const std::string& rawTail) {
  Result result;
  std::string line = commandLine(program, arguments, rawTail);
  if (line.empty()) return result;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = static_cast<WORD>(show);
  PROCESS_INFORMATION process{};
  if (!CreateProcessA(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    result.error = GetLastError();
    return result;
  }
  // Closing the handles does not end the new process.
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  result.started = 1;
  return result;
}

}  // namespace programstart

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tools/copy/CopyUtility.h"

int main(int argc, char** argv) {
  // A drive that is not ready or lost fails the call instead of asking.
  SetErrorMode(SEM_FAILCRITICALERRORS);
  std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  kvocopy::SystemFiles files;
  kvocopy::CopyUtility copy(words, files, [](const std::string& line) {
    std::fputs(line.c_str(), stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
  });
  return copy.run();
}

// Feeds any bytes, cut into lines, to the readers of the names of files the
// Ministry sends and leaves in folders: every line must be taken or refused,
// never read outside its text or give a name that is not a plain file name.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/ministry/formats/ClaimFileName.h"
#include "app/ministry/formats/EdtResponse.h"
#include "app/ministry/formats/RaDisketteName.h"

using namespace kvo::ministry;

namespace {

std::vector<std::string> linesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t from = 0;
  for (std::size_t at = bytes.find('\n'); at != std::string::npos; at = bytes.find('\n', from)) {
    lines.push_back(bytes.substr(from, at - from));
    from = at + 1;
  }
  lines.push_back(bytes.substr(from));
  return lines;
}

bool isPlainName(const std::string& name) {
  return name.find_first_of("/\\:") == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string> names = linesOf(std::string(reinterpret_cast<const char*>(data), size));
  for (const std::string& name : names) {
    edtKindOfFileName(name);
    disketteDrive(name);
    std::string doctor, base, free;
    if (!readRaDisketteName(name, doctor, base)) continue;
    if (!isPlainName(base)) std::abort();
    auto isTaken = [&](const std::string& candidate) {
      for (const std::string& other : names) {
        if (other == candidate) return true;
      }
      return false;
    };
    if (freeRaName(base, isTaken, free) && !isPlainName(free)) std::abort();
  }
  const int highest = highestSequence(names, names.front());
  if (highest < 0) std::abort();
  return 0;
}

#pragma once

#include <fstream>
#include <string>

namespace kvo::test {

// Marks every row of a table file (path of the .DBF) whose first field
// begins with key as deleted, its fields kept, as another xBase tool leaves
// a deleted row; answers how many it marked.
inline int markDeletedInDbf(const std::string& path, const std::string& key) {
  std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
  if (!file.is_open()) return 0;
  unsigned char header[12] = {};
  file.read(reinterpret_cast<char*>(header), sizeof header);
  const unsigned count = header[4] | header[5] << 8 | header[6] << 16 | header[7] << 24;
  const unsigned start = header[8] | header[9] << 8;
  const unsigned width = header[10] | header[11] << 8;
  int marked = 0;
  for (unsigned n = 0; n < count; ++n) {
    std::string row(width, ' ');
    file.seekg(start + n * width);
    file.read(row.data(), width);
    if (row.compare(1, key.size(), key) != 0) continue;
    file.seekp(start + n * width);
    file.put('*');
    ++marked;
  }
  return marked;
}

}  // namespace kvo::test

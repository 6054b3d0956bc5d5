/*
 * Splits a read pattern into prefix and terminator once, then looks for the text between them in
 * data that arrives in blocks. The caller keeps the buffer from one call to the next, and scan
 * walks it from its beginning each time. An answer of 0 means the pattern is not complete yet, and
 * output may then hold part of a text.
 */
#include "framework/services/PatternScan.h"

#include <cstring>
#include <vector>

PatternScan::PatternScan(const std::string& pattern) {
  std::size_t n = pattern.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (pattern[i] != '%') continue;
    // In "%%s?" the first % is followed by neither a digit nor an s, so the second one starts the
    // directive: the prefix is "%" and the terminator "?".
    std::size_t j = i + 1;
    while (j < n && std::strchr(".1234567890", pattern[j]) && pattern[j] != '\0') ++j;
    if (j < n && pattern[j] == 's') {
      prefix = pattern.substr(0, i);
      terminator = pattern.substr(j + 1);
      return;
    }
  }
  prefix = pattern;
}

namespace {

bool readMore(std::string& buffer, int blockSize, const PatternScan::Reader& read) {
  if (blockSize <= 0) return false;
  std::vector<char> block(static_cast<std::size_t>(blockSize));
  int got = read(block.data(), blockSize);
  if (got <= 0) return false;
  // The count comes from the caller's reader, so it is limited to what the block really holds.
  if (got > blockSize) got = blockSize;
  buffer.append(block.data(), static_cast<std::size_t>(got));
  return true;
}

}  // namespace

int PatternScan::scan(std::string& buffer, int blockSize, const Reader& read, std::string& output) const {
  output.clear();
  std::size_t prefixAt = 0;
  std::size_t terminatorAt = 0;
  std::size_t taken = 0;
  std::size_t i = 0;
  bool matched = prefix.empty() && terminator.empty();
  while (!matched) {
    if (i >= buffer.size() && !readMore(buffer, blockSize, read)) return 0;
    char c = buffer[i];
    if (prefixAt < prefix.size()) {
      if (c == prefix[prefixAt]) {
        ++prefixAt;
      } else if (i + 1 == buffer.size()) {
        buffer.clear();
        return 0;
      }
      ++i;
      matched = prefixAt == prefix.size() && terminator.empty();
    } else {
      if (output.size() < outputLimit) output += c;
      ++taken;
      ++i;
      terminatorAt = (c == terminator[terminatorAt]) ? terminatorAt + 1 : 0;
      matched = terminatorAt == terminator.size();
    }
  }
  // The text ends before the terminator; what follows it in the buffer
  // belongs to the next scan.
  std::size_t text = taken - terminator.size();
  // With prefix "%" and terminator "?", "%123?x" gives taken 4 and text 3: output is cut from
  // "123?" to "123", and "x" stays in the buffer. A text longer than outputLimit is already
  // shorter than text here and needs no cut.
  if (output.size() > text) output.resize(text);
  buffer.erase(0, i);
  // Fetches the next block ahead; when nothing comes, the match still stands.
  readMore(buffer, blockSize, read);
  return 1;
}

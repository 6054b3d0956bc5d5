#include "app/ministry/formats/ReceivedLines.h"

namespace kvo::ministry {
namespace {

constexpr char kEndOfFile = '\x1a';

}  // namespace

void ReceivedLines::append(std::string_view block) {
  compact();
  buffer.append(block);
}

void ReceivedLines::clear() {
  buffer.clear();
  start = scanned = 0;
  isLineEnded = true;
}

// Taken lines are dropped once they are most of the buffer, so that the
// copying stays in proportion to the bytes received.
void ReceivedLines::compact() {
  if (start == 0 || start < buffer.size() / 2) return;
  buffer.erase(0, start);
  scanned -= start;
  start = 0;
}

bool ReceivedLines::take(bool isAtEnd, std::string& line) {
  line.clear();
  std::size_t end = scanned > start ? scanned : start;
  while (end < buffer.size() && buffer[end] != '\n' && buffer[end] != '\r') ++end;
  scanned = end;
  if (end == buffer.size()) {
    if (!isAtEnd) return false;
    std::size_t last = buffer.size();
    while (last > start && buffer[last - 1] == kEndOfFile) --last;
    const bool isLine = last > start;
    if (isLine) line.assign(buffer, start, last - start);
    const bool isMarked = last < buffer.size();
    clear();
    isLineEnded = isMarked;
    return isLine;
  }
  std::size_t next = end + 1;
  if (buffer[end] == '\r') {
    // A CR that ends the block may be the first half of a CR LF pair.
    if (next == buffer.size() && !isAtEnd) return false;
    if (next < buffer.size() && buffer[next] == '\n') ++next;
  }
  line.assign(buffer, start, end - start);
  start = scanned = next;
  isLineEnded = true;
  return true;
}

}  // namespace kvo::ministry

#include "app/ministry/formats/ReceivedLines.h"

namespace kvo::ministry {
namespace {

constexpr char kEndOfFile = '\x1a';

}  // namespace

bool takeReceivedLine(std::string& buffer, bool isAtEnd, std::string& line) {
  line.clear();
  std::size_t end = 0;
  while (end < buffer.size() && buffer[end] != '\n' && buffer[end] != '\r') ++end;
  if (end == buffer.size()) {
    if (!isAtEnd) return false;
    std::string rest;
    rest.swap(buffer);
    while (!rest.empty() && rest.back() == kEndOfFile) rest.pop_back();
    if (rest.empty()) return false;
    line = std::move(rest);
    return true;
  }
  std::size_t next = end + 1;
  if (buffer[end] == '\r') {
    // A CR that ends the block may be the first half of a CR LF pair.
    if (next == buffer.size() && !isAtEnd) return false;
    if (next < buffer.size() && buffer[next] == '\n') ++next;
  }
  line.assign(buffer, 0, end);
  buffer.erase(0, next);
  return true;
}

}  // namespace kvo::ministry

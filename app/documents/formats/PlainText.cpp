/*
 * Trims spaces, raises ASCII letters to capitals and tests for digits, leaving the caller's text
 * as it was.
 */
#include "app/documents/formats/PlainText.h"

namespace kvo {

// Only spaces are trimmed, not tabs; a text of spaces alone comes back empty.
std::string trimmedText(std::string_view text) {
  std::size_t begin = 0;
  while (begin < text.size() && text[begin] == ' ') ++begin;
  return trimmedRight(text.substr(begin));
}

std::string trimmedRight(std::string_view text) {
  std::size_t end = text.size();
  while (end > 0 && text[end - 1] == ' ') --end;
  return std::string(text.substr(0, end));
}

std::string upperText(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool isAllDigits(std::string_view text) {
  // An empty text does not count as digits.
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

}  // namespace kvo

/*
 * Accepts a file name only when its parts around the first dot fit the 8.3 lengths and each
 * character is a permitted printable one.
 */
#include "app/claims/rules/PlainFileName.h"

#include <cstring>

namespace {

bool isNameCharacter(unsigned char c) { return c > 0x20 && c < 0x7F && !std::strchr("\\/:*?\"<>|+,;=[]", c); }

}  // namespace

bool isPlainFileName(const std::string& name) {
  const std::size_t dot = name.find('.');
  const std::string base = name.substr(0, dot);
  const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
  if (base.empty() || base.size() > 8 || extension.size() > 3) return false;
  // "A.B.C" leaves the extension "B.C", which passes the length test, so the second dot has to be
  // refused here.
  if (extension.find('.') != std::string::npos) return false;
  for (unsigned char c : base + extension) {
    if (!isNameCharacter(c)) return false;
  }
  return true;
}

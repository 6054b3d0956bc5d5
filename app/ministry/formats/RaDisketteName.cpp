/*
 * Checks remittance file names, finds a free name for a file and reads a drive letter from an
 * answer. The base that readRaDisketteName gives, dot included, is what freeRaName puts its
 * numbers behind. No files are touched here: whether a name is taken is asked through isTaken.
 */
#include "app/ministry/formats/RaDisketteName.h"

#include <cstdio>

namespace kvo::ministry {
namespace {

bool isLetterOrDigit(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'); }

bool isPlain(const std::string& text, std::size_t from, std::size_t to) {
  for (std::size_t i = from; i < to; ++i) {
    if (!isLetterOrDigit(text[i])) return false;
  }
  return true;
}

}  // namespace

bool readRaDisketteName(const std::string& name, std::string& doctor, std::string& base) {
  const std::size_t dot = name.find('.');
  if (name.size() < 5 || (name[0] != 'P' && name[0] != 'p') || !isLetterOrDigit(name[1])) return false;
  // The dot's index counts the characters before it, so 3 to 8 leaves 1 to 6 for the doctor:
  // "PA1234.001" has its dot at 6 and gives "1234" and "PA1234.".
  if (dot == std::string::npos || dot < 3 || dot > 8) return false;
  const std::size_t extension = name.size() - dot - 1;
  if (extension < 1 || extension > 3 || !isPlain(name, 2, dot) || !isPlain(name, dot + 1, name.size())) return false;
  doctor = name.substr(2, dot - 2);
  base = name.substr(0, dot + 1);
  return true;
}

bool freeRaName(const std::string& base, const std::function<bool(const std::string&)>& isTaken, std::string& name) {
  // Counting from 1001 puts 000 last: 1001 gives 001, 1999 gives 999 and 2000 gives 000.
  for (int n = 1001; n <= 2000; ++n) {
    char extension[8];
    std::snprintf(extension, sizeof extension, "%03d", n % 1000);
    const std::string candidate = base + extension;
    if (!isTaken(candidate)) {
      name = candidate;
      return true;
    }
  }
  return false;
}

std::string disketteDrive(const std::string& answer) {
  if (answer.empty()) return std::string();
  char c = answer[0];
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c < 'A' || c > 'Z') return std::string();
  return std::string(1, c) + ":";
}

}  // namespace kvo::ministry

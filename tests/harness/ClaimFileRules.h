#pragma once

#include <string>
#include <vector>

#include "app/patients/rules/PatientRules.h"

namespace kvo::test {

// What the Ministry's public rules refuse in a claim file: an Ontario health
// number that fails its check digit, a fee submitted that is not a whole
// multiple of its number of services, an in-hospital code (C...) on a claim
// without the hospital's master number. One line per breach, naming the
// file's record number; empty when the file passes.
inline std::vector<std::string> claimFileBreaches(const std::string& bytes) {
  std::vector<std::string> breaches;
  std::string master;
  std::size_t begin = 0;
  for (int record = 1; begin < bytes.size(); ++record) {
    std::size_t end = bytes.find('\n', begin);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(begin, end - begin);
    begin = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    line.resize(79, ' ');
    const std::string kind = line.substr(0, 3);
    const std::string at = " in record " + std::to_string(record);
    if (kind == "HEH") {
      const std::string health = line.substr(3, 10);
      master = line.substr(41, 4);
      if (health != std::string(10, ' ') && !patients::isValidHealthNumber(health)) {
        breaches.push_back("health number " + health + at);
      }
      continue;
    }
    if (kind != "HET") continue;
    const std::string code = line.substr(3, 4);
    const long fee = std::stol(line.substr(10, 6));
    const long units = std::stol(line.substr(16, 2));
    if (units <= 0 || fee % units != 0) breaches.push_back("fee of " + code + " not a multiple" + at);
    if (code[0] == 'C' && master == "    ") breaches.push_back(code + " without a master number" + at);
  }
  return breaches;
}

}  // namespace kvo::test

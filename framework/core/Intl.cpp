/*
 * Looks a setting up among the overrides first and asks the system only when the key has no entry
 * there. Keys are upper-cased on both writing and reading, so their case does not matter in the
 * overrides. Each change to the overrides also resets the formats that Date and Time hold.
 */
#include "framework/core/Intl.h"

#include <map>
#include <optional>
#include <string>

#include "framework/core/Date.h"
#include "framework/core/Time.h"

namespace {

std::string upperKey(const char* key) {
  std::string k(key ? key : "");
  for (char& c : k)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return k;
}

// Key -> value set for tests; an empty optional stands for a missing key.
std::map<std::string, std::optional<std::string>>& overrides() {
  static std::map<std::string, std::optional<std::string>> table;
  return table;
}

void forgetSettings() {
  Date::dateFormat = -1;
  Time::timeFormat = -1;
}

}  // namespace

String Intl::value(const char* key) {
  auto& table = overrides();
  const auto found = table.find(upperKey(key));
  // An entry without a value answers empty here, so the system's setting does not show through.
  if (found != table.end()) return found->second ? String(found->second->c_str()) : String();
  String section(18, 0);
  String text(section.pText(), key, "", nullptr);
  return text.length() ? text : String();
}

void Intl::set(const char* key, const char* value) {
  overrides()[upperKey(key)] = value ? std::optional<std::string>(value) : std::nullopt;
  forgetSettings();
}

void Intl::clear() {
  overrides().clear();
  forgetSettings();
}

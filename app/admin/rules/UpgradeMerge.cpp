/*
 * Decides, field by field and row by row, what survives a table upgrade; it works on values alone
 * and touches no table.
 */
#include "app/admin/rules/UpgradeMerge.h"

#include <algorithm>
#include <array>

namespace upgrademerge {

namespace {

constexpr std::array<int, 19> kMinistryFeeColumns = {2, 3, 4, 5, 6, 7, 8, 9, 12, 13, 14, 17, 18, 19, 20, 21, 22, 23, 45};

bool isBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

bool isEmpty(bool isText, const Value& v) { return isText ? isBlank(v.text) : v.number == 0; }

}  // namespace

bool takesNew(std::string_view table, int position, bool isText, const Value& live, const Value& incoming) {
  if (table == "FEECODE") {
    // Position alone decides here: an empty incoming value also replaces the live one.
    return std::find(kMinistryFeeColumns.begin(), kMinistryFeeColumns.end(), position) != kMinistryFeeColumns.end();
  }
  // With 5 live, an incoming 7 wins and an incoming 0 leaves the 5.
  if (table == "VERSION" || table == "REPORT") return isEmpty(isText, live) || !isEmpty(isText, incoming);
  return isEmpty(isText, live);
}

bool dropsFeeRow(long change, std::string_view code, const std::string_view* previousCode, std::string_view key) {
  if (change == 2) return true;
  // Keys compare as text, character by character: "2000000001" is above the limit, "2000000000" is
  // not.
  return previousCode && code == *previousCode && key > std::string_view("2000000000");
}

}  // namespace upgrademerge

#pragma once

#include <array>
#include <string>

// The mail-merge list a word processor reads: a header line of the 35
// field names, then one line per patient, every value in double quotes,
// separated by commas, each line ended by CR LF. A double quote inside a
// value is doubled, so that the line still splits into its 35 values.
namespace mailmerge {

constexpr std::size_t kFieldCount = 35;
using Values = std::array<std::string, kFieldCount>;

// The header line (with its CR LF).
std::string headerLine();
// One record line (with its CR LF).
std::string recordLine(const Values& values);
// The field names, in the order of the line.
const std::array<const char*, kFieldCount>& fieldNames();

}  // namespace mailmerge

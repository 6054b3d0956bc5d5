#pragma once

#include <string>
#include <string_view>

// Numbers and names the laboratory requisitions cut from the ODOMETER
// counters, and the checks on the names that become folders and files.
namespace kvo::clinical {

constexpr std::size_t kCounterDigits = 10;
constexpr std::size_t kRequisitionNumberLength = 8;

// The counter's text (blanks around it dropped) filled with zeros in front
// to ten digits, so the fixed offsets below always fall on digits; empty
// when the text is empty or holds anything but digits.
std::string tenDigitCounter(std::string_view counterText);

// A new requisition's number: the last eight of the ten counter digits;
// empty when the counter text is not a number.
std::string requisitionNumber(std::string_view counterText);

// A new batch file's name: the provider number, the counter digits at
// offsets 5-6, the point and the digits at offsets 7-9 ("123456" and
// counter 41 give "12345600.041"); empty when the counter text is not a
// number or the provider number is not plain.
std::string batchFileName(std::string_view provider, std::string_view counterText, std::string_view point);

// 1 to 8 ASCII letters and digits and nothing else: a doctor's folder
// name, a plug-in's name prefix.
bool isPlainName(std::string_view text);

// The doctor's folder below RAS\DRS: the group number, or the provider
// number when the group is "0000"; blanks around either are dropped.
// Empty when the chosen name is not plain, so it can never leave its folder.
std::string doctorFolderName(std::string_view group, std::string_view provider);

}  // namespace kvo::clinical

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// A received laboratory result file around the laboratory's own report
// text: the laboratory digit at offset 6, the provider number at 11 and
// the text from 19 on. Checks on what such a file may name.
namespace kvo::clinical {

constexpr std::size_t kLabDigitAt = 6;
constexpr std::size_t kLabProviderAt = 11;
constexpr std::size_t kLabProviderLength = 6;
constexpr std::size_t kLabTextAt = 19;
// The bytes read in one step.
constexpr std::size_t kLabChunk = 16384;
// The most report text a file may hold (16 chunks). A laboratory sends one
// file per batch of reports of a few kilobytes each; a longer file is no
// result file and is left unread in the inbox, so that neither one memo of
// megabytes nor the plug-in's walk over it holds the program up.
constexpr std::size_t kLabMostText = 16 * kLabChunk;

// The file's laboratory digit, '0' to '9'; 0 when the file is too short
// to hold one or the byte there is anything else, so that no other text
// can ever reach a plug-in's file name.
char laboratoryDigit(std::string_view fileStart);

// The provider number the file carries (fewer characters when the file
// ends before it).
std::string fileProviderNumber(std::string_view fileStart);

// What a chunk read from the file gives the text: its bytes up to the
// first zero byte.
std::string_view chunkText(std::string_view chunk);

// The key that finds a health number in the patients' health-number order,
// whose entries are the column's width: trailing blanks dropped, then cut
// or filled with blanks to width. Empty when the number is all blanks.
std::string healthNumberKey(std::string_view healthNumber, std::size_t width);

// A new report's number: the last eight of the ten counter digits; empty
// when the counter text is not a number.
std::string reportNumber(std::string_view counterText);

}  // namespace kvo::clinical

#pragma once

#include <string>
#include <string_view>

namespace kvo::lab {

// The text cut or filled with blanks on the right to width; a control
// character (a line break typed into an address) becomes a blank, so a
// fixed-width line keeps its length and its line count.
std::string field(std::string_view text, std::size_t width);

}  // namespace kvo::lab

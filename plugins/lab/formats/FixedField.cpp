/*
 * Cuts, then cleans, then pads, so the result has exactly width bytes.
 */
#include "plugins/lab/formats/FixedField.h"

namespace kvo::lab {

std::string field(std::string_view text, std::size_t width) {
  std::string out(text.substr(0, width));
  for (char& c : out) {
    // The cast keeps bytes from 0x80 up, such as accented letters, from comparing as negative and
    // being blanked.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  out.resize(width, ' ');
  return out;
}

}  // namespace kvo::lab

#pragma once

#include <cstddef>
#include <string_view>

// Two copies of one remittance (files with the same file header), the
// earlier one read before: how much of the later copy the earlier one
// already posted. A copy cut short in a transfer posts the lines it holds;
// the whole copy that follows it posts only the rest.
namespace kvo::ministry {

struct RemittanceOverlap {
  // Nothing of the later copy is left to post: it holds no line past those
  // the earlier copy read, or the two differ within them (then which is
  // right cannot be told, and nothing is posted twice).
  bool isRepeat = true;
  // Leading lines of the later copy that the earlier one read and posted.
  std::size_t linesRead = 0;
};

RemittanceOverlap compareRemittanceCopies(std::string_view earlier, std::string_view later);

}  // namespace kvo::ministry

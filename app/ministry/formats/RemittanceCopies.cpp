#include "app/ministry/formats/RemittanceCopies.h"

#include <string>
#include <vector>

#include "app/ministry/formats/ReceivedLines.h"
#include "app/ministry/formats/RemittanceRecord.h"

namespace kvo::ministry {
namespace {

// The lines as the remittance run takes them, and whether the last one had
// its end.
std::vector<std::string> linesOf(std::string_view bytes, bool& isLastEnded) {
  ReceivedLines lines;
  lines.append(bytes);
  std::vector<std::string> out;
  isLastEnded = true;
  for (std::string line; lines.take(true, line);) {
    out.push_back(line);
    isLastEnded = lines.wasLineEnded();
  }
  return out;
}

// A transfer may drop a line's trailing blanks.
std::string_view withoutTrailingBlanks(std::string_view line) {
  const std::size_t end = line.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

// Whether the run posted the last line of the earlier copy: a line cut
// inside its record was refused.
bool isLastLinePosted(const std::vector<std::string>& lines) {
  RaLayout layout;
  RaRecord record;
  RaLineResult result = RaLineResult::Empty;
  for (const std::string& line : lines) result = parseRaLine(line, layout, record);
  return result == RaLineResult::Parsed || result == RaLineResult::Empty;
}

}  // namespace

RemittanceOverlap compareRemittanceCopies(std::string_view earlier, std::string_view later) {
  bool isEarlierEnded = true;
  bool isLaterEnded = true;
  const std::vector<std::string> read = linesOf(earlier, isEarlierEnded);
  const std::vector<std::string> copy = linesOf(later, isLaterEnded);
  const bool isCut = !read.empty() && !isEarlierEnded;
  RemittanceOverlap overlap;
  for (std::size_t i = 0; i < read.size(); ++i) {
    if (i >= copy.size()) return overlap;
    const std::string_view was = withoutTrailingBlanks(read[i]);
    const std::string_view is = withoutTrailingBlanks(copy[i]);
    const bool isCutLine = isCut && i + 1 == read.size();
    if (isCutLine ? is.substr(0, was.size()) != was : is != was) return overlap;
  }
  const std::size_t linesRead = isCut && !isLastLinePosted(read) ? read.size() - 1 : read.size();
  if (copy.size() <= linesRead) return overlap;
  overlap.isRepeat = false;
  overlap.linesRead = linesRead;
  return overlap;
}

}  // namespace kvo::ministry

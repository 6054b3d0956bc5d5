#include "app/claims/rules/HistoryMemo.h"

namespace kvo::claims {
namespace {

constexpr const char* kLineEnd = "\r\n";

// The text cut to at most room characters, ending after a line end, so no
// line of the older history is left broken.
std::string wholeLines(const std::string& text, std::size_t room) {
  if (text.size() <= room) return text;
  const std::size_t lineEnd = room >= 2 ? text.rfind(kLineEnd, room - 2) : std::string::npos;
  return lineEnd == std::string::npos ? std::string() : text.substr(0, lineEnd + 2);
}

}  // namespace

std::string claimHistoryMemo(const std::string& memo, const ClaimNoteFacts& claim, const HistoryBlockTexts& texts,
                             bool remove, bool& changed) {
  changed = false;
  if (claim.history.empty()) return memo;
  // The header runs to the date's lead, so that a claim without a number,
  // or with a number another one begins with, finds only its own block.
  const std::string header = texts.headerLead + claim.claimNumber + texts.dateLead;
  const std::string footer = std::string(kLineEnd) + kLineEnd + texts.footerRule + kLineEnd + kLineEnd;
  const std::string block =
      header + claim.claimDate + texts.headerEnd + kLineEnd + kLineEnd + claim.history + footer;
  std::string prefix;
  std::string tail = memo;
  const std::size_t at = memo.find(header);
  if (at != std::string::npos) {
    if (!remove && memo.find(block) != std::string::npos) return memo;
    prefix = memo.substr(0, at);
    const std::size_t end = memo.find(footer, at);
    tail = end == std::string::npos ? std::string() : memo.substr(end + footer.size());
  } else if (remove) {
    return memo;
  }
  const std::string added = remove ? std::string() : block;
  const std::size_t used = prefix.size() + added.size();
  tail = used >= kMemoLimit ? std::string() : wholeLines(tail, kMemoLimit - used);
  changed = true;
  std::string result = prefix + added + tail;
  if (result.size() > kMemoLimit) result.resize(kMemoLimit);
  return result;
}

}  // namespace kvo::claims

#pragma once

#include <cstddef>
#include <string>

// A claim's history note as a block in the patient's memo, so that the
// patient's record shows the history of all its claims, newest first:
//   <headerLead><claim number><dateLead><claim date><headerEnd>CR LF CR LF
//   <history note>CR LF CR LF<footerRule>CR LF CR LF
// The header names the claim by its number, so a changed date replaces the
// block in place and a changed number starts a new block.
namespace kvo::claims {

// The memo's limit in characters.
constexpr std::size_t kMemoLimit = 32000;

struct HistoryBlockTexts {
  std::string headerLead;  // " ========== [ Claim # "
  std::string dateLead;    // " : Date "
  std::string headerEnd;   // " ] =========="
  std::string footerRule;  // " ===================================================="
};

struct ClaimNoteFacts {
  std::string claimNumber;
  std::string claimDate;  // as the workstation's short date shows it
  std::string history;    // CLAIM.HISTORY
};

// The memo with the claim's block put in (remove false) or taken out;
// changed false when the memo stays as it is (an empty history note, or the
// block already standing in it). A memo over the limit loses the end of the
// older text, cut after the last whole line that fits.
std::string claimHistoryMemo(const std::string& memo, const ClaimNoteFacts& claim, const HistoryBlockTexts& texts,
                             bool remove, bool& changed);

}  // namespace kvo::claims

#pragma once

#include <functional>
#include <string>
#include <vector>

// The claim file's name: "H", the month letter, the doctor's group number
// (the provider number for a doctor without a group, "0000"), ".", and a
// three-digit sequence taken from the copies earlier batches left in the
// report folder.
namespace kvo::ministry {

// "A" for January to "L" for December.
char monthLetter(int month);
// The group number, or the provider number when the group is "0000"; the
// doctor's folder in the exchange tree is named the same.
std::string doctorFolderName(const std::string& group, const std::string& provider);
// "H" + month letter + the doctor's folder name.
std::string claimFileStem(int month, const std::string& group, const std::string& provider);

// The highest value of the first three characters of the extension among
// the names of the same stem (any case); 0 when there is none.
int highestSequence(const std::vector<std::string>& names, const std::string& stem);

struct ClaimFileName {
  std::string name;
  // The batch sequence number of the header: four digits.
  std::string sequence;
};

// The next name after the highest sequence: 1001 plus it, or with a site
// number site x 100 + 1001 + (highest mod 100); the extension is the
// number's last three digits. A name for which isUsed answers true is never
// given again: the numbers after it (within the site's hundred) are tried
// in turn. False when none is free.
bool nextClaimFileName(const std::string& stem, const std::string& siteNo, int highest,
                       const std::function<bool(const std::string&)>& isUsed, ClaimFileName& out);

// The name an outbox or diskette copy is written under until it is
// complete; it does not look like a claim file to the transmission.
std::string temporaryCopyName(const std::string& name);

}  // namespace kvo::ministry

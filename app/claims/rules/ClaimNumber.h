#pragma once

#include <string>
#include <string_view>

// The claim number ("Claim #", CLAIM.CLAIMNO): the accounting number a claim
// carries to the Ministry and back, so it is always eight characters.
namespace kvo::claims {

constexpr std::size_t kClaimNumberLength = 8;

// The claim number made from the claim-number counter's new value and the
// practice's site number. The counter text counts as ten digits (a shorter
// one is filled with zeros in front, so the first claim is "00000001"), and
// the number is its last eight. A site number takes the places after the
// number's first character and the number keeps its last digits in the
// rest: "2000000123" gives "00000123", with site "3" "03000123", with site
// "12" "01200123". A site number of eight characters or more keeps its
// first seven. An empty or non-digit counter text gives an empty number.
std::string claimNumber(std::string_view counterText, std::string_view siteNumber);

}  // namespace kvo::claims

/*
 * Assembles a batch as text, with the caller writing out the header, the claims and the trailer in
 * that order. Only addClaim changes the counts, so the trailer is right only when it is taken
 * after the last claim.
 */
#include "app/ministry/formats/ClaimBatch.h"

namespace kvo::ministry {

ClaimBatch::ClaimBatch(int maxClaims)
    : claimLimit(maxClaims < 1 || maxClaims > kMaxTrailerClaims ? kDefaultBatchClaims : maxClaims) {}

std::string ClaimBatch::header(const DoctorFields& doctor, const std::string& today, const std::string& sequence,
                               const std::string& operatorNo) const {
  return std::string(makeBatchHeader(doctor, today, sequence, operatorNo).bytes());
}

// Compares against the room left instead of adding itemCount to the total, so a huge itemCount
// cannot overflow the sum.
bool ClaimBatch::canTake(int itemCount) const {
  return batchCounts.claims < claimLimit && itemCount <= kMaxTrailerItems - batchCounts.items;
}

// Does not test the limits itself: ask canTake with the same number of items first, or the
// trailer's fields may overflow.
std::string ClaimBatch::addClaim(const DoctorFields& doctor, const ClaimFields& claim,
                                 const std::vector<ItemFields>& items) {
  if (items.empty()) return std::string();
  std::string text(makeClaimHeader(doctor, claim).bytes());
  if (claim.payProgram == kRmb) {
    text += makeRmbHeader(claim).bytes();
    ++batchCounts.rmbHeaders;
  }
  for (const ItemFields& item : items) text += makeItemRecord(item).bytes();
  ++batchCounts.claims;
  batchCounts.items += static_cast<int>(items.size());
  return text;
}

std::string ClaimBatch::trailer() const {
  return std::string(makeTrailer(batchCounts.claims, batchCounts.rmbHeaders, batchCounts.items).bytes());
}

}  // namespace kvo::ministry

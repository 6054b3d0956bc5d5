#pragma once

#include <string>
#include <vector>

#include "app/ministry/formats/ClaimRecords.h"

// One batch of the claim file as bytes: the batch header, the claims and
// the trailer, with the counts the trailer and the journal carry. A batch
// refuses a claim that would make it larger than the Ministry takes, so the
// trailer's counts always fit their fields.
namespace kvo::ministry {

// The most claims one batch may hold by default; the Ministry rejects a
// bad batch whole, so batches are kept small.
constexpr int kDefaultBatchClaims = 500;
constexpr int kMaxTrailerClaims = 9999;
constexpr int kMaxTrailerItems = 99999;

struct BatchCounts {
  int claims = 0;
  int rmbHeaders = 0;
  int items = 0;
  // Every record of the file: header, claims, reciprocal headers, items
  // and trailer.
  int records() const { return claims + rmbHeaders + items + 2; }
};

class ClaimBatch {
 public:
  explicit ClaimBatch(int maxClaims = kDefaultBatchClaims);

  // The header record, which opens the batch.
  std::string header(const DoctorFields& doctor, const std::string& today, const std::string& sequence,
                     const std::string& operatorNo) const;
  // Whether a claim of that many items still fits the batch.
  bool canTake(int itemCount) const;
  // The claim's records (claim header, the reciprocal header of an RMB
  // claim, its items), counted into the batch; empty when it has no item.
  std::string addClaim(const DoctorFields& doctor, const ClaimFields& claim, const std::vector<ItemFields>& items);
  // The trailer record with the batch's counts.
  std::string trailer() const;

  const BatchCounts& counts() const { return batchCounts; }
  int maxClaims() const { return claimLimit; }

 private:
  int claimLimit;
  BatchCounts batchCounts;
};

}  // namespace kvo::ministry

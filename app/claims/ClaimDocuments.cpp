/*
 * Fills the builder table with one entry for each claim window; the claim document also takes the
 * arguments' first and second, while the two lists take just the record.
 */
#include "app/claims/ClaimDocuments.h"

#include "app/claims/ClaimDoc.h"
#include "app/claims/ClaimsListWindow.h"
#include "app/claims/ServiceListWindow.h"
#include "app/documents/DocumentTypes.h"

void addClaimDocuments(DocumentBuilders& builders) {
  using A = DocumentArgs;
  builders[doc::kClaim] = [](A& a) -> FormWindow* { return new ClaimDoc(a.first, a.second, a.record, 0); };
  builders[doc::kClaimList] = [](A& a) -> FormWindow* { return new ClaimListWindow(a.record, 0); };
  builders[doc::kServiceList] = [](A& a) -> FormWindow* { return new ServiceListWindow(a.record, 0); };
}

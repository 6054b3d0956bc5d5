/*
 * Opens a claim from the demo data in a window of fixed size and runs the legibility check on its
 * dialog. The claim is found by counting service rows, then reached with the dialog's own First
 * and Next buttons.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/claims/ClaimDoc.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/docharness/Legibility.h"

using kvo::test::DocumentHarness;

namespace {

// A claim of the demo practice with three items at 1024x768: nothing cut
// off, every caption legible, enabled and disabled buttons told apart.
TEST(Picture, ClaimWithThreeItems) {
  DocumentHarness::Options o;
  o.demo = true;
  DocumentHarness d(o);
  d.placeForPicture("KVO claim", 0, 0, 1024, 768);
  std::map<std::string, int> itemsOf;
  // Counts items per claim key; the map is ordered, so the loop below takes the lowest key with
  // exactly three.
  for (Record& item : d.rows(tbl::kService)) ++itemsOf[DocumentHarness::str(item, col::service::kClaimkey)];
  std::string claimKey;
  for (const auto& [key, count] : itemsOf) {
    if (count == 3) {
      claimKey = key;
      break;
    }
  }
  ASSERT_FALSE(claimKey.empty());
  Record claim;
  for (Record& row : d.rows(tbl::kClaim)) {
    if (DocumentHarness::str(row, col::claim::kClaimkey) == claimKey) claim = row;
  }
  Record initial;
  initial.setString(claim.getString(col::claim::kPatkey), 1);
  Record doctor;
  doctor.setString(claim.getString(col::claim::kDoctor), 0);
  // The claim's own doctor and patient are set before the document opens.
  d.frame().doctor = doctor;
  auto* w = d.open<ClaimDoc>(claimwalk::kByPatient, ClaimDoc::kNoStatus, initial, 0);
  d.press(w, Dialog::kFirst);
  // First plus at most 20 presses of Next, so the walk ends even if the key never turns up.
  for (int n = 0; n < 20 && std::string(w->getRecord().getString(0).pText()) != claimKey; ++n) {
    d.press(w, Dialog::kNext);
  }
  kvo::test::expectLegible(w->pDialog());
  d.keepOnScreenIfAsked();
}

}  // namespace

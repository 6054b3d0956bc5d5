#include <gtest/gtest.h>

#include "app/ministry/MohProcessingWindow.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/docharness/Legibility.h"

using kvo::test::DocumentHarness;

namespace {

// The M.O.H. Batch window inside the program's frame on the demo practice
// at 1024x768, every doctor chosen for billing their completed and
// corrected claims: nothing cut off, every caption and title legible,
// enabled and disabled buttons told apart.
TEST(Picture, MohProcessingWindow) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO M.O.H. Batch", 0, 0, 1024, 768);
  Record blank;
  auto* w = d.open<MohProcessingWindow>(blank, 0);
  d.click(w->selectAllButton);
  d.click(w->billClaimsBox);
  d.click(w->completedBox);
  w->appendProgressLine(String("Select the doctors and the claims to bill, then Start."));
  kvo::test::expectLegible(w->pDialog());
  d.keepOnScreenIfAsked();
}

}  // namespace

#include <gtest/gtest.h>

#include "app/ministry/MohProcessingWindow.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// Not run by default: the M.O.H. Batch window inside the program's frame on
// the demo practice, every doctor chosen for billing their completed and
// corrected claims.
TEST(ShowOnScreen, DISABLED_MohProcessingWindow) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO M.O.H. Batch");
  Record blank;
  auto* w = d.open<MohProcessingWindow>(blank, 0);
  d.click(w->selectAllButton);
  d.click(w->billClaimsBox);
  d.click(w->completedBox);
  w->appendProgressLine(String("Select the doctors and the claims to bill, then Start."));
  d.keepOnScreen();
}

}  // namespace

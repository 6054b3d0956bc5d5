#include <gtest/gtest.h>

#include <cstdlib>

#include "app/ministry/MohProcessingWindow.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// How long the window stays on screen for its picture (shots/shot.sh).
DWORD showMilliseconds() {
  const char* ms = std::getenv("KVO_DOC_SHOW_MS");
  return ms ? static_cast<DWORD>(std::atol(ms)) : 5000;
}

// Not run by default: the M.O.H. Batch window inside the program's frame on
// the demo practice, every doctor chosen for billing their completed and
// corrected claims.
TEST(ShowOnScreen, DISABLED_MohProcessingWindow) {
  DocumentHarness::Options o;
  o.demo = true;
  o.mainFrame = true;
  DocumentHarness d(o);
  d.gui().pumpPending();
  SetWindowTextA(d.gui().applicWindow(), "KVO M.O.H. Batch");
  MoveWindow(d.gui().applicWindow(), 0, 0, 800, 560, TRUE);
  d.gui().pumpPending();
  Record blank;
  auto* w = d.open<MohProcessingWindow>(blank, 0);
  d.click(w->selectAllButton);
  d.click(w->billClaimsBox);
  d.click(w->completedBox);
  w->appendProgressLine(String("Select the doctors and the claims to bill, then Start."));
  d.gui().pumpUntil([] { return false; }, showMilliseconds());
}

}  // namespace

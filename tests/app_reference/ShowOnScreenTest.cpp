#include <gtest/gtest.h>

#include <cstdlib>

#include "app/reference/DoctorWindow.h"
#include "app/reference/SimpleCodeWindows.h"
#include "framework/ui/Dialog.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// How long a window stays on screen for its picture (shots/shot.sh).
DWORD showMilliseconds() {
  const char* ms = std::getenv("KVO_DOC_SHOW_MS");
  return ms ? static_cast<DWORD>(std::atol(ms)) : 5000;
}

// The program's frame on the demo practice, named for the picture taker.
void showFrame(DocumentHarness& d, const char* title) {
  d.gui().pumpPending();
  SetWindowTextA(d.gui().applicWindow(), title);
  MoveWindow(d.gui().applicWindow(), 0, 0, 800, 560, TRUE);
  d.gui().pumpPending();
}

DocumentHarness::Options demoInFrame() {
  DocumentHarness::Options o;
  o.demo = true;
  o.mainFrame = true;
  return o;
}

// Not run by default: the hospital window on the demo practice's first
// hospital.
TEST(ShowOnScreen, DISABLED_HospitalWindow) {
  DocumentHarness d(demoInFrame());
  showFrame(d, "KVO Hospital");
  Record blank;
  auto* w = d.open<HospitalWindow>(blank, 0);
  d.press(w, Dialog::kFirst);
  d.gui().pumpUntil([] { return false; }, showMilliseconds());
}

// Not run by default: the billing-doctor window on the demo practice's
// first doctor, with the laboratory accounts below.
TEST(ShowOnScreen, DISABLED_DoctorWindow) {
  DocumentHarness d(demoInFrame());
  showFrame(d, "KVO Billing Doctor");
  Record blank;
  auto* w = d.open<DoctorWindow>(blank, 0);
  d.press(w, Dialog::kFirst);
  d.gui().pumpUntil([] { return false; }, showMilliseconds());
}

}  // namespace

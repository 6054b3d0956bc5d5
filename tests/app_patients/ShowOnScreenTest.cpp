#include <gtest/gtest.h>

#include <cstdlib>

#include "app/patients/PatientCodeWindow.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// How long a document stays on screen for its picture (shots/shot.sh).
DWORD showMilliseconds() {
  const char* ms = std::getenv("KVO_DOC_SHOW_MS");
  return ms ? static_cast<DWORD>(std::atol(ms)) : 5000;
}

DocumentHarness::Options demoPractice() {
  DocumentHarness::Options o;
  o.demo = true;
  return o;
}

// Not run by default: the patient code window on the demo practice.
TEST(ShowOnScreen, DISABLED_PatientCodeWindow) {
  DocumentHarness d(demoPractice());
  SetWindowTextA(d.gui().applicWindow(), "KVO patient codes");
  MoveWindow(d.gui().applicWindow(), 10, 10, 600, 420, TRUE);
  Record blank;
  auto* w = d.open<PatientCodeWindow>(blank, 0);
  d.press(w, Dialog::kFirst);
  d.press(w, Dialog::kNext);
  d.gui().pumpUntil([] { return false; }, showMilliseconds());
}

}  // namespace

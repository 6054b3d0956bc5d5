#include <gtest/gtest.h>

#include "app/reference/SimpleCodeWindows.h"
#include "framework/ui/Dialog.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/docharness/Legibility.h"

using kvo::test::DocumentHarness;

namespace {

// The code windows on the demo practice's first row, inside the program's
// frame at 1024x768: every button, the "Edited:" panel and every caption
// in sight and legible.
template <class CodeWindow>
void expectFirstRowLegible(const char* title) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture(title, 0, 0, 1024, 768);
  Record blank;
  auto* w = d.open<CodeWindow>(blank, 0);
  d.press(w, Dialog::kFirst);
  kvo::test::expectLegible(w->pDialog());
  d.keepOnScreenIfAsked();
}

TEST(Picture, HospitalWindow) { expectFirstRowLegible<HospitalWindow>("KVO Hospital"); }
TEST(Picture, AddressWindow) { expectFirstRowLegible<AddressWindow>("KVO Address"); }
TEST(Picture, DiagnosticCodeWindow) { expectFirstRowLegible<DiagCodeWindow>("KVO diagnostic code"); }

}  // namespace

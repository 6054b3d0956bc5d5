#include <gtest/gtest.h>

#include "app/reference/DoctorWindow.h"
#include "framework/ui/Dialog.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// Not run by default: the billing-doctor window on the demo practice's
// first doctor, with the laboratory accounts below.
TEST(ShowOnScreen, DISABLED_DoctorWindow) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO Billing Doctor");
  Record blank;
  auto* w = d.open<DoctorWindow>(blank, 0);
  d.press(w, Dialog::kFirst);
  d.keepOnScreen();
}

}  // namespace

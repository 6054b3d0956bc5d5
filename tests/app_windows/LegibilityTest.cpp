/*
 * Tests the legibility checker against a window with known faults. The hospital window is opened
 * with extra labels and an over-long description, and the checker's messages are searched for the
 * expected texts, including two that must not be reported. A second test checks the contrast
 * formula on known colours.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/reference/SimpleCodeWindows.h"
#include "framework/core/Point.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/docharness/Legibility.h"

using kvo::test::DocumentHarness;

namespace {

// The hospital window with three more labels on its face: a white one
// drawn plainly, a white one etched, the look of what cannot be used, and
// a black one where the description field lies over it.
class HospitalWindowWithLabels : public HospitalWindow {
 public:
  using HospitalWindow::HospitalWindow;
  void paintHeader(Event& e) override {
    HospitalWindow::paintHeader(e);
    if (e.modifier != 1 || !pDialog()) return;
    pDialog()->textColor(0xFFFFFF);
    Point pale(110, 10);
    pDialog()->textOut(pale, "Pale");
    Point etched(150, 10);
    pDialog()->labelOut(etched, "Etched");
    // Back to black, so that Under can be faulted for being covered and not for its ink.
    pDialog()->textColor(0);
    Point under(50, 38);
    pDialog()->textOut(under, "Under");
  }
};

// Looks for a part of a message, so the order of the faults does not matter.
bool has(const std::vector<std::string>& faults, const std::string& part) {
  for (const std::string& f : faults) {
    if (f.find(part) != std::string::npos) return true;
  }
  return false;
}

TEST(Legibility, FindsTextsCutCoveredOrPale) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO hospital", 0, 0, 1024, 768);
  Record blank;
  auto* w = d.open<HospitalWindowWithLabels>(blank, 0);
  d.press(w, Dialog::kFirst);
  d.setText(w, col::hospital::kDesc, "A HOSPITAL WHOSE NAME IS FAR TOO LONG FOR ITS FIELD");
  const std::vector<std::string> faults = kvo::test::Legibility(w->pDialog()).faults();
  EXPECT_TRUE(has(faults, "\"A HOSPITAL WHOSE NAME IS FAR TOO LONG FOR ITS FIELD\" in ")) << testing::PrintToString(faults);
  EXPECT_TRUE(has(faults, "runs past the right edge of its box")) << testing::PrintToString(faults);
  // White has luminance 1 and C0C0C0 about 0.527, so the ratio is 1.05 / 0.577, about 1.82,
  // printed as 1.8. That is below the 3:1 asked for.
  EXPECT_TRUE(has(faults, "\"Pale\": its ink FFFFFF on C0C0C0 has a contrast of only 1.8:1"))
      << testing::PrintToString(faults);
  EXPECT_TRUE(has(faults, "\"Under\" at ")) << testing::PrintToString(faults);
  EXPECT_TRUE(has(faults, " lies under ")) << testing::PrintToString(faults);
  EXPECT_FALSE(has(faults, "\"Etched\"")) << "an etched label is the look of what cannot be used";
  // The window's own caption must stay out of the list, or the checker would be faulting sound
  // labels too.
  EXPECT_FALSE(has(faults, "\"Hospital #\"")) << testing::PrintToString(faults);
}

TEST(Legibility, ContrastIsTheRatioOfRelativeLuminances) {
  using kvo::test::Legibility;
  // The ratio is (lighter + 0.05) / (darker + 0.05): 1.05 / 0.05 = 21 for white and black, the
  // highest there is. Swapping the colours gives the same.
  EXPECT_NEAR(Legibility::contrast(RGB(0, 0, 0), RGB(255, 255, 255)), 21.0, 0.01);
  EXPECT_NEAR(Legibility::contrast(RGB(255, 255, 255), RGB(0, 0, 0)), 21.0, 0.01);
  EXPECT_NEAR(Legibility::contrast(RGB(192, 192, 192), RGB(192, 192, 192)), 1.0, 0.01);
  EXPECT_NEAR(Legibility::contrast(RGB(255, 255, 255), RGB(192, 192, 192)), 1.82, 0.01);
  // Black on the same grey: 0.577 / 0.05 is about 11.54.
  EXPECT_NEAR(Legibility::contrast(RGB(0, 0, 0), RGB(192, 192, 192)), 11.54, 0.01);
}

}  // namespace

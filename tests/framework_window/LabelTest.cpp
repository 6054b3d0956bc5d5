#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>

#include "framework/core/Qel.h"
#include "framework/core/View.h"
#include "tests/harness/GuiHarness.h"
#include "tests/harness/Picture.h"

using kvo::test::GuiHarness;
using kvo::test::Picture;

namespace {

constexpr long kWhite = 0xFFFFFF;
constexpr long kBlack = 0x000000;

// A form on the grey face that paints one label over its controls, as the
// documents paint theirs; its window colours stay the system's (a white
// background), as a form that never sets them has.
class LabelledForm : public View {
 public:
  LabelledForm(Attr& attr, CallBack& callBack, long colour) : View(attr, callBack), colour(colour) {
    if (Qel::pBrushBkgdSolid) brushWindow = *Qel::pBrushBkgdSolid;
  }
  void paintOver(Event&) override {
    textColor(colour);
    Point at(kAt.x, kAt.y);
    labelOut(at, kText);
  }
  static constexpr const char* kText = "From";
  static constexpr POINT kAt{10, 10};
  long colour;
};

}  // namespace

// A label reads on its form's face: never a box of the window's background
// colour, black drawn black, white (the labels of fields that cannot be
// edited) etched in the shadow colour with its highlight.
TEST(Label, ALabelReadsOnItsFormsFace) {
  GuiHarness h;
  const struct {
    long colour;
    COLORREF mustShow;
  } cases[] = {{kBlack, RGB(0, 0, 0)}, {kWhite, GetSysColor(COLOR_3DSHADOW)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.colour);
    Attr attr(h.applic(), Rect(0, 0, 200, 60), String("Form"), 0, WS_CHILD | WS_VISIBLE);
    CallBack none;
    auto* form = new LabelledForm(attr, none, c.colour);
    form->showWindow(1);
    const Picture picture = Picture::of(form->hWnd);
    SIZE extent{};
    HDC dc = GetDC(form->hWnd);
    HGDIOBJ old = SelectObject(dc, Qel::pFontDefault->handle());
    GetTextExtentPoint32A(dc, LabelledForm::kText, static_cast<int>(std::strlen(LabelledForm::kText)), &extent);
    SelectObject(dc, old);
    ReleaseDC(form->hWnd, dc);
    const Rect box(LabelledForm::kAt.x, LabelledForm::kAt.y, extent.cx, extent.cy);
    const int area = box.width * box.height;
    ASSERT_GT(area, 0);
    EXPECT_GT(picture.count(box, c.mustShow), 0) << "the label shows";
    EXPECT_LT(picture.count(box, RGB(255, 255, 255)), area / 3) << "no white box behind the label";
    EXPECT_GT(picture.count(box, picture.at(2, 2)), area / 3) << "the form's face shows between the letters";
    form->close();
  }
}

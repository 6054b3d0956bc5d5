#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <set>

#include "framework/core/Applic.h"
#include "framework/core/Elements.h"
#include "framework/core/Frame.h"
#include "framework/core/Qel.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;

namespace {

// The class numbers the factory builds; every other number is built by
// its own code (pickers, forms, the MDI client) or is no window at all.
const std::set<int> kMade = {ctBox,      ctComboBox, ctCheckBox,     ctEdit,        ctEditDate,       ctEditTime,
                             ctGroup,    ctHorizScroll, ctListBox,   ctMdiChild,    ctNote,           ctPushButton,
                             ctRadioButton, ctRecess, ctRecessFocusable, ctSelectBox, ctSound,        ctStatic,
                             ctTable,    ctVertScroll, ctView,       ctViewerNote};

Applic* makeApplication(ClassType type) {
  Attr attr(nullptr, Rect(0, 0, 640, 480), String("factory"));
  CallBack none;
  return static_cast<Applic*>(Window::make(type, attr, none));
}

}  // namespace

// Every class number of the table makes a window of that class under the
// application window; every other number answers null and makes nothing.
TEST(Factory, MakesEveryClassOfItsTableAndNothingElse) {
  GuiHarness h;
  for (int n = ctApplic; n <= ctViewerNote; ++n) {
    if (n == ctApplic || n == ctFrame || n == ctMdiChild) continue;
    SCOPED_TRACE(n);
    const std::size_t childrenBefore = elementsOf<Window>(h.applic()->children).size();
    Attr attr(h.applic(), Rect(10, 10, 120, 60), String("made"), 0, n == ctView ? WS_CHILD : 0);
    CallBack none;
    std::unique_ptr<Window> w(Window::make(static_cast<ClassType>(n), attr, none));
    if (!kMade.count(n)) {
      EXPECT_EQ(w, nullptr);
      EXPECT_EQ(elementsOf<Window>(h.applic()->children).size(), childrenBefore);
      continue;
    }
    ASSERT_NE(w, nullptr);
    // The two scroll bars answer as the scroll-bar class only.
    const ClassType answered = n == ctHorizScroll || n == ctVertScroll ? ctScroll : static_cast<ClassType>(n);
    EXPECT_EQ(w->isA(answered), 1) << "the window is of the class asked for";
    EXPECT_EQ(w->pParent, h.applic());
    EXPECT_NE(w->hWnd, nullptr);
  }
}

// The two application classes replace the harness's own window; a document
// window goes into the frame's MDI client.
TEST(Factory, MakesTheApplicationWindowAndTheMdiFrame) {
  for (ClassType type : {ctApplic, ctFrame}) {
    SCOPED_TRACE(type);
    GuiHarness h([type] { return makeApplication(type); });
    ASSERT_NE(h.window(), nullptr);
    EXPECT_EQ(h.window()->isA(type), 1);
    EXPECT_EQ(*Qel::pApplic(), h.window());
    EXPECT_NE(h.window()->hWnd, nullptr);
    if (type != ctFrame) continue;
    ASSERT_NE(*Qel::pMdiClient(), nullptr);
    Attr attr(nullptr, Rect(0, 0, 300, 200), String("document"), 0, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    CallBack none;
    Window* child = Window::make(ctMdiChild, attr, none);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->isA(ctMdiChild), 1);
    EXPECT_EQ(child->pParent, *Qel::pMdiClient());
    EXPECT_NE(child->hWnd, nullptr);
  }
}

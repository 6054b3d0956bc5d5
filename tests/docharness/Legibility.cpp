#include "tests/docharness/Legibility.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <typeinfo>

#include <gtest/gtest.h>

#include "framework/core/Window.h"
#include "framework/ui/Box.h"
#include "framework/ui/CustomControl.h"

namespace kvo::test {

namespace {

// The lightness difference from which ink reads on its face: black or blue
// on the button grey, not white or dark grey (the etched look).
constexpr int kInkContrast = 100;
// Pixels the first and last letters' own margins may leave blank.
constexpr int kBearing = 4;
// The thickness of a dividing line.
constexpr int kRule = 2;
// The edge line a frame shares with the frame around it.
constexpr int kSharedEdge = 1;

int lightness(COLORREF c) { return (299 * GetRValue(c) + 587 * GetGValue(c) + 114 * GetBValue(c)) / 1000; }

// The pixels of a rectangle that stand out from its commonest colour (its
// face) and the columns they span.
struct Ink {
  int count = 0;
  int left = 0;
  int right = -1;
};

Ink inkSpan(const Picture& picture, const Rect& r) {
  std::map<COLORREF, int> colours;
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) ++colours[picture.at(x, y)];
  }
  Ink ink;
  if (colours.empty()) return ink;
  const int face = lightness(
      std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
  ink.left = r.x + r.width;
  for (int y = r.y; y < r.y + r.height; ++y) {
    for (int x = r.x; x < r.x + r.width; ++x) {
      if (std::abs(lightness(picture.at(x, y)) - face) < kInkContrast) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
    }
  }
  return ink;
}

bool contains(const Rect& outer, const Rect& inner) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
         inner.y + inner.height <= outer.y + outer.height;
}

Rect intersection(Rect a, const Rect& b) { return a.intersect(b); }

std::string nameOf(Window* control) {
  const std::string caption = control->getWindowText().pText();
  char kind[64] = {};
  if (!control->isA(ctBox)) GetClassNameA(control->hWnd, kind, sizeof kind);
  std::string name = caption.empty() ? std::string("a control without caption") : "\"" + caption + "\"";
  if (kind[0]) name += std::string(" (") + kind + ")";
  return name + " [" + typeid(*control).name() + "]";
}

std::string text(const Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

// Which sides of the area reach past the bounds.
std::string sidesPast(const Rect& area, const Rect& bounds) {
  std::string sides;
  auto add = [&sides](const char* side) { sides += sides.empty() ? side : std::string(", ") + side; };
  if (area.x < bounds.x) add("left");
  if (area.y < bounds.y) add("top");
  if (area.x + area.width > bounds.x + bounds.width) add("right");
  if (area.y + area.height > bounds.y + bounds.height) add("bottom");
  return sides;
}

}  // namespace

Legibility::Legibility(Window* w) : window(w) {
  if (!window || !window->hWnd) {
    found.push_back("no window");
    return;
  }
  shown = Picture::of(window->hWnd);
  collect(window);
}

Rect Legibility::sightOf() const {
  RECT client{};
  GetClientRect(window->hWnd, &client);
  MapWindowPoints(window->hWnd, nullptr, reinterpret_cast<POINT*>(&client), 2);
  Rect sight = Rect(client);
  for (HWND h = window->hWnd; h && (GetWindowLongPtrA(h, GWL_STYLE) & WS_CHILD);) {
    h = GetParent(h);
    RECT parent{};
    GetClientRect(h, &parent);
    MapWindowPoints(h, nullptr, reinterpret_cast<POINT*>(&parent), 2);
    sight = intersection(sight, Rect(parent));
  }
  sight = intersection(sight, Rect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
  POINT origin{sight.x, sight.y};
  ScreenToClient(window->hWnd, &origin);
  return Rect(origin.x, origin.y, sight.width, sight.height);
}

Rect Legibility::areaOf(Window* control) const {
  if (control->isA(ctBox)) {
    const Rect r = control->plus(control->getClientRect());
    POINT origin{r.x, r.y};
    MapWindowPoints(control->hWnd, window->hWnd, &origin, 1);
    return Rect(origin.x, origin.y, r.width, r.height);
  }
  RECT r{};
  GetWindowRect(control->hWnd, &r);
  MapWindowPoints(nullptr, window->hWnd, reinterpret_cast<POINT*>(&r), 2);
  return Rect(r);
}

void Legibility::collect(Window* parent) {
  Rect parentArea = sightOf();
  if (parent != window) {
    parentArea = intersection(parentArea, areaOf(parent));
    if (!parent->isA(ctBox)) {
      RECT client{};
      GetClientRect(parent->hWnd, &client);
      MapWindowPoints(parent->hWnd, window->hWnd, reinterpret_cast<POINT*>(&client), 2);
      parentArea = intersection(parentArea, Rect(client));
    }
  }
  // A grid's title row scrolls sideways with its columns.
  const bool scrolls = parent->pParentWindow() && parent->pParentWindow()->isA(ctTable);
  for (Window* control : Box::windowsOf(parent->childList())) {
    if (!control || !control->isWindowVisible()) continue;
    const Rect area = areaOf(control);
    // Parked before the window's corner, out of the way, by design.
    if (area.width <= 0 || area.height <= 0 || area.x + area.width <= 0 || area.y + area.height <= 0) continue;
    if (scrolls && (area.x < parentArea.x || area.x + area.width > parentArea.x + parentArea.width)) continue;
    checkPlace(control, area, parentArea);
    if (auto* custom = dynamic_cast<CustomControl*>(control); custom && !custom->isA(ctEdit) &&
                                                               custom->caption.length()) {
      checkCaption(custom, area);
    }
    collect(control);
  }
}

void Legibility::checkPlace(Window* control, const Rect& area, const Rect& parentArea) {
  // Neighbouring frames share their edge line: one pixel over is no cut.
  const Rect shared(parentArea.x - kSharedEdge, parentArea.y - kSharedEdge, parentArea.width + 2 * kSharedEdge,
                    parentArea.height + 2 * kSharedEdge);
  if (contains(shared, area)) return;
  // A dividing line runs on to the window's edge by design.
  if (!control->getWindowText().length() && (area.width <= kRule || area.height <= kRule)) return;
  found.push_back(nameOf(control) + " at " + text(area) + " is cut off at the " + sidesPast(area, parentArea) +
                  " by " + text(parentArea));
}

Rect Legibility::captionArea(CustomControl* control) const {
  const Point p = control->plus(control->textPoint(0));
  const Rect size = control->rectText();
  POINT origin{p.x, p.y};
  MapWindowPoints(control->hWnd, window->hWnd, &origin, 1);
  return Rect(origin.x, origin.y, size.width, size.height);
}

void Legibility::checkCaption(CustomControl* control, const Rect& area) {
  captioned.push_back(control);
  const Rect caption = captionArea(control);
  if (!contains(area, caption)) {
    found.push_back(nameOf(control) + ": its caption runs past its " + sidesPast(caption, area) + " edge");
    return;
  }
  if (!contains(sightOf(), caption) || !control->isWindowEnabled()) return;
  const Ink ink = inkSpan(shown, caption);
  if (!ink.count) {
    found.push_back(nameOf(control) + ": its caption does not stand out from its face");
    return;
  }
  if (ink.left > caption.x + kBearing || ink.right < caption.x + caption.width - 1 - kBearing) {
    found.push_back(nameOf(control) + ": only part of its caption shows");
  }
}

int Legibility::inkOf(CustomControl* control) const { return inkIn(captionArea(control)); }

int Legibility::inkIn(const Rect& r) const { return inkSpan(shown, r).count; }

CustomControl* Legibility::button(bool enabled) const {
  for (ClassType kind : {ctPushButton, ctCheckBox, ctRadioButton}) {
    for (CustomControl* c : captioned) {
      if (c->isA(kind) && (c->isWindowEnabled() != 0) == enabled) return c;
    }
  }
  return nullptr;
}

void expectLegible(Window* window) {
  const Legibility seen(window);
  EXPECT_EQ(seen.faults(), std::vector<std::string>{});
  CustomControl* enabled = seen.button(true);
  ASSERT_NE(enabled, nullptr) << "an enabled button";
  EXPECT_GT(seen.inkOf(enabled), 0) << "the enabled caption \"" << enabled->caption.pText() << "\" stands out";
  if (CustomControl* disabled = seen.button(false)) {
    EXPECT_EQ(seen.inkOf(disabled), 0) << "the disabled caption \"" << disabled->caption.pText() << "\" is etched";
    return;
  }
  // Where every button is enabled, the first is shown disabled for a moment.
  enabled->enableWindow(0);
  const Legibility off(window);
  EXPECT_EQ(off.inkOf(enabled), 0) << "the caption \"" << enabled->caption.pText() << "\" disabled is etched";
  EXPECT_NE(off.picture().pixels, seen.picture().pixels) << "enabled and disabled look different";
  enabled->enableWindow(1);
}

}  // namespace kvo::test

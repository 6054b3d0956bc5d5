#include "tests/docharness/Legibility.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <typeinfo>

#include <gtest/gtest.h>

#include "framework/core/Window.h"
#include "framework/ui/Box.h"
#include "framework/ui/CustomControl.h"
#include "framework/ui/Edit.h"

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
// The raised edge of a push button: its black frame and its bevel line.
constexpr int kButtonEdge = 2;
// The least contrast ratio of a text's ink with its ground.
constexpr double kLeastContrast = 3.0;
// Colours this near the ink (the sum of the channels' differences) are ink.
constexpr int kNearInk = 24;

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

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool isBlank(const std::string& text) { return text.find_first_not_of(' ') == std::string::npos; }

int distance(COLORREF a, COLORREF b) {
  return std::abs(GetRValue(a) - GetRValue(b)) + std::abs(GetGValue(a) - GetGValue(b)) +
         std::abs(GetBValue(a) - GetBValue(b));
}

// The commonest colour of the rectangle that is not the ink: what the
// text shows on.
COLORREF groundOf(const Picture& picture, const Rect& r, COLORREF ink) {
  std::map<COLORREF, int> colours;
  for (int y = std::max<int>(0, r.y); y < std::min<int>(picture.height, r.y + r.height); ++y) {
    for (int x = std::max<int>(0, r.x); x < std::min<int>(picture.width, r.x + r.width); ++x) {
      const COLORREF c = picture.at(x, y);
      if (distance(c, ink) >= kNearInk) ++colours[c];
    }
  }
  if (colours.empty()) return ink;
  return std::max_element(colours.begin(), colours.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
}

// Controls that show something of their own over the face: a label may not
// lie under them, while it may lie inside a group's or a panel's frame.
bool showsContent(Window* control) {
  for (ClassType kind : {ctEdit, ctPushButton, ctCheckBox, ctRadioButton, ctStatic, ctTable, ctComboBox, ctListBox,
                         ctNote, ctNotePad, ctViewer, ctCalendar}) {
    if (control->isA(kind)) return true;
  }
  return false;
}

std::string hex(COLORREF c) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
  return buffer;
}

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
  struct Collector : TextWatch {
    Legibility* seen = nullptr;
    void painted(const PaintedText& t) override { seen->takeText(t); }
  } collector;
  collector.seen = this;
  TextWatch* before = TextWatch::watch(&collector);
  shown = Picture::of(window->hWnd);
  TextWatch::watch(before);
  collect(window);
  for (const Text& t : painted) checkText(t);
}

double Legibility::contrast(COLORREF a, COLORREF b) {
  auto luminance = [](COLORREF c) {
    auto channel = [](int v) {
      const double s = v / 255.0;
      return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(GetRValue(c)) + 0.7152 * channel(GetGValue(c)) + 0.0722 * channel(GetBValue(c));
  };
  const double la = luminance(a);
  const double lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

void Legibility::add(const std::string& fault) {
  if (std::find(found.begin(), found.end(), fault) == found.end()) found.push_back(fault);
}

void Legibility::takeText(const PaintedText& t) {
  const HWND drawnIn = t.drawnIn;
  if (!drawnIn || isBlank(t.text)) return;
  if (drawnIn != window->hWnd && !IsChild(window->hWnd, drawnIn)) return;
  // A field being typed in shows the system's edit, which scrolls its text.
  if (auto* edit = dynamic_cast<Edit*>(t.painter); edit && edit->isEditing()) return;
  auto mapped = [&](const Rect& r) {
    POINT origin{r.x, r.y};
    MapWindowPoints(drawnIn, window->hWnd, &origin, 1);
    return Rect(origin.x, origin.y, r.width, r.height);
  };
  Text text;
  text.painter = t.painter;
  text.text = t.text;
  text.area = mapped(t.area);
  if (t.box) {
    text.box = mapped(*t.box);
  } else if (t.painter && t.painter->isA(ctBox)) {
    const Rect r = areaOf(t.painter);
    text.box = Rect(r.x + 1, r.y + 1, r.width - 2, r.height - 2);
  } else {
    RECT client{};
    GetClientRect(drawnIn, &client);
    text.box = mapped(Rect(client));
    text.onFace = true;
  }
  text.ink = t.ink;
  text.opaque = t.opaque;
  text.back = t.back;
  text.etched = t.etched;
  for (const Text& each : painted) {
    if (each.text == text.text && each.area.x == text.area.x && each.area.y == text.area.y) return;
  }
  painted.push_back(text);
}

void Legibility::checkText(const Text& t) {
  const Rect sight = sightOf();
  Rect box = t.box;
  if (t.onFace) {
    // Parked out of sight, by design.
    if (!overlaps(t.area, sight)) return;
    box = intersection(box, sight);
  } else if (!contains(sight, box)) {
    // Out of sight or cut off with its control, which checkPlace reports.
    return;
  }
  const std::string name = "\"" + t.text + "\"" + (t.painter && !t.onFace ? " in " + nameOf(t.painter) : std::string());
  auto* custom = dynamic_cast<CustomControl*>(t.painter);
  const bool captionChecked = custom && !custom->isA(ctEdit) && t.text == custom->caption.pText();
  const Rect drawn = t.etched ? Rect(t.area.x, t.area.y, t.area.width + 1, t.area.height) : t.area;
  if (!captionChecked && !contains(box, drawn)) {
    add(name + " at " + text(drawn) + " runs past the " + sidesPast(drawn, box) + " edge of its box " + text(box));
  }
  if (t.onFace) {
    for (const auto& [control, area] : controls) {
      if (control == t.painter || !overlaps(area, t.area)) continue;
      if (!showsContent(control) && contains(area, t.area)) continue;
      add(name + " at " + text(t.area) + " lies under " + nameOf(control) + " at " + text(area));
    }
  }
  if (t.etched) return;
  const COLORREF ground = t.opaque ? t.back : groundOf(shown, intersection(t.area, box), t.ink);
  const double ratio = contrast(t.ink, ground);
  if (ratio < kLeastContrast) {
    char figure[16];
    std::snprintf(figure, sizeof figure, "%.1f", ratio);
    add(name + ": its ink " + hex(t.ink) + " on " + hex(ground) + " has a contrast of only " + figure + ":1");
  }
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
    // A field being typed in is the system's edit window, which lies inside
    // the window the box is drawn in.
    auto* edit = dynamic_cast<Edit*>(control);
    const HWND drawnIn = edit && edit->isEditing() ? GetParent(control->hWnd) : control->hWnd;
    MapWindowPoints(drawnIn, window->hWnd, &origin, 1);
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
    controls.emplace_back(control, area);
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
  Rect caption = captionArea(control);
  // An etched caption's highlight lies a pixel right of its text (the
  // pixel below it falls in the font's empty last row).
  if (!control->isWindowEnabled()) caption = Rect(caption.x, caption.y, caption.width + 1, caption.height);
  // A push button's caption stays clear of its raised edge at either side.
  const Rect face =
      control->isA(ctPushButton) ? Rect(area.x + kButtonEdge, area.y, area.width - 2 * kButtonEdge, area.height) : area;
  if (!contains(face, caption)) {
    found.push_back(nameOf(control) + ": its caption at " + text(caption) + " runs past its " +
                    sidesPast(caption, face) + " edge at " + text(face));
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

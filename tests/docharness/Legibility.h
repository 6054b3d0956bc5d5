#pragma once

#include <windows.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/core/Rect.h"
#include "framework/core/TextWatch.h"
#include "tests/harness/Picture.h"

class CustomControl;
class Window;

namespace kvo::test {

// What a clerk could not read of a window as it shows: controls cut off by
// their window or by the area that shows the window (the frame's MDI client
// area for a document, the screen for a dialog), captions that do not
// show whole in ink that stands out from their face, and any text painted
// (a field's, a label's, a grid cell's) that runs past its box, is covered
// by a control or is drawn in ink too close to its ground (a contrast
// ratio under 3:1; etched texts, the look of what cannot be used, aside).
// The window is painted and read once, when the check is made.
class Legibility {
 public:
  explicit Legibility(Window* window);

  // Every fault found, one line each, naming the control by its caption.
  std::vector<std::string> faults() const { return found; }
  // Pixels of the caption's rectangle that stand out clearly from its
  // face (a difference in lightness of 100 of 255 or more).
  int inkOf(CustomControl* control) const;
  // The same for any rectangle of the window's client area.
  int inkIn(const Rect& r) const;
  // The caption's rectangle of a control in the window's client area.
  Rect captionArea(CustomControl* control) const;
  // The first button with a caption that is enabled, or disabled (a push
  // button, else a check box, else a radio button); null when the window
  // has none.
  CustomControl* button(bool enabled) const;

  const Picture& picture() const { return shown; }
  // The texts the paint wrote, in the window's client coordinates.
  struct Text {
    Window* painter = nullptr;
    std::string text;
    Rect area;
    // The box the text has to show whole in.
    Rect box;
    // A label painted on a window's own face, not inside a control.
    bool onFace = false;
    COLORREF ink = 0;
    bool opaque = false;
    COLORREF back = 0;
    bool etched = false;
  };
  const std::vector<Text>& texts() const { return painted; }
  // The contrast ratio of two colours (1 to 21), as the web's accessibility
  // guidelines reckon it from their relative luminance.
  static double contrast(COLORREF a, COLORREF b);
  // A control's rectangle in the window's client coordinates.
  Rect areaOf(Window* control) const;

 private:
  void collect(Window* parent);
  void checkPlace(Window* control, const Rect& area, const Rect& parentArea);
  void checkCaption(CustomControl* control, const Rect& area);
  void takeText(const PaintedText& t);
  void checkText(const Text& t);
  void add(const std::string& fault);
  // The rectangle of the window's client area that shows on the screen.
  Rect sightOf() const;

  Window* window;
  Picture shown;
  std::vector<CustomControl*> captioned;
  std::vector<std::pair<Window*, Rect>> controls;
  std::vector<Text> painted;
  std::vector<std::string> found;
};

// A window on the screen as a clerk needs it: no fault found, an enabled
// button's caption in ink that stands out and a disabled one's etched,
// without such ink; a window without a disabled button has its first
// button disabled for the comparison, and enabled again.
void expectLegible(Window* window);

}  // namespace kvo::test

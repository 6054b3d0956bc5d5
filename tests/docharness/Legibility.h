#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/core/Rect.h"
#include "tests/harness/Picture.h"

class CustomControl;
class Window;

namespace kvo::test {

// What a clerk could not read of a window as it shows: controls cut off by
// their window or by the area that shows the window (the frame's MDI client
// area for a document, the screen for a dialog), and captions that do not
// show whole in ink that stands out from their face. The window is painted
// and read once, when the check is made.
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
  // A control's rectangle in the window's client coordinates.
  Rect areaOf(Window* control) const;

 private:
  void collect(Window* parent);
  void checkPlace(Window* control, const Rect& area, const Rect& parentArea);
  void checkCaption(CustomControl* control, const Rect& area);
  // The rectangle of the window's client area that shows on the screen.
  Rect sightOf() const;

  Window* window;
  Picture shown;
  std::vector<CustomControl*> captioned;
  std::vector<std::string> found;
};

// A window on the screen as a clerk needs it: no fault found, an enabled
// button's caption in ink that stands out and a disabled one's etched,
// without such ink; a window without a disabled button has its first
// button disabled for the comparison, and enabled again.
void expectLegible(Window* window);

}  // namespace kvo::test

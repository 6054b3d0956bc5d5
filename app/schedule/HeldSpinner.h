#pragma once

#include <functional>

#include "framework/core/Event.h"
#include "framework/core/Object.h"
#include "framework/core/Timer.h"

class Window;

// A press-and-hold spinner of the schedule views: a 42-pixel face whose
// left half steps back and right half forward, one step at the press, the
// first repeat 600 ms later and then one every 100 ms until the button is
// released or the mouse leaves it; the form holds the mouse meanwhile.
class HeldSpinner : public Object {
 public:
  static constexpr int kFirstRepeat = 600;
  static constexpr int kNextRepeat = 100;
  static constexpr int kHalf = 21;
  using Step = std::function<void(int direction)>;

  HeldSpinner();
  HeldSpinner(const HeldSpinner&) = delete;
  HeldSpinner& operator=(const HeldSpinner&) = delete;
  ~HeldSpinner() override;

  // Shows the bitmap on the face and hooks its mouse events.
  void attach(Window* face, int bitmapId, Window* form, Step onStep);
  int isRepeating() const { return repeat.active != 0; }

  void down(Event& e);
  void up(Event& e);
  void tick(Event& e);

 private:
  Window* spinner = nullptr;
  Window* holder = nullptr;
  Step step;
  int direction = 1;
  Timer repeat;
};

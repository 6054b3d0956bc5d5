#pragma once

#include "framework/core/Timer.h"
#include "framework/core/View.h"

// The splash window: the banner picture centred over the application
// window, at start-up and for the About command. It closes by itself after
// its display period, at once on a click, or when told to; while it is up
// Qel::onModal is set, so the program holds back work that must not start
// under it.
class KVO_API BootBanner : public View {
 public:
  // Builds and shows the banner; the Attr's caption, id and extended style
  // are used, its position, size, style and parent are the banner's own.
  BootBanner(Attr& attr, CallBack& callBack);
  // A banner that goes with its application window holds nothing back any more.
  ~BootBanner() override;

  // The timer's callback: clears onModal and closes (deletes) the banner.
  void closeBanner(Event& e);
  // Closes the banner at the next timer tick.
  void closeForce(Event& e);

  // How long the banner stays up, in milliseconds of the framework clock.
  static constexpr int kDisplayPeriod = 6000;
  // The framework bitmaps of the banner.
  static constexpr int kPicture = 47;
  static constexpr int kPictureAL = 48;

  Timer timer;
};

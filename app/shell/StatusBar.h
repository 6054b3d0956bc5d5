#pragma once

#include <cstdint>
#include <functional>

#include "app/documents/FormWindow.h"
#include "framework/core/String.h"
#include "framework/core/Timer.h"

class Window;

// The strip across the bottom of the main frame: from left to right the
// status text (or the hint of the control under the mouse), the running
// report's name and progress count while a report runs, the date and the
// time, the last two refreshed every 30 seconds.
class StatusBar : public FormWindow {
 public:
  static constexpr int kHeight = 22;
  static constexpr int kClockPeriod = 30000;
  // The message line after a report was exported: this text and the file.
  static constexpr int kReportWrittenTo = 3190;

  StatusBar();
  ~StatusBar() override;

  void showText(String& text) override;
  void makeControls(Array& controls) override;
  void paint(Event& e) override;
  void size(Event& e) override;

  // The application window's hint event: wParam the hint string id of the
  // window under the mouse, 0 for none.
  void showHint(Event& e);
  void reportEnded(Event& e);
  void reportProgress(Event& e);
  void showClock(Event& e);

  std::int16_t hintId = 0;
  std::int16_t reportShown = 0;
  Window* dateField = nullptr;
  Window* messageField = nullptr;
  Window* frameGroup = nullptr;
  Window* reportGroup = nullptr;
  Window* reportCountField = nullptr;
  Window* reportNameField = nullptr;
  Window* timeField = nullptr;
  String statusText;
  Timer clockTimer;

  // The running report's title and progress count.
  std::function<String()> reportTitle;
  std::function<long()> reportCount;
  // The file the report that just ended was exported to; empty when none.
  std::function<String()> exportedFile;
};

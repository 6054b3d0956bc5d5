#pragma once

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "framework/core/Applic.h"

namespace kvo::test {

// The application window of a test, standing in for the main program's
// frame: it answers the operations the framework asks of the frame, and
// records what it was asked.
class TestApplic : public Applic {
 public:
  explicit TestApplic(const char* caption = "KVO test", Rect rect = Rect(0, 0, 640, 480));
  TestApplic(Attr& attr, CallBack& callBack);

  // Sets the handled flag; with Qel::loaderFailure set, clears it, beeps,
  // counts the start-up error and closes the application; otherwise runs
  // the next start-up step and returns while one did work; with none left,
  // clears the flag and goes on to Window::idle.
  void idle(Event& e) override;
  // Refuses while allowClose is 0; otherwise every child must agree.
  int okClose() override;
  // Records the command, then the framework's own handling.
  void command(Event& e) override;
  void mdiAllClosed(Event& e) override;
  // The counter's next value as decimal text; a counter never used starts
  // at 2000000000 when startIfBlank is set, else at 0.
  String nextNumber(int counter, int useDataSource, int startIfBlank) override;
  // waveFolder, "DATA\WAV\" when empty.
  String waveDirectory() override;

  // Start-up steps, run one per idle call; a step answers true when it did work.
  std::deque<std::function<bool()>> startupSteps;
  int allowClose = 1;
  int okCloseAsked = 0;
  int startupErrors = 0;
  int mdiAllClosedCount = 0;
  std::vector<int> commands;
  std::map<int, long> counters;
  String waveFolder;
};

}  // namespace kvo::test

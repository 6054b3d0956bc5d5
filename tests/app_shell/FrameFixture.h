#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/shell/MainFrame.h"
#include "tests/harness/DataFolder.h"
#include "tests/harness/GuiHarness.h"

namespace kvo::test {

// The program's own frame in the test process: a data directory of its own,
// a KVO.INI of its own (with the given lines) and the command line
// "/L <data directory>" unless other arguments are given.
class FrameRun {
 public:
  // make builds the frame (a MainFrame when it is not given).
  using MakeFrame = std::function<MainFrame*(Attr& attributes)>;
  explicit FrameRun(const std::string& iniText = "", std::vector<std::string> arguments = {"/L", "$DATA"},
                    const MakeFrame& make = nullptr);
  ~FrameRun();

  MainFrame* frame() const;
  HMENU menu() const;
  // 1 enabled, 0 greyed, -1 no such item.
  int enabled(int id) const;
  int checked(int id) const;
  void writeIni(const std::string& text) const;

  // The titles of the frame's message boxes, in order, each answered with
  // the next answer (a Message answer command; OK when none is left).
  void answerBoxes(std::vector<int> commands);
  std::vector<std::string> titles;

  std::unique_ptr<DataFolder> data;
  std::string iniPath;
  std::vector<std::string> argumentText;
  std::vector<char*> argumentPointers;
  std::unique_ptr<GuiHarness> harness;
};

}  // namespace kvo::test

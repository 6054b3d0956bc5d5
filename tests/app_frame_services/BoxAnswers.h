#pragma once

#include <string>
#include <vector>

#include "tests/harness/GuiHarness.h"

class Message;

namespace kvo::test {

// Answers the framework's message boxes in order and keeps what each said.
class BoxAnswers {
 public:
  explicit BoxAnswers(GuiHarness& h) : h(h) {}
  // Types the answer into the box's (hidden) answer field and presses OK.
  void password(const char* answer);
  void cancel();
  void ok();
  // Text and title of every box answered so far.
  std::vector<std::string> texts;
  std::vector<std::string> titles;
  // The box's line of text.
  static std::string lineOf(Message* box);

 private:
  void answer(const std::string& typed, int command);
  GuiHarness& h;
};

}  // namespace kvo::test

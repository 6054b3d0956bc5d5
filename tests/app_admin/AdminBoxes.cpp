/*
 * Supplies the admin tests with a prepared answer to a modal box and a reader for whole files.
 */
#include "tests/app_admin/AdminBoxes.h"

#include <windows.h>

#include <fstream>
#include <iterator>

#include "framework/ui/Box.h"

namespace kvo::test {

void answerBox(DocumentHarness& d, const std::string& typed, int command) {
  // The text and command are copied because the handler can run after this function has returned;
  // the harness is held by reference and must still exist then.
  d.gui().answerModal([&d, typed, command](Window* w) {
    auto* box = static_cast<Message*>(w);
    char title[256] = {};
    GetWindowTextA(box->hwnd(), title, sizeof title);
    std::string line;
    for (Window* child : Box::windowsOf(box->childList())) {
      const std::string text = child->getWindowText().pText();
      // The longest child text is taken as the box's line, which passes over short button
      // captions.
      if (text.size() > line.size()) line = text;
    }
    d.boxes.push_back({title, line});
    if (box->pWinAnswer1) box->pWinAnswer1->setWindowText(typed.c_str());
    PostMessageA(box->hwnd(), WM_COMMAND, MAKEWPARAM(command, 0), 0);
  });
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace kvo::test

/*
 * Counts or records what the framework asks of its application window, then mostly passes the call
 * on to the base class, while numbers and the wave folder are answered from fields the test can
 * set.
 */
#include "tests/harness/TestApplic.h"

#include <cstdio>

#include "framework/core/Qel.h"

namespace kvo::test {

namespace {

Attr attrOf(const char* caption, Rect rect) { return Attr(nullptr, rect, String(caption)); }

}  // namespace

TestApplic::TestApplic(const char* caption, Rect rect) : Applic(0) {
  Attr attr = attrOf(caption, rect);
  init(1, attr);
}

TestApplic::TestApplic(Attr& attr, CallBack& callBack) : Applic(attr, callBack) {}

void TestApplic::idle(Event& e) {
  e.handled = 1;
  if (Qel::loaderFailure) {
    e.handled = 0;
    MessageBeep(0);
    ++startupErrors;
    Qel::close();
    return;
  }
  while (!startupSteps.empty()) {
    std::function<bool()> step = std::move(startupSteps.front());
    // Taken off the queue before it runs, so a step that pumps messages and re-enters idle does
    // not start itself again.
    startupSteps.pop_front();
    if (step && step()) return;
  }
  e.handled = 0;
  Window::idle(e);
}

int TestApplic::okClose() {
  ++okCloseAsked;
  if (!allowClose) return 0;
  return Window::okClose();
}

void TestApplic::command(Event& e) {
  commands.push_back(static_cast<int>(e.wParam));
  Applic::command(e);
}

void TestApplic::mdiAllClosed(Event& e) {
  ++mdiAllClosedCount;
  Window::mdiAllClosed(e);
}

String TestApplic::nextNumber(int counter, int, int startIfBlank) {
  auto found = counters.find(counter);
  long value = found != counters.end() ? found->second : (startIfBlank ? 2000000000L : 0L);
  // Raised before it is stored, so a new counter first answers 2000000001, or 1 without
  // startIfBlank.
  ++value;
  counters[counter] = value;
  char text[24];
  std::snprintf(text, sizeof text, "%ld", value);
  return String(text);
}

String TestApplic::waveDirectory() { return waveFolder.length() ? waveFolder : String("DATA\\WAV\\"); }

}  // namespace kvo::test

#include "framework/ui/Navigator.h"

#include <set>
#include <vector>

#include "framework/ui/Box.h"

namespace {

void collectDescendants(Window* w, std::set<Window*>& out) {
  for (Window* child : Box::windowsOf(w->children)) {
    out.insert(child);
    collectDescendants(child, out);
  }
}

}  // namespace

int Navigator::holds(Window* w) {
  if (!w) return 0;
  std::set<Window*> alive;
  collectDescendants(this, alive);
  return alive.count(w) ? 1 : 0;
}

Navigator::Navigator(Window* parent) : View(parent) {}

// The sequence does not own the controls; they go with the window's children.
Navigator::~Navigator() = default;

int Navigator::isA(ClassType t) { return t == ctView || t == ctNavigator ? 1 : 0; }

void Navigator::insertSequence(Window* control) {
  if (!control) return;
  hasSequence = 1;
  sequence.insert(control);
  control->insertCallBack(CallBack(&Navigator::setFocusAdj, this, evSetFocus));
}

// Only the controls still among this navigator's windows are answered: a
// control destroyed on its own leaves no dangling entry in the order.
List Navigator::getSequence(Window* w) {
  List answer(0);
  for (Window* p = w; p; p = p->pParentWindow()) {
    if (!p->isA(ctNavigator)) continue;
    auto* navigator = static_cast<Navigator*>(p);
    if (!navigator->hasSequence) continue;
    std::set<Window*> alive;
    collectDescendants(navigator, alive);
    for (Window* control : Box::windowsOf(navigator->sequence)) {
      if (alive.count(control)) answer.insert(control);
    }
    return answer;
  }
  return answer;
}

void Navigator::setKeyDownCallBack(Window* control) {
  if (control) control->insertCallBack(CallBack(&Navigator::keyDown, this, evKeyDown));
}

void Navigator::setpWinInitialDefaultButton(Window* button) {
  pWinDefaultButton = button;
  pWinInitialDefaultButton = button;
  if (button) button->setDefaultButton(1);
}

void Navigator::setFocusAdj(Event& e) {
  if (!pWinDefaultButton) return;
  auto* focused = reinterpret_cast<Window*>(e.lParam);
  Window* next = focused && focused->isA(ctPushButton) ? focused : pWinInitialDefaultButton;
  if (next == pWinDefaultButton) return;
  pWinDefaultButton->setDefaultButton(0);
  pWinDefaultButton = next;
  if (next) next->setDefaultButton(1);
}

// Owners see the key first; Tab is left to the focused control, which moves
// the focus along the order when the key comes back unhandled.
void Navigator::keyDown(Event& e) {
  WindowGuard guard(this);
  e.handled = 0;
  doCallBack(evKeyDown, e);
  if (!guard.alive() || e.handled) return;
  e.handled = 1;
  if (e.key == VK_RETURN) {
    // The click's handlers reuse the event; the key stays handled, or the
    // next keyDown handler would press the button a second time.
    if (pWinDefaultButton) pWinDefaultButton->clicked(e);
    e.handled = 1;
    return;
  }
  if (e.key == VK_ESCAPE) {
    Event cancel(0, 0, 0);
    doCancel(cancel);
    return;
  }
  e.handled = 0;
}

void Navigator::doCancel(Event&) {}

void Navigator::initialSetFocus(Event& e) {
  WindowGuard guard(this);
  Event first(0, 0, 0);
  Window::initialSetFocus(first);
  e.handled = first.handled;
  if (!guard.alive() || first.handled || !pWinInitialFocus) return;
  Window* control = pWinInitialFocus;
  pWinInitialFocus = nullptr;
  control->setFocus();
}

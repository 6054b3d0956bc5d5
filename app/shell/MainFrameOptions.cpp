/*
 * Switches the display options of the Options menu. Each flips a flag shared through frame::,
 * applies it at once to a bar or to the buttons of every open document, and sets the menu's check
 * mark from the same value.
 */
#include <cstdint>
#include <vector>

#include "app/documents/CommandIds.h"
#include "app/shell/FrameState.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Elements.h"
#include "framework/core/Qel.h"

namespace {

// The button regions of a document's form that the Options switch.
constexpr RegionType kEditButtonRegion = rtRight;
constexpr RegionType kFileButtonRegion = rtBottom;

// Any nonzero flag becomes 0 and 0 becomes 1. The new value is returned for showing and checking.
std::int16_t flip(std::int16_t& flag) {
  flag = flag ? 0 : 1;
  return flag;
}

std::vector<Window*> documentWindows() {
  Window* client = *Qel::pMdiClient();
  return client ? elementsOf<Window>(client->children) : std::vector<Window*>{};
}

}  // namespace

void MainFrame::toggleOption(int id) {
  std::int16_t shown = 0;
  Window* bar = nullptr;
  switch (id) {
    case cmd::kToolBar:
      shown = flip(frame::showToolBar);
      bar = frame::pToolBar;
      break;
    case cmd::kStatusBar:
      shown = flip(frame::showStatusBar);
      bar = frame::pStatusBar;
      break;
    case cmd::kSideBar:
      shown = flip(frame::showSideBar);
      bar = frame::pCurrentPanel;
      break;
    case cmd::kEditButtons:
      shown = flip(frame::showEditButtons);
      for (Window* w : documentWindows()) w->showButtons(kEditButtonRegion, shown, 1);
      break;
    case cmd::kFileButtons:
      shown = flip(frame::showFileButtons);
      for (Window* w : documentWindows()) w->showButtons(kFileButtonRegion, shown, 1);
      break;
    default:
      return;
  }
  // Null for the button options, and for the side bar when no panel is current; the flag and the
  // check mark still change.
  if (bar) {
    bar->showWindow(shown);
    if (Window* client = *Qel::pMdiClient()) client->updateWindow(nullptr, 0, 1);
    adjRegion();
  }
  getMenu().setCheck(id, shown);
}

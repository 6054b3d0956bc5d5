/*
 * Opens a blank document and, unless the application was maximized or there is no client window,
 * fits its dialog to the MDI client area.
 */
#include "app/admin/ScreenPreviewWindow.h"

#include "framework/core/Qel.h"
#include "framework/ui/Dialog.h"

namespace {

constexpr int kTitle = 1205;
constexpr int kSideBarPanel = 15;
constexpr long kButtons = 0x40002000L;
// The edge left free around a preview that fills the MDI client area.
constexpr int kInset = 2;

// The static record outlives the call, so the reference stays valid; it is cleared each time.
Record& blank() {
  static Record none;
  none = Record();
  return none;
}

}  // namespace

ScreenPreviewWindow::ScreenPreviewWindow(Record&, int hidden)
    : DataDocument(Rect(0, 0, 439, 343), kTitle, kSideBarPanel, 0, blank(), hidden) {
  initDocument(1);
  Window** client = Qel::pMdiClient();
  if (Qel::wasMaximized || !client || !*client || !dialog) return;
  // A client area of 800 by 600 at 0,0 gives a preview of 796 by 596 at 2,2.
  const Rect area = (*client)->getClientRect();
  Rect place(static_cast<std::int16_t>(area.x + kInset), static_cast<std::int16_t>(area.y + kInset),
             static_cast<std::int16_t>(area.width - 2 * kInset), static_cast<std::int16_t>(area.height - 2 * kInset));
  dialog->moveWindow(place);
  dialog->rectInitial = place;
}

int ScreenPreviewWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

long ScreenPreviewWindow::buttonSet() { return kButtons; }

/*
 * Builds the tool bar, the side bar's panel store and the status bar, and switches which panel the
 * side bar shows. Panels are made from a table indexed by panel type and kept in a shared array
 * under the same index, so a type finds its earlier panel again. showView brings one panel in and
 * puts the former one away, while the focus switch works on whichever is current. makeBars has to
 * run first: without its array no panel can be made, and without its status bar a status text is
 * dropped.
 */
#include <functional>
#include <iterator>

#include "app/documents/FrameOptions.h"
#include "app/shell/FrameState.h"
#include "app/shell/MainFrame.h"
#include "app/shell/SideBarPanels.h"
#include "app/shell/StatusBar.h"
#include "app/shell/ToolBar.h"
#include "framework/core/Array.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/ui/Box.h"
#include "framework/ui/Dialog.h"

namespace {

struct PanelType {
  // Left empty for a type without a panel, which panelOfType takes as a refusal.
  std::function<SideBarPanel*()> make;
  // The View items enabled while the panel is on show.
  int viewItems;
};

template <class Panel>
SideBarPanel* makePanel() {
  return new Panel;
}

// By panel type; type 8 has no panel.
const PanelType kPanelTypes[] = {
    {makePanel<PatientListPanel>, 5},   {makePanel<ClaimListPanel>, 8},   {makePanel<PatientPanel>, 7},
    {makePanel<SetupPanel>, 13},        {makePanel<MohPanel>, 4},         {makePanel<ReportQueryPanel>, 1},
    {makePanel<MohProcessingPanel>, 1}, {makePanel<LabListPanel>, 13},    {nullptr, 0},
    {makePanel<EncounterListPanel>, 2}, {makePanel<MailListPanel>, 5},    {makePanel<MailPanel>, 1},
    {makePanel<SchedulePanel>, 5},      {makePanel<CashReceiptPanel>, 1}, {makePanel<PaymentListPanel>, 1},
    {makePanel<ScreenPreviewPanel>, 1}, {makePanel<DefaultPanel>, 1},     {makePanel<HealthCarePanel>, 1},
};

constexpr int kPanelTypeCount = static_cast<int>(std::size(kPanelTypes));

// A window whose owner is not a side bar panel gives null, just as a null window does.
SideBarPanel* panelOf(Window* w) { return w ? dynamic_cast<SideBarPanel*>(w->getpOwner()) : nullptr; }

// The panel of the type, made the first time it is asked for.
SideBarPanel* panelOfType(int type) {
  // The table has 18 entries, so 17 is the last type that passes, and type 8 is refused for its
  // empty maker. A negative type must not get here; showView handles it beforehand.
  if (type >= kPanelTypeCount || !kPanelTypes[type].make || !frame::pSideBarPanels) return nullptr;
  auto* panel = static_cast<SideBarPanel*>(frame::pSideBarPanels->pObjectAt(type));
  if (panel) return panel;
  panel = kPanelTypes[type].make();
  frame::pSideBarPanels->insertAt(panel, type);
  return panel;
}

bool isInside(Window* w, Window* outer) {
  // The outer window counts as inside itself, and a null window is inside nothing.
  for (; w; w = w->pParentWindow()) {
    if (w == outer) return true;
  }
  return false;
}

Window* firstButton(Window& group) {
  // Takes the first button in child order that accepts the focus; null when none does.
  for (Window* button : Box::windowsOf(group.childList())) {
    if (button->okSetFocus()) return button;
  }
  return nullptr;
}

}  // namespace

void MainFrame::showView(int panelType, int item) {
  SideBarPanel* panel = nullptr;
  int viewCount = 0;
  // A negative type means the panel already on show. Its count of View items stays 0, whereas type
  // 3, for example, gives 13.
  if (panelType < 0) {
    panel = panelOf(frame::pCurrentPanel);
  } else {
    panel = panelOfType(panelType);
    if (panelType < kPanelTypeCount) viewCount = kPanelTypes[panelType].viewItems;
  }
  if (!panel || !panel->pDialog()) return;
  panel->selectItem(item, 1);
  Window* shown = panel->pDialog();
  shown->showWindow(frame::showSideBar);
  // The former panel is shrunk to no height and hidden before adjRegion works out the layout.
  if (frame::pCurrentPanel && frame::pCurrentPanel != shown) {
    Rect away(0, 0, SideBarPanel::kWidth, 0);
    frame::pCurrentPanel->moveWindow(away);
    frame::pCurrentPanel->showWindow(0);
  }
  adjRegion();
  // pCurrentPanel still names the former panel here, so only a real change repaints. Setting it
  // any earlier would also keep the former panel from being hidden above.
  if (shown != frame::pCurrentPanel) shown->updateWindow(nullptr, 1, 0);
  frame::pCurrentPanel = shown;
  enableDocumentMenus(1, viewCount);
}

void MainFrame::switchSideBarFocus() {
  SideBarPanel* panel = panelOf(frame::pCurrentPanel);
  if (!panel || !panel->buttonGroup || !frame::showSideBar) return;
  // Works as a toggle. Focus outside the panel goes to the button that had it last, or else to the
  // first that accepts it; focus already inside goes back to where it was in the active document.
  if (!isInside(Qel::pWinFocus, frame::pCurrentPanel)) {
    Window* last = panel->buttonGroup->getpWinLastFocus();
    if (!last) last = firstButton(*panel->buttonGroup);
    if (last) last->setFocus();
    return;
  }
  Window* active = Qel::pMdiActive();
  Window* back = active ? active->getpWinMdiFocus() : nullptr;
  if (back) back->setFocus();
}

void MainFrame::showStatusText(const String& text, int repaintNow) {
  auto* bar = frame::pStatusBar ? dynamic_cast<StatusBar*>(frame::pStatusBar->getpOwner()) : nullptr;
  if (!bar) return;
  String shown(text);
  bar->showText(shown);
  if (repaintNow) frame::pStatusBar->updateWindow(nullptr, 1, 1);
}

void MainFrame::makeBars() {
  frame::pToolBar = (new ToolBar)->pDialog();
  frame::pSideBarPanels = new Array(0);
  auto* status = new StatusBar;
  // These functions read the report queue when they are called, so the bar gets the values of that
  // moment. They hold the frame's pointer and need the frame to be alive.
  status->reportTitle = [this] { return reports.currentDescription; };
  status->reportCount = [this] { return static_cast<long>(reports.progress); };
  status->exportedFile = [this] { return reports.exportedFile; };
  const struct {
    void (StatusBar::*handler)(Event&);
    // A finished report and a preview share one handler; progress has its own.
    CallBackEvent event;
  } kReportEvents[] = {{&StatusBar::reportEnded, evReportDone},
                       {&StatusBar::reportEnded, evReportPreview},
                       {&StatusBar::reportProgress, evReportProgress}};
  for (const auto& r : kReportEvents) {
    CallBack listener(r.handler, status, r.event);
    reports.addListener(listener);
  }
  frame::pStatusBar = status->pDialog();
  frame::pStatusForm = status;
}

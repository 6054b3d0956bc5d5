/*
 * Creates the MDI client window, registers it as the running one and computes where cascaded
 * children go. The static methods read the registered client and allow for there being none, with
 * a null handle or a default Rect. Cascade works out the steps, and cascadePlace turns a position
 * number into a corner.
 */
#include "framework/core/MdiClient.h"

#include <algorithm>

#include "framework/core/Applic.h"
#include "framework/core/Frame.h"
#include "framework/core/Qel.h"

MdiClient::MdiClient(Window* applic) : Window(applic) {
  *Qel::pMdiClient() = this;
  setRegionType(rtClient, 0);
  CLIENTCREATESTRUCT client{};
  client.hWindowMenu = nullptr;
  client.idFirstChild = Frame::kFirstChild;
  Qel::clearWinCache();
  hWnd = CreateWindowExA(0, Applic::winClassName(wcMdiClient), nullptr,
                         WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL, 0, 0, 0, 0,
                         applic ? applic->hWnd : nullptr, reinterpret_cast<HMENU>(1), Qel::hInstance(), &client);
  setThis();
}

int MdiClient::isA(ClassType t) { return t == ctMdiClient ? 1 : 0; }

HWND MdiClient::handle() {
  Window* client = *Qel::pMdiClient();
  return client ? client->hWnd : nullptr;
}

// A client smaller than one child still has the one position at the corner,
// and zero metrics still step.
MdiClient::Cascade MdiClient::cascade() {
  Window* client = *Qel::pMdiClient();
  const Rect area = client ? client->getClientRect() : Rect();
  const int width = area.width - 2;
  const int height = area.height - 2;
  // The same sizes as in MdiChild::calcDefaultPos; if the two differ, the last positions may no
  // longer fit a default child.
  const int w = std::max(GetSystemMetrics(SM_CXMIN), width * 82 / 100);
  const int h = std::max(3 * GetSystemMetrics(SM_CYMIN), height * 69 / 100);
  const int dx = std::max(1, GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXSIZE));
  const int dy = std::max(1, GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) - 2);
  // With width 1000, w 820 and dx 30, six steps fit across; if eight fit down, the smaller count
  // plus the corner makes 7 positions.
  return Cascade{dx, dy, std::max(1, std::min((width - w) / dx, (height - h) / dy) + 1)};
}

Point MdiClient::cascadePlace(int k, const Cascade& steps) {
  const int d = k % std::max(1, steps.positions);
  return Point(std::max(0, steps.dx * d) + 2, std::max(0, steps.dy * d) + 2);
}

#include "framework/core/MdiClient.h"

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

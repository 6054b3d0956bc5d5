#pragma once

#include <windows.h>

#include "framework/core/Api.h"
#include "framework/core/CallBack.h"
#include "framework/core/CallBackEvent.h"
#include "framework/core/Event.h"
#include "framework/core/Hash.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "framework/core/Timer.h"
#include "framework/services/RasDialParams.h"
#include "framework/services/RemoteAccess.h"

// Dials the central server, follows the connection's progress, keeps a
// one-line status text for its owner and hangs up. The owner registers
// callbacks for evRasError, evRasStatus and evRasConnected and reads
// statusText on every evRasStatus. The way the server is reached is the
// dialler KVO.INI names (RemoteAccess); the server's network domain is the
// setting "Domain" of section [RAS] (framework text 103 when it is missing).
class KVO_API QelRas : public Object {
 public:
  QelRas();
  QelRas(const QelRas&) = delete;
  QelRas& operator=(const QelRas&) = delete;
  ~QelRas() override;

  void insertCallBack(CallBack& callBack);
  // Starts dialling the modem entry (async set; the X.25 entry once more
  // when the modem entry is refused) or the X.25 entry; 1 when the service
  // took the call, 0 after the failure has been reported.
  int dial(int async, String& user, String& password);
  void hangUp();

  // The application window passes every "RasDialEvent" notification here.
  static void eventWndProc(Event& e);
  // One progress notification: lParam the error code, wParam the state.
  void eventDial(Event& e);

  void error(unsigned long code);
  void clearStatusMessage(Event& e);
  void doCallBack(CallBackEvent kind, Event& e);
  int loadLibrary();
  void freeLibrary();

  unsigned long rasDial(const RasDialParams& params, HWND window, RasConnection& out);
  unsigned long rasGetErrorString(unsigned long code, char* buffer, unsigned size);
  unsigned long rasHangUp(RasConnection old);

  // The object whose dial is under way or connected.
  static QelRas* pCurrentQelRas;

  Hash callBacks{1};
  RasConnection connection = nullptr;
  RemoteAccess* pAccess = nullptr;
  // Holds the credentials only while the service is being called.
  RasDialParams dialParams;
  String statusText;
  Timer statusTimer;

 private:
  void showStatus(const String& text, int clearAfter);
  void showError(const String& text);
};

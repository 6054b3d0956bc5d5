/*
 * Runs a dial-up call whose progress arrives as later notifications. dial loads the service, fills
 * the dialling record and starts the call; eventWndProc then passes each notification to the
 * object in pCurrentQelRas, where eventDial turns it into a status text and callbacks. Callbacks
 * read statusText, so it is set before they are raised, and statusTimer later empties it. The
 * service object has to stay loaded until the connection is hung up.
 */
#include "framework/services/QelRas.h"

#include <vector>

#include "framework/core/Applic.h"
#include "framework/core/IniFile.h"
#include "framework/core/Iter.h"
#include "framework/core/Qel.h"
#include "framework/core/WindowHandle.h"

QelRas* QelRas::pCurrentQelRas = nullptr;

namespace {

// Status texts: framework strings.
constexpr int kStatusUnspecified = 305;
constexpr int kFirstStateText = 306;        // states 0 to 17
constexpr int kFirstInteractiveText = 324;  // states 4096 to 4099
constexpr int kDisconnectedText = 329;
constexpr int kConnectedText = 332;
constexpr int kNotInstalledText = 328;
constexpr int kErrorPrefixText = 330;
constexpr int kHangUpText = 331;
constexpr int kEntryAsync = 101;
constexpr int kEntryX25 = 95;
constexpr int kDomainText = 103;

// How long a status and an error stay shown, in milliseconds.
constexpr int kStatusShown = 10000;
constexpr int kErrorShown = 30000;

// Maps a state to the number of its text: state 5 gives 311 and state 4097 gives 325. A state
// outside the known ranges gets the unspecified text.
int stateText(unsigned state) {
  if (state <= 17) return kFirstStateText + static_cast<int>(state);
  if (state >= 4096 && state <= 4099) return kFirstInteractiveText + static_cast<int>(state - 4096);
  if (state == RemoteAccess::kConnected) return kConnectedText;
  if (state == RemoteAccess::kConnected + 1) return kDisconnectedText;
  return kStatusUnspecified;
}

// The server's network domain: a setting of the installation.
String serverDomain() {
  return String("RAS", "Domain", String(kDomainText, 0).pText(), IniFile::path().pText());
}

HWND notificationWindow() { return windowHandleOf(*Qel::pApplic()); }

}  // namespace

QelRas::QelRas() {
  Applic::rasNotify = &QelRas::eventWndProc;
  statusTimer.callBack = CallBack(&QelRas::clearStatusMessage, this, evDefault);
  pCurrentQelRas = nullptr;
}

QelRas::~QelRas() {
  // Cleared first, so a notification arriving late finds no object to call.
  pCurrentQelRas = nullptr;
  Event e;
  // This raises evRasStatus once more, so whatever the registered callbacks refer to must still
  // exist when this object is destroyed.
  clearStatusMessage(e);
  // The hang-up goes through pAccess, so it must come before freeLibrary.
  if (connection) rasHangUp(connection);
  freeLibrary();
  dialParams.wipe();
}

void QelRas::insertCallBack(CallBack& callBack) {
  auto* copy = new CallBack(callBack);
  if (copy) callBacks.insert(copy);
}

void QelRas::doCallBack(CallBackEvent kind, Event& e) {
  // The callbacks are gathered first: one of them may register another.
  CallBack probe(nullptr, nullptr, kind);
  std::vector<CallBack> wanted;
  Iter* iter = callBacks.newIter();
  if (!iter) return;
  iter->pContainer = &callBacks;
  iter->pProbe = &probe;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) wanted.push_back(*static_cast<CallBack*>(o));
  // The iterator is gone before the first callback runs, and the loop below works on copies.
  delete iter;
  for (CallBack& c : wanted) c.doCallBack(e);
}

void QelRas::showStatus(const String& text, int clearAfter) {
  statusText = text;
  Event e;
  doCallBack(evRasStatus, e);
  statusTimer.start(clearAfter);
}

void QelRas::showError(const String& text) {
  statusText = text;
  Event e;
  doCallBack(evRasStatus, e);
  doCallBack(evRasError, e);
  statusTimer.start(kErrorShown);
}

int QelRas::loadLibrary() {
  if (pAccess) return 1;
  pAccess = RemoteAccess::make();
  if (pAccess && pAccess->load()) return 1;
  // pAccess goes back to null after a failed load, so the next dial tries again from the start.
  delete pAccess;
  pAccess = nullptr;
  showError(String(kNotInstalledText, 0));
  return 0;
}

void QelRas::freeLibrary() {
  if (!pAccess) return;
  pAccess->unload();
  delete pAccess;
  pAccess = nullptr;
}

int QelRas::dial(int async, String& user, String& password) {
  if (!loadLibrary()) return 0;
  const String domain = serverDomain();
  // Runs at most twice. When the modem entry is refused, async becomes 0 and the X.25 entry is
  // tried; only a refusal of the latter is reported. The record is wiped after each attempt and
  // therefore filled anew in each pass.
  for (;;) {
    const String entry(async ? kEntryAsync : kEntryX25, 0);
    if (dialParams.fill(entry.pText(), user.pText(), password.pText(), domain.pText()))
      OutputDebugStringA("KVO: RAS user name, password or domain longer than its field; cut to fit\n");
    const unsigned long code = rasDial(dialParams, notificationWindow(), connection);
    dialParams.wipe();
    if (code == 0) {
      pCurrentQelRas = this;
      return 1;
    }
    if (!async) {
      error(code);
      return 0;
    }
    async = 0;
  }
}

void QelRas::eventWndProc(Event& e) {
  if (pCurrentQelRas) pCurrentQelRas->eventDial(e);
}

void QelRas::eventDial(Event& e) {
  const auto code = static_cast<unsigned long>(e.lParam);
  // A non-zero error code takes precedence, and the state in wParam is then not looked at.
  if (code != 0) {
    error(code);
    return;
  }
  const auto state = static_cast<unsigned>(e.wParam);
  statusText = String(stateText(state), 0);
  Event raised;
  doCallBack(evRasStatus, raised);
  if (state == RemoteAccess::kConnected) doCallBack(evRasConnected, raised);
  statusTimer.start(kStatusShown);
}

void QelRas::error(unsigned long code) {
  char text[256] = {};
  String line(kErrorPrefixText, 0);
  // When the service has no text for the code, the prefix is shown alone.
  if (rasGetErrorString(code, text, sizeof(text)) == 0) line += String(text);
  showError(line);
}

void QelRas::hangUp() {
  // rasHangUp resets connection, so a second call ends here without another status message.
  if (!connection) return;
  showStatus(String(kHangUpText, 0), kStatusShown);
  rasHangUp(connection);
}

void QelRas::clearStatusMessage(Event&) {
  statusTimer.kill();
  statusText = String();
  Event e;
  doCallBack(evRasStatus, e);
}

unsigned long QelRas::rasDial(const RasDialParams& params, HWND window, RasConnection& out) {
  // Without a loaded service the answer is 0, the same as for an accepted call, so loadLibrary
  // must have succeeded first, as dial makes sure.
  return pAccess ? pAccess->dial(params, window, out) : 0;
}

unsigned long QelRas::rasGetErrorString(unsigned long code, char* buffer, unsigned size) {
  return pAccess ? pAccess->errorString(code, buffer, size) : 0;
}

unsigned long QelRas::rasHangUp(RasConnection old) {
  // old is a copy of the handle, so the member can be cleared before the service is called.
  connection = nullptr;
  return pAccess ? pAccess->hangUp(old) : 0;
}

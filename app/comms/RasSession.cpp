/*
 * Runs a dial-up transfer session as a state machine: a timer tick acts on the current state, and
 * the handler arms the next tick or lets the cycle end. The normal path leads from start through
 * closing the screen saver, dialling, logging on and testing the share to the transfer steps; a
 * lost line leads through lineFailed to a redial. The three passes share one copy process and its
 * bookkeeping, so the receive pass must be done before sending begins, and sending before
 * updating. Session and file rows are logged as failed at the start and rewritten as completed on
 * success.
 */
#include "app/comms/RasSession.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/comms/CommsText.h"
#include "app/comms/RasSettings.h"
#include "app/comms/Today.h"
#include "app/comms/SessionText.h"
#include "app/documents/DatedLog.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/FormWindow.h"
#include "app/documents/TableViews.h"
#include "app/ministry/FrameDataFolder.h"
#include "framework/core/Applic.h"
#include "framework/core/Clock.h"
#include "framework/core/Date.h"
#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "schema/Columns.h"

namespace {

namespace st = sessiontext;
using kvo::comms::OsFlavour;

// The waits differ in how they are adjusted. The first dial, screen saver and log-on waits are
// only shortened for a local folder, the watch and redial waits are used as they stand, and the
// test, tick and retest waits go through setState, which also scales them by Qel::rasSpeed.
constexpr long kFirstDialMs = 5000;
constexpr long kScreenSaverMs = 1000;
constexpr long kWatchDialMs = 30000;
constexpr long kRedialMs = 10000;
constexpr long kLogOnMs = 2000;
constexpr long kTestMs = 9000;
constexpr long kTickMs = 1000;
constexpr long kRetestMs = 1000;
constexpr long kFolderPaceMs = 20;
constexpr int kDialMinutes = 3;
constexpr DWORD kBeepMs = 3000;
// Added to a count of seconds before it is stored as text: 28800 becomes 1028800. With seven
// digits for every count from 0 to 8999999, text order equals numeric order.
constexpr long kStartOffset = 1000000;
// The framework's name of the archive folder in every folder of the tree.
constexpr int kArchiveText = 111;
// The tree's level name of the server's outboxes.
constexpr int kOutText = 268;
// The framework's default of the server's network domain.
constexpr int kDomainText = 103;
constexpr const char* kScreenSaverClass = "WindowsScreenSaverClass";
constexpr unsigned kDirectoryAttribute = 0x10;
// A file with one of these attributes is not an ordinary candidate for a pass; acceptFile takes it
// only when the pass's mask asks for an attribute it has.
constexpr unsigned kDosAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
constexpr long kNode = 0x10000000L;
constexpr int kLabelBlanks = 15;

std::string text(int id) { return String(id, 1).pText(); }

// A std::string must not be built from a null pointer, so a String without text becomes an empty
// one here.
std::string textOf(const String& s) { return s.pText() ? std::string(s.pText()) : std::string(); }

std::string archiveFolder() { return textOf(String(kArchiveText, 0)); }

// The copy utility lies beside the program.
std::string programFolder() {
  char path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // Without a backslash in the path, find_last_of gives npos, and npos + 1 wraps to 0: the folder
  // is then empty and the utility goes by its bare name.
  const std::string full(path, n);
  return full.substr(0, full.find_last_of('\\') + 1);
}

bool fileData(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
  return GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) != 0;
}

// Gives -1 for a file that cannot be found, so that 0 still means an existing empty file.
long fileSize(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  return fileData(path, data) ? static_cast<long>(data.nFileSizeLow) : -1;
}

using commsclock::secondsNow;
using commsclock::today;

String number(long n) { return String(std::to_string(n).c_str()); }

// The send pass also finds files with the system attribute, which is the mark startCopy puts on a
// file being sent. A file left marked by a session that broke off is thus picked up again; the
// other passes take no such file.
unsigned passMask(int kind) { return kind == RasSession::kSend ? FILE_ATTRIBUTE_SYSTEM : 0; }

}  // namespace

// ---- TransferPassState ------------------------------------------------------

void TransferPassState::restart() {
  // The iterator is made anew for the list as it is now. If the list gives none, nextEntry returns
  // null and the pass counts as exhausted.
  iterator.reset(list.newIter());
  if (!iterator) return;
  iterator->pContainer = &list;
  iterator->init(1);
}

Record* TransferPassState::nextEntry() {
  if (!iterator) restart();
  if (!iterator) return nullptr;
  return static_cast<Record*>(iterator->getpObjectPostIterate(1));
}

// ---- the session ------------------------------------------------------------

RasSession::RasSession(FormWindow* window) : progressWindow(window) {
  // Once start has returned, the session moves on through these callbacks: the timer drives the
  // states, and the dial-up object reports a failed line, a status text or a connection.
  timer.callBack = CallBack(&RasSession::onTimer, this, evDefault);
  CallBack failed(&RasSession::onLineFailed, this, evRasError);
  CallBack status(&RasSession::onRasStatus, this, evRasStatus);
  CallBack connection(&RasSession::onConnected, this, evRasConnected);
  ras.insertCallBack(failed);
  ras.insertCallBack(status);
  ras.insertCallBack(connection);
  copyProgram = programFolder() + text(st::kCopyProgram);
}

RasSession::~RasSession() {
  // Must be set before stop, which then leaves the drive mapping alone. Since stop returns early
  // while a call is being dialled, the timer is killed here as well, so no tick stays armed for an
  // object that is going away.
  closing = 1;
  stop();
  timer.kill();
}

void RasSession::takeList(TransferPassState& pass, List& list) {
  // The passes walk these lists during a session, so a new list is ignored until the line is down.
  // The restart has to follow the assignment, as the iterator belongs to the list's new content.
  if (connected || dialling) return;
  pass.list = list;
  pass.restart();
}

void RasSession::setUser(const String& name) {
  // The user name goes into the log-on and into the folder names of the lists; a change in
  // mid-session would make the two disagree.
  if (connected || dialling) return;
  user = name;
}

void RasSession::setPassword(const String& text) {
  if (connected || dialling) return;
  password = text;
}

void RasSession::addListener(CallBack& callBack) { listeners.insert(new CallBack(callBack)); }

void RasSession::notifyOwners(int event) {
  // The matching callbacks are gathered first and called afterwards, so a listener that adds
  // another listener does not disturb a walk in progress.
  std::vector<CallBack> wanted;
  std::unique_ptr<Iter> iter(listeners.newIter());
  if (!iter) return;
  iter->pContainer = &listeners;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) {
    auto* c = static_cast<CallBack*>(o);
    if (c->event == event) wanted.push_back(*c);
  }
  for (CallBack& c : wanted) {
    Event e(0, 0, 0);
    c.doCallBack(e);
  }
}

void RasSession::showProgress(const String& line) {
  String shown(line);
  if (progressWindow) {
    progressWindow->showText(shown);
    return;
  }
  DocumentFrame::get().showStatusText(shown, 1);
}

// Blocks the program for three seconds of beeps, as a busy session answers;
// a test's fixed clock does not move on by itself, so it beeps once.
void RasSession::beepBusy() {
  // The unsigned difference stays right when the tick count wraps: begun at 0xFFFFFF00 and read at
  // 0x100, it gives 0x200, or 512 ms.
  const DWORD begun = Clock::tickCount();
  do {
    MessageBeep(0);
  } while (!Clock::isFixed() && Clock::tickCount() - begun < kBeepMs);
}

void RasSession::nudgeMouse() {
  POINT p;
  if (!GetCursorPos(&p)) return;
  // The pointer goes one pixel away and straight back, so it ends where the user left it.
  SetCursorPos(p.x + 1, p.y + 1);
  SetCursorPos(p.x, p.y);
}

void RasSession::startTimer(long ms) { timer.start(static_cast<int>(ms)); }

ShareNetwork& RasSession::shareNetwork() {
  // Made on first use, so a network put in beforehand is kept.
  if (!network) network = ShareNetwork::make();
  return *network;
}

// The waits for a line, a mapping and the pace of the transfers are a
// modem's and a network's; a share that is a folder of this machine has
// neither, and its cycle takes a short pace instead.
long RasSession::lineWait(long ms) { return shareNetwork().isLocalFolder() ? std::min(ms, kFolderPaceMs) : ms; }

void RasSession::setState(int next, long ms) {
  // Without a connection neither the state nor the timer changes, so a step that lost the line
  // cannot revive the cycle over the redial that lineFailed arranged. States entered before log-on
  // therefore set state and timer directly.
  if (!connected) return;
  state = next;
  // rasSpeed is a percentage: at 50 a wait of 9000 ms becomes 4500. On a local folder lineWait
  // then cuts it to at most 20 ms.
  startTimer(lineWait(ms * Qel::rasSpeed / 100));
}

kvo::comms::RasCommandTexts RasSession::texts() const {
  kvo::comms::RasCommandTexts t;
  t.netUse = text(st::kNetUse);
  t.drive = rassettings::shareDrive();
  t.share = text(st::kShare);
  t.persistentNo = text(st::kPersistentNo);
  t.userSwitch = text(st::kUserSwitch);
  t.yes = text(st::kYes);
  t.netLogon = text(st::kNetLogon);
  t.domainSwitch = text(st::kDomainSwitch);
  t.deleteSwitch = text(st::kDeleteSwitch);
  t.netTime = text(st::kNetTime);
  t.setSwitch = text(st::kSetSwitch);
  t.dosPrompt = text(st::kDosPrompt);
  t.dosPrompt95 = text(st::kDosPrompt95);
  t.netDrive = text(st::kNetDrive);
  t.copyProgram = text(st::kCopyProgram);
  t.bufferSize = text(st::kBufferSize);
  t.compare = text(st::kCompare);
  t.sending = text(st::kSendSwitch);
  t.receiving = text(st::kReceiveSwitch);
  t.keepSource = text(st::kKeepSource);
  t.separator = "\\";
  return t;
}

kvo::comms::ShareAccount RasSession::account() const {
  kvo::comms::ShareAccount a;
  a.server = rassettings::serverName();
  const String domain(rassettings::section().pText(), "Domain", String(kDomainText, 0).pText(), IniFile::path().pText());
  a.domain = textOf(domain);
  a.user = textOf(user);
  a.password = textOf(password);
  a.user95 = textOf(user95);
  // Both pairs of credentials are handed over together with the flag that tells whether the
  // Windows 95 pair is unusable; dial makes its own choice between them for the line.
  a.password95 = textOf(password95);
  a.noWin95Credentials = noWin95Credentials;
  return a;
}

// A line of the data directory's log: the text's format with a name and a
// number (a Windows error or an exit code) where it has places for them.
void RasSession::logLine(int textId, const std::string& name, unsigned long n) {
  char line[1024];
  // The text itself is the format, so its places must come in this order: a string, then an
  // unsigned long. A text with only the first place ignores the number, and a longer line is cut
  // at 1023 characters.
  std::snprintf(line, sizeof line, text(textId).c_str(), name.c_str(), n);
  // localBase is filled by the first connection test; commands issued before that, such as the
  // unmapping in start, need the folder from its source.
  const std::string folder = localBase.empty() ? kvo::ministry::frameDataFolder() : localBase;
  datedlog::write(String(folder.c_str()), String(line));
}

// Every network command is logged as shown (its password hidden) and
// carried out in-process; a failure shows at the next connection test. A
// share that is a folder of this machine is neither mapped nor unmapped.
void RasSession::issue(const kvo::comms::ShareCommand& command) {
  if (command.action == kvo::comms::ShareAction::kNone) return;
  if (shareNetwork().isLocalFolder()) return;
  const std::string shown = command.shown();
  logLine(st::kCommandLogged, shown, 0);
  // network can be used directly, because the call of shareNetwork() above has made it if it was
  // missing.
  const unsigned long error = network->run(command);
  if (error) logLine(st::kShareFailed, shown, error);
}

// ---- states -------------------------------------------------------------------

void RasSession::onTimer(Event&) {
  nudgeMouse();
  // Killed before the state is handled, so that a handler which arms nothing ends the cycle, and
  // one which arms a new wait is not undone.
  timer.kill();
  switch (state) {
    case kCloseScreenSaver:
      closeScreenSaver();
      break;
    case kWatchDial:
      watchDial();
      break;
    case kRedial:
      if (!dialling && stopRequested) {
        stop();
      } else {
        beginSession();
      }
      break;
    case kTestConnection:
      testConnection();
      break;
    case kTransfer:
      // A requested stop is honoured here, between two transfer steps. The test for dialling
      // matters because stop refuses to act during a call and would leave no tick armed.
      if (!dialling && stopRequested) {
        stop();
      } else {
        transferStep();
      }
      break;
    case kLogOn:
      logOn();
      break;
    default:
      break;
  }
}

void RasSession::start(int asyncEntry, int keep) {
  if (isBusy()) {
    beepBusy();
    return;
  }
  if (!rassettings::isServerEnabled()) return;
  stopRequested = 0;
  useAsyncEntry = asyncEntry;
  keepLine = keep;
  // A line kept for the next account skips dialling and goes straight to the log-on wait. No new
  // session row is begun, so one RASLOG row spans all accounts served on the line, and the redial
  // count goes on from where it stood.
  if (keepLine && lineKept) {
    lineKept = 0;
    Event e(0, 0, 0);
    onConnected(e);
    return;
  }
  redialsLeft = kRedials;
  x25Countdown = 1;
  // Removes a mapping left from earlier, so that the test after log-on does not pass on an old
  // connection.
  unmapDrive();
  if (rassettings::osFlavour() == OsFlavour::kWin95) {
    rassettings::readWin95Credentials(user95, password95);
    // The blanks are trimmed from copies, only to see whether anything remains; the credentials
    // themselves are used as they were read.
    String u(user95);
    String p(password95);
    noWin95Credentials = u.trim().length() == 0 || p.trim().length() == 0 ? 1 : 0;
  }
  beginSession();
}

void RasSession::beginSession() {
  if (!rassettings::isServerEnabled()) return;
  // Runs for each redial too, so every attempt has its own row, and the row of the attempt before
  // stays "Failed".
  logSessionStart();
  connected = 0;
  dialling = 1;
  redialPending = 0;
  if (HWND saver = FindWindowA(kScreenSaverClass, nullptr)) PostMessageA(saver, WM_QUIT, 0, 0);
  // Any call still held is dropped before the new one.
  ras.hangUp();
  state = kCloseScreenSaver;
  startTimer(lineWait(kFirstDialMs));
}

void RasSession::closeScreenSaver() {
  // Comes back every second until the screen saver's window is gone; dialling does not begin while
  // it is there.
  if (HWND saver = FindWindowA(kScreenSaverClass, nullptr)) {
    PostMessageA(saver, WM_QUIT, 0, 0);
    state = kCloseScreenSaver;
    startTimer(lineWait(kScreenSaverMs));
    return;
  }
  if (Window* app = *Qel::pApplic()) SetActiveWindow(app->hWnd);
  dial();
}

void RasSession::dial() {
  // State, timer and deadline are set before the call, because the dial-up object can report
  // events while dial is still running. Set afterwards, they would overwrite the state and wait
  // chosen by such an event.
  state = kWatchDial;
  startTimer(kWatchDialMs);
  dialDeadline.dosTime(kDialMinutes);
  // The Windows 95 credentials are used only on that system and only when both parts are filled;
  // otherwise the account's own name and password go to the line.
  const int with95 = rassettings::osFlavour() == OsFlavour::kWin95 && !noWin95Credentials;
  String u(with95 ? user95 : user);
  String p(with95 ? password95 : password);
  if (ras.dial(useAsyncEntry, u, p)) return;
  // The refusal was reported as a line failure first, which scheduled a
  // redial; the cycle ends here, so nothing of it may stay pending.
  dialling = 0;
  redialPending = 0;
  timer.kill();
  showProgress(String(st::kFailedToDial, 1));
  beepBusy();
  notifyOwners(evTransferDialFailed);
}

void RasSession::watchDial() {
  if (!dialling) return;
  Time now;
  // Only the time limit is looked at here, every 30 seconds against a deadline of three minutes. A
  // successful call does not pass through this state: onConnected replaces both the state and the
  // timer.
  if (now.timeUp(dialDeadline)) {
    lineFailed();
    return;
  }
  state = kWatchDial;
  startTimer(kWatchDialMs);
}

void RasSession::onConnected(Event&) {
  // connected is still 0 at this point, so setState would do nothing; the state and the timer are
  // set by hand.
  state = kLogOn;
  startTimer(lineWait(kLogOnMs));
}

void RasSession::logOn() {
  issue(kvo::comms::logOnCommand(texts(), rassettings::osFlavour(), account()));
  // Must precede setState, which ignores every request while connected is 0. From here on the
  // transfer lists and the account can no longer be changed.
  connected = 1;
  dialling = 0;
  redialPending = 0;
  // Both budgets are refilled only at log-on. The rounds for locked files go back to the
  // connection test and use up what is left of the same test tries.
  lockRoundsLeft = kLockRounds;
  testTriesLeft = kTestTries;
  setState(kTestConnection, kTestMs);
}

void RasSession::testConnection() {
  localBase = kvo::ministry::frameDataFolder();
  const OsFlavour os = rassettings::osFlavour();
  remoteBase = kvo::comms::remoteBase(texts(), os, account());
  // A failed test has just issued the mapping, whose effect shows at the next test. With 8 tries
  // there are up to nine tests at a time, 9 seconds apart at normal speed; the ninth failure drops
  // the line.
  if (!mapDrive()) {
    if (testTriesLeft > 0) {
      showProgress(String(st::kContinueTesting, 1));
      --testTriesLeft;
      setState(kTestConnection, kTestMs);
      return;
    }
    showProgress(String(st::kFailedTest, 1));
    lineFailed();
    return;
  }
  issue(kvo::comms::timeCommand(texts(), os, account()));
  showProgress(String());
  lockedSkipped = 0;
  // The update pass starts as done, which keeps it idle until transferStep sees the send pass
  // finished and opens it.
  updatePass.passDone = 1;
  sendPass.passDone = 0;
  receivePass.passDone = 0;
  // Every pass begins again at the first entry of its list, also when this test was reached for
  // another round of locked files.
  for (TransferPassState* pass : {&receivePass, &sendPass, &updatePass}) {
    pass->file.clear();
    pass->folder.clear();
    pass->copying = 0;
    pass->restart();
  }
  setState(kTransfer, kTickMs);
}

int RasSession::mapDrive() {
  const OsFlavour os = rassettings::osFlavour();
  if (os == OsFlavour::kWin3x) {
    // This system gets no mapping from here: the share either is visible as a directory or the
    // test has failed.
    const DWORD a = GetFileAttributesA(remoteBase.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & kDirectoryAttribute) ? 1 : 0;
  }
  find_t search;
  const std::string pattern = remoteBase + text(kOutText) + "\\" + text(st::kTestFolder) + "\\*.*";
  // The share counts as connected only when the search finds something in the test folder. An
  // existing but empty result is treated like a missing drive and leads to a new mapping.
  if (search.first(pattern.c_str(), 0)) return 1;
  issue(kvo::comms::mapCommand(texts(), os, account()));
  return 0;
}

void RasSession::unmapDrive() { issue(kvo::comms::unmapCommand(texts(), rassettings::osFlavour())); }

void RasSession::transferStep() {
  // While the files are handled, a drive that has gone makes calls fail instead of raising a
  // system message box that waits for the user. The mode holds for the whole process, so the
  // earlier one is put back.
  const UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
  transferPass(receivePass, kReceive);
  if (receivePass.passDone) {
    transferPass(sendPass, kSend);
    // Opened anew at every step, which does no harm: once its list is exhausted, the update pass
    // sets passDone back to 1 within the same call, before the test below.
    if (sendPass.passDone) updatePass.passDone = 0;
    transferPass(updatePass, kUpdate);
  }
  SetErrorMode(previous);
  if (!(receivePass.passDone && sendPass.passDone && updatePass.passDone)) {
    setState(kTransfer, kTickMs);
    return;
  }
  // The passes cannot tell an exhausted folder from a lost share, as both simply yield no more
  // files. Success is therefore reported only if the share still answers.
  if (!mapDrive()) {
    showProgress(String(st::kFailedTest, 1));
    lineFailed();
    return;
  }
  // A file to send that another program held open earns a new round through all lists, at most
  // three times per log-on. After that the session completes without it.
  if (lockedSkipped && lockRoundsLeft > 0) {
    --lockRoundsLeft;
    setState(kTestConnection, kRetestMs);
    return;
  }
  showProgress(String(st::kDoctorCompleted, 1));
  // connected is still 1 while a listener runs, so a start() made inside the callback would be
  // answered as busy.
  notifyOwners(evTransferDone);
  if (keepLine) {
    unmapDrive();
    connected = 0;
    lineKept = 1;
    return;
  }
  stop();
}

void RasSession::onLineFailed(Event&) { lineFailed(); }

void RasSession::lineFailed() {
  // The local end of a running copy is settled after the mapping is gone; that works because it
  // looks only at local files.
  unmapDrive();
  connected = 0;
  dialling = 0;
  endCopyOnDrop();
  beepBusy();
  if (redialsLeft > 0) {
    --redialsLeft;
    if (rassettings::osFlavour() == OsFlavour::kWin3x) {
      // On this system the first call and the first redial use the given entry. The count goes
      // from 1 to 0 at the first failure; the second failure finds 0 and switches entries, and the
      // remaining redials stay with that choice.
      if (x25Countdown == 0) useAsyncEntry = 0;
      --x25Countdown;
    }
    // Keeps isBusy true during the ten-second wait, although neither a call nor a connection
    // exists. Listeners hear nothing until the redials are used up.
    redialPending = 1;
    state = kRedial;
    startTimer(kRedialMs);
    return;
  }
  lineKept = 0;
  // A dropped session keeps its row "Failed" whatever the owner does next.
  sessionRow = Record();
  notifyOwners(evTransferFailed);
}

void RasSession::stop() {
  // A call in progress cannot be stopped; the caller hears beeps and the session goes on dialling.
  if (dialling) {
    beepBusy();
    return;
  }
  if (!closing) unmapDrive();
  lineKept = 0;
  connected = 0;
  redialPending = 0;
  timer.kill();
  copy.release();
  ras.hangUp();
  logSessionDone();
}

void RasSession::onRasStatus(Event&) {
  if (ras.statusText.length()) {
    showProgress(ras.statusText);
    return;
  }
  // An empty status clears the display only when no call or connection exists; otherwise it would
  // wipe the progress of the transfers.
  if (!dialling && !connected) showProgress(String());
}

// ---- the passes -------------------------------------------------------------

std::string RasSession::expandUserName(const std::string& folder) const {
  const std::string placeholder = text(commstext::kUserName);
  const std::size_t at = folder.find(placeholder);
  if (at == std::string::npos) return folder;
  // Only the first placeholder is replaced. With user 4711, a folder OUT\, the placeholder and
  // \NEW becomes OUT\4711\NEW; a folder without it is returned unchanged.
  return folder.substr(0, at) + textOf(user) + folder.substr(at + placeholder.size());
}

int RasSession::expandEntry(TransferPassState& pass, std::string& first, std::string& second, long& flag) {
  Record* entry = pass.nextEntry();
  if (!entry) return 0;
  // Column 0 is relative to the server for the receive list and to this machine for the send and
  // update lists; column 1 is the other side. The backslash lets a file name or pattern be
  // appended directly.
  first = expandUserName(textOf(entry->getString(0))) + "\\";
  second = expandUserName(textOf(entry->getString(1))) + "\\";
  flag = entry->getLong(2);
  return 1;
}

int RasSession::nextReceiveEntry() {
  std::string first;
  std::string second;
  long flag = 0;
  if (!expandEntry(receivePass, first, second, flag)) {
    // An empty folder is how transferPass learns that the list is exhausted.
    receivePass.folder.clear();
    receiveLocalDir.clear();
    receivePass.entryFlag = 0;
    return 0;
  }
  receivePass.folder = remoteBase + first;
  receiveLocalDir = localBase + second;
  receivePass.entryFlag = flag;
  return 1;
}

int RasSession::nextSendEntry() {
  std::string first;
  std::string second;
  long flag = 0;
  const int found = expandEntry(sendPass, first, second, flag);
  sendPass.folder = found ? localBase + first : std::string();
  // The destination of a send is kept in updatePass.folder. Clearing it when the send list ends is
  // essential: otherwise the update pass would take the last destination for a folder of its own
  // and skip reading its first entry.
  updatePass.folder = found ? remoteBase + second : std::string();
  sendPass.entryFlag = flag;
  return found;
}

int RasSession::nextUpdateEntry() {
  std::string first;
  std::string second;
  long flag = 0;
  const int found = expandEntry(updatePass, first, second, flag);
  // Here the roles turn round: the server's folder is searched, and sendPass.folder holds the
  // place of the local namesakes. The finished send pass is not woken by this, since it looks at
  // passDone before its folder.
  sendPass.folder = found ? localBase + first : std::string();
  updatePass.folder = found ? remoteBase + second : std::string();
  updatePass.entryFlag = flag;
  return found;
}

int RasSession::acceptFile(unsigned mask, unsigned attrib) {
  if (attrib & (FILE_ATTRIBUTE_DIRECTORY | 0x08)) return 0;
  // An ordinary file, such as one with only the archive attribute (0x20), passes with either mask
  // in use. A file with system and archive (0x24) passes only with the system mask, and a
  // read-only one (0x21) with neither, so a file left read-only by its copy is not sent again.
  if ((mask == 0 || mask == FILE_ATTRIBUTE_SYSTEM) && !(attrib & kDosAttributes)) return 1;
  return (attrib & mask) ? 1 : 0;
}

// A found entry is taken when the pass accepts its attributes and its name
// is a plain DOS name; any other name is logged and passed over.
int RasSession::findNextFile(TransferPassState& pass, unsigned mask) {
  while (pass.search.next()) {
    if (!acceptFile(mask, pass.search.attrib)) continue;
    if (!kvo::comms::isServerFileName(pass.search.name)) {
      logLine(st::kNamePassedOver, pass.folder + pass.search.name, 0);
      continue;
    }
    pass.file = pass.search.name;
    pass.attrib = pass.search.attrib;
    pass.size = static_cast<long>(pass.search.size);
    return 1;
  }
  return 0;
}

int RasSession::findFirstFile(TransferPassState& pass, const std::string& pattern, unsigned mask) {
  if (!pass.search.first(pattern.c_str(), mask)) return 0;
  // The first hit has to be judged here, because findNextFile begins by moving on to the next one.
  if (acceptFile(mask, pass.search.attrib) && kvo::comms::isServerFileName(pass.search.name)) {
    pass.file = pass.search.name;
    pass.attrib = pass.search.attrib;
    pass.size = static_cast<long>(pass.search.size);
    return 1;
  }
  if (acceptFile(mask, pass.search.attrib)) logLine(st::kNamePassedOver, pass.folder + pass.search.name, 0);
  return findNextFile(pass, mask);
}

void RasSession::transferPass(TransferPassState& pass, int kind) {
  const unsigned mask = passMask(kind);
  // One call starts at most one copy, or gives up one folder, and then returns, which keeps the
  // program responsive between ticks. A file goes through three stages: found, copy begun, copy
  // over; when it is over, the next file of the same folder is begun in the same call.
  for (;;) {
    if (pass.file.empty()) {
      if (pass.passDone) return;
      pass.copying = 0;
      if (pass.folder.empty()) {
        if (kind == kReceive) nextReceiveEntry();
        if (kind == kSend) nextSendEntry();
        if (kind == kUpdate) nextUpdateEntry();
      }
      if (pass.folder.empty()) {
        pass.passDone = 1;
        return;
      }
      showSearching(kind, pass.folder);
      if (findFirstFile(pass, pass.folder + "*.*", mask)) continue;
      pass.folder.clear();
      return;
    }
    if (!pass.copying) {
      pass.copying = 1;
      pass.started = startFileCopy(pass, kind);
      if (pass.started) showTransfers();
      return;
    }
    if (pass.started) {
      // Still running: file, folder and copying stay as they are, and the next tick asks again.
      if (!isCopyFinished()) return;
      (kind == kReceive ? receiveLabel : sendLabel).clear();
    }
    pass.copying = 0;
    pass.file.clear();
    showSearching(kind, pass.folder);
    if (findNextFile(pass, mask)) {
      showTransfers();
      continue;
    }
    pass.folder.clear();
    return;
  }
}

int RasSession::startFileCopy(TransferPassState& pass, int kind) {
  if (kind == kReceive) return startReceiveCopy(pass);
  if (kind == kSend) return startSendCopy(pass);
  return startUpdateCopy(pass);
}

int RasSession::startReceiveCopy(TransferPassState& pass) {
  const std::string& name = pass.file;
  // With the flag set, a file already held in the same size is skipped, in the folder or in its
  // archive. A server file of 5120 bytes is passed over if 5120 are held and fetched if 4096 are;
  // without the flag it is fetched in any case.
  if (pass.entryFlag) {
    long held = fileSize(receiveLocalDir + name);
    if (held < 0) held = fileSize(receiveLocalDir + archiveFolder() + "\\" + name);
    if (held >= 0 && held == pass.size) return 0;
  }
  Qel::rasMakeDir(String(receiveLocalDir.c_str()));
  receiveLabel = transferLabel(receiveLocalDir, name);
  if (startCopy(pass.folder + name, receiveLocalDir + name, 0, pass.entryFlag, pass.size)) return 1;
  // A label left behind would suppress the search messages, since showSearching is silent while
  // one is set.
  receiveLabel.clear();
  return 0;
}

int RasSession::startSendCopy(TransferPassState& pass) {
  const std::string local = sendPass.folder + pass.file;
  if (!isFileFree(local)) {
    // Makes transferStep plan another round, in the hope that the file is free by then.
    lockedSkipped = 1;
    return 0;
  }
  sendLabel = transferLabel(sendPass.folder, pass.file);
  if (startCopy(local, updatePass.folder + pass.file, 1, pass.entryFlag, pass.size)) return 1;
  sendLabel.clear();
  return 0;
}

// The server's copy is replaced by the local namesake, so the copy is
// verified against the local file's size.
int RasSession::startUpdateCopy(TransferPassState& pass) {
  const std::string local = sendPass.folder + pass.file;
  // Also fails when no local namesake exists, so such a server file is left alone. Unlike a send,
  // a locked file here asks for no further round.
  if (!isFileFree(local)) return 0;
  sendLabel = transferLabel(sendPass.folder, pass.file);
  if (startCopy(local, updatePass.folder + pass.file, 1, pass.entryFlag, fileSize(local))) return 1;
  sendLabel.clear();
  return 0;
}

int RasSession::startCopy(const std::string& source, const std::string& destination, int sending, long flag,
                          long size) {
  const std::string& local = sending ? source : destination;
  // Comes first, so that the "Failed" row exists and transferFile is set for the log lines of
  // whatever goes wrong below.
  logFileStart(local, sending, size);
  const DWORD before = GetFileAttributesA(local.c_str());
  copyAttributesBefore = before == INVALID_FILE_ATTRIBUTES ? 0 : (before & (kDosAttributes | FILE_ATTRIBUTE_ARCHIVE));
  if (sending) {
    // The system attribute is the session's mark for a copy not yet taken up: 0x20 becomes 0x24.
    // finishCopy reads it afterwards to see whether the utility touched the file.
    SetFileAttributesA(source.c_str(), copyAttributesBefore | FILE_ATTRIBUTE_SYSTEM);
  } else {
    // CREATE_ALWAYS is refused for an existing read-only, hidden or system file, so the old
    // attributes are taken off first. The new empty file then carries the mark and stands in for
    // the one to come.
    if (before != INVALID_FILE_ATTRIBUTES) SetFileAttributesA(destination.c_str(), FILE_ATTRIBUTE_NORMAL);
    HANDLE made = CreateFileA(destination.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_SYSTEM,
                              nullptr);
    if (made != INVALID_HANDLE_VALUE) CloseHandle(made);
  }
  const kvo::comms::CopyCommand command =
      kvo::comms::copyCommand(texts(), rassettings::osFlavour(), source, destination, sending, flag);
  // The first element is left out because the program's path is given to the process separately;
  // the command must have at least that one element.
  const std::vector<std::string> arguments(command.arguments.begin() + 1, command.arguments.end());
  const unsigned long error = copy.start(copyProgram, arguments);
  if (error) {
    logLine(st::kCopyNotStarted, transferFile, error);
    undoHandshake(local, sending, copyAttributesBefore);
    return 0;
  }
  copyLocalPath = local;
  copySending = sending;
  copyDeadline = Clock::tickCount() + static_cast<DWORD>(rassettings::copyTimeoutMs(size));
  return 1;
}

// A copy that never finished leaves the local file as the next session
// needs it: a file to send without the copy's mark, no half-received file.
void RasSession::undoHandshake(const std::string& localPath, int sending, unsigned attributesBefore) {
  // An empty path means that no copy is open.
  if (localPath.empty()) return;
  if (sending) {
    SetFileAttributesA(localPath.c_str(), attributesBefore ? attributesBefore : FILE_ATTRIBUTE_NORMAL);
  } else {
    // A read-only file cannot be deleted, so its attributes are reset first.
    SetFileAttributesA(localPath.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(localPath.c_str());
  }
  // Cleared last, because callers pass copyLocalPath itself by reference and the path is needed
  // until here.
  copyLocalPath.clear();
}

// Only the utility's end tells that a copy is over: the local file looks
// the same (its mark taken, nobody holding it) just before the utility
// opens it and just after the utility has let it go, and a look at it while
// the utility runs could even make the utility's own open fail. So the copy
// is waited for until its process has ended, or ended when its time is up.
int RasSession::isCopyFinished() {
  unsigned long code = 0;
  if (copy.hasEnded(code)) {
    finishCopy(code);
    return 1;
  }
  // The signed difference works across a wrap of the tick count: 1000 against a deadline of 4000
  // gives -3000, still running; at 4000 it gives 0, and the time is up.
  if (static_cast<long>(Clock::tickCount() - copyDeadline) < 0) return 0;
  copy.end();
  logLine(st::kCopyTimedOut, transferFile, 0);
  undoHandshake(copyLocalPath, copySending, copyAttributesBefore);
  // A copy out of time also counts as over, so the pass goes on to the next file while the row
  // stays "Failed".
  return 1;
}

// The utility has ended with its exit code. A local file that still
// carries the session's mark was never taken up and gets back what it had;
// otherwise the copy's word and the file decide the row.
void RasSession::finishCopy(unsigned long code) {
  if (code != 0) logLine(st::kCopyExit, transferFile, code);
  copy.release();
  const DWORD attributes = GetFileAttributesA(copyLocalPath.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_SYSTEM)) {
    undoHandshake(copyLocalPath, copySending, copyAttributesBefore);
    return;
  }
  logFileDone(code);
}

// A copy that ended before the line dropped keeps its result: undoing it
// would lose a received file the server already counts as taken, or send a
// file again that the server already holds. One still running is ended and
// undone, for the next session to copy again whole.
void RasSession::endCopyOnDrop() {
  receiveLabel.clear();
  sendLabel.clear();
  if (!copy.isStarted()) return;
  unsigned long code = 0;
  if (copy.hasEnded(code)) {
    finishCopy(code);
    return;
  }
  copy.end();
  undoHandshake(copyLocalPath, copySending, copyAttributesBefore);
}

int RasSession::isFileFree(const std::string& path) {
  // Opening without sharing fails if anybody else has the file open, and also if it does not
  // exist. The handle is closed at once, since holding it would shut out the copy utility too.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return 0;
  CloseHandle(h);
  return 1;
}

// The copy's own word decides: a utility that failed leaves the row
// "Failed" whatever lies there, and one that succeeded completes it even
// when an incoming-file processor has already taken the file (read it and
// deleted it, or set it aside) before this tick looked. The file is
// checked where it can still be found: in its folder, or archived by a
// processor.
void RasSession::logFileDone(unsigned long copyExit) {
  copyLocalPath.clear();
  String upper(transferFile.c_str());
  // In capitals before the test for 'H' below and before the name is looked up among the claims,
  // so a file name in small letters counts as well.
  upper.upper();
  transferFile = textOf(upper);
  if (copyExit != 0) return;
  WIN32_FILE_ATTRIBUTE_DATA found;
  const bool inFolder = fileData(transferDir + "\\" + transferFile, found);
  const bool inArchive = !inFolder && fileData(transferDir + "\\" + archiveFolder() + "\\" + transferFile, found);
  if (inFolder || inArchive) {
    // A file of another size keeps its row "Failed". One still in its folder must also be
    // read-only; for an archived one the size is enough.
    if (static_cast<long>(found.nFileSizeLow) != transferSize || found.nFileSizeHigh) return;
    if (inFolder && !(found.dwFileAttributes & FILE_ATTRIBUTE_READONLY)) return;
  }
  fileRow.setString(number(kvo::comms::elapsedSeconds(transferStart.seconds, secondsNow())),
                    col::raslog::kSeconds);
  fileRow.setString(String(st::kCompleted, 1), col::raslog::kStatus);
  writeLog(fileRow);
  if (!transferFile.empty() && transferFile[0] == 'H') markClaimsTransmitted(transferFile);
}

void RasSession::markClaimsTransmitted(const std::string& name) {
  namespace mc = col::money;
  List links(1);
  tableviews::addLink(links, mc::kKey, Link::linkAutoKey | Link::linkCharacter, mc::kKey, 0);
  tableviews::addLink(links, mc::kFilename, kNode | Link::linkCharacter, mc::kFilename, 0);
  tableviews::addLink(links, mc::kEdtstatus, Link::linkCharacter, mc::kEdtstatus, 0);
  tableviews::addLink(links, mc::kEdtdetail, Link::linkCharacter, mc::kEdtdetail, 0);
  Vue view;
  tableviews::openView(view, links, {tbl::kMoney}, tag::money::kFilename);
  Record node;
  node.setString(String(name.c_str()), mc::kFilename);
  // Limits the view to the rows with this file name. The loop changes only status and detail, so
  // no row moves within the file name order being walked.
  view.setNodeRecord(node);
  Record row = view.goBeg();
  String noKey;
  while (!row.isBlank()) {
    Date d;
    d.today();
    Time t;
    t.dosTime(0);
    row.setString(String(st::kTransmitted, 1), mc::kEdtstatus);
    row.setString(d.string() + String(" @ ") + t.string(), mc::kEdtdetail);
    row = view.write(row, noKey);
    // Set to 1 in every round because goOffSet changes it; 0 afterwards means there was no further
    // row.
    int n = 1;
    row = view.goOffSet(row, n, 0);
    if (n == 0) break;
  }
}

std::string RasSession::transferLabel(const std::string& folder, const std::string& file) {
  std::string level = folder;
  if (!level.empty() && level.back() == '\\') level.pop_back();
  const std::size_t cut = level.find_last_of('\\');
  if (cut != std::string::npos) level = level.substr(cut + 1);
  return level + " " + file;
}

void RasSession::showSearching(int kind, const std::string& folder) {
  // The search text must not replace the line of a copy that is still shown.
  if (!sendLabel.empty() || !receiveLabel.empty()) return;
  const int id = kind == kSend ? st::kSearchingClient : st::kSearchingServer;
  showProgress(String((text(id) + transferLabel(folder, std::string())).c_str()));
}

void RasSession::showTransfers() {
  std::string line;
  if (!sendLabel.empty()) line = text(st::kSending) + sendLabel + std::string(kLabelBlanks, ' ');
  if (!receiveLabel.empty()) line += text(st::kReceiving) + receiveLabel;
  if (!line.empty()) showProgress(String(line.c_str()));
}

// ---- RASLOG -------------------------------------------------------------------

void RasSession::writeLog(Record& row) {
  namespace rc = col::raslog;
  List links(1);
  tableviews::addLink(links, rc::kKey, Link::linkAutoKey | Link::linkCharacter, rc::kKey, 0);
  tableviews::addLink(links, rc::kDate, Link::linkDate, rc::kDate, 0);
  // Relies on the columns from kStart to kStatus being numbered without gaps; a column outside
  // that range would need its own link to be written.
  for (int field = rc::kStart; field <= rc::kStatus; ++field) {
    tableviews::addLink(links, field, Link::linkCharacter, field, 0);
  }
  Vue view;
  tableviews::openView(view, links, {tbl::kRaslog}, tag::raslog::kKey);
  String noKey;
  // The written row is handed back to the caller's record, so that the later write completes this
  // row rather than adding a second one.
  row = view.write(row, noKey);
}

void RasSession::logSessionStart() {
  namespace rc = col::raslog;
  sessionStart = Time(secondsNow());
  sessionRow = Record();
  sessionRow.setLong(today(), rc::kDate);
  sessionRow.setString(number(kStartOffset + sessionStart.seconds), rc::kStart);
  sessionRow.setString(String(st::kSession, 1), rc::kDescr);
  // Written as failed at once: if the program ends in mid-session, the row already tells the
  // truth.
  sessionRow.setString(String(st::kFailed, 1), rc::kStatus);
  writeLog(sessionRow);
}

void RasSession::logSessionDone() {
  // The row is emptied once it is completed, so a repeated stop writes nothing more.
  if (sessionRow.isBlank()) return;
  sessionRow.setString(number(kvo::comms::elapsedSeconds(sessionStart.seconds, secondsNow())),
                       col::raslog::kSeconds);
  sessionRow.setString(String(st::kCompleted, 1), col::raslog::kStatus);
  writeLog(sessionRow);
  sessionRow = Record();
}

void RasSession::logFileStart(const std::string& localPath, int sending, long size) {
  namespace rc = col::raslog;
  const std::size_t cut = localPath.find_last_of('\\');
  // For C:\DATA\OUT\A.TXT the folder becomes C:\DATA\OUT, the file A.TXT and the level shown in
  // the description OUT. The folder has no closing backslash, which logFileDone adds again.
  transferDir = cut == std::string::npos ? std::string() : localPath.substr(0, cut);
  transferFile = cut == std::string::npos ? localPath : localPath.substr(cut + 1);
  transferSize = size;
  transferStart = Time(secondsNow());
  const std::size_t levelCut = transferDir.find_last_of('\\');
  const std::string level = levelCut == std::string::npos ? transferDir : transferDir.substr(levelCut + 1);
  fileRow = Record();
  fileRow.setLong(today(), rc::kDate);
  fileRow.setString(number(kStartOffset + transferStart.seconds), rc::kStart);
  fileRow.setString(String((text(sending ? st::kSending : st::kReceiving) + level).c_str()), rc::kDescr);
  fileRow.setString(String(transferFile.c_str()), rc::kFile);
  fileRow.setString(number(size), rc::kSize);
  fileRow.setString(String(st::kFailed, 1), rc::kStatus);
  writeLog(fileRow);
}

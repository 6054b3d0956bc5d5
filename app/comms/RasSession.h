#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "app/comms/CopyProcess.h"
#include "app/comms/ShareNetwork.h"
#include "app/comms/rules/RasCommands.h"
#include "framework/core/Iter.h"
#include "framework/core/List.h"
#include "framework/core/Object.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/core/Time.h"
#include "framework/core/Timer.h"
#include "framework/services/QelRas.h"
#include "framework/services/find_t.h"

class FormWindow;

// The one walk of a transfer list: where it stands, the folder and the file
// it is at, and the copy it started.
struct TransferPassState {
  TransferPassState() = default;
  TransferPassState(const TransferPassState&) = delete;
  TransferPassState& operator=(const TransferPassState&) = delete;

  // Back to the list's first entry.
  void restart();
  // The next entry; null when the list is exhausted.
  Record* nextEntry();

  int copying = 0;
  int started = 0;
  std::string folder;
  List list;
  int passDone = 0;
  std::string file;
  // The search of the folder and what it found last.
  find_t search;
  unsigned attrib = 0;
  long size = 0;
  long entryFlag = 0;
  std::unique_ptr<Iter> iterator;
};

// The dial-up transfer session of the communications station: for one
// transmission account at a time it dials the central server, logs on to
// its share, tests the connection, walks the receive, send and update lists
// one file per tick with the copy utility, tests the connection once more
// and keeps the line for the next account or hangs up. Every session and
// every copied file is logged in RASLOG; progress lines go to the progress
// window (the status bar).
//
// How the transmission scheduling drives it, per account:
//   setUser(account); setPassword(password);
//   setReceiveList(list); setSendList(list); setUpdateList(list)  (makeRasTree)
//   start(1, 1);
// and it listens with addListener(CallBack(member, object, event)) to
//   evTransferDone (85)       the account's transfers ended and the final test
//                             passed; with keepLine the line stays up for the
//                             next start, else the session has stopped;
//   evTransferFailed (81)     the line failed and no redial is left;
//   evTransferDialFailed (83) dialling could not be started.
// After the last account it calls stop(); Transmit > Stop sets
// stopRequested, which ends the session at its next transfer tick.
// isBusy() tells whether a call, a redial or a transfer is under way. The
// station's settings come from rassettings (RasSettings.h).
class RasSession : public Object {
 public:
  // Timer states.
  enum State : int {
    kCloseScreenSaver = 0,
    kWatchDial = 1,
    kRedial = 2,
    kTestConnection = 4,
    kTransfer = 5,
    kLogOn = 6,
  };
  enum PassKind : int { kReceive = 0, kSend = 1, kUpdate = 2 };

  static constexpr int kRedials = 4;
  static constexpr int kLockRounds = 3;
  static constexpr int kTestTries = 8;

  explicit RasSession(FormWindow* progressWindow = nullptr);
  RasSession(const RasSession&) = delete;
  RasSession& operator=(const RasSession&) = delete;
  ~RasSession() override;

  void start(int useAsyncEntry, int keepLine);
  void stop();
  int isBusy() const { return connected || dialling || redialPending ? 1 : 0; }
  void setUser(const String& name);
  void setPassword(const String& text);
  void setReceiveList(List& list) { takeList(receivePass, list); }
  void setSendList(List& list) { takeList(sendPass, list); }
  void setUpdateList(List& list) { takeList(updatePass, list); }
  void addListener(CallBack& callBack);

  // The timer's tick and the dial-up object's events.
  void onTimer(Event& e);
  void onLineFailed(Event& e);
  void onRasStatus(Event& e);
  void onConnected(Event& e);

  List listeners{1};
  std::string localBase;
  int stopRequested = 0;
  std::string receiveLocalDir;
  TransferPassState updatePass;
  int connected = 0;
  int closing = 0;
  int dialling = 0;
  int redialPending = 0;
  std::string receiveLabel;
  std::string sendLabel;
  int noWin95Credentials = 0;
  QelRas ras;
  TransferPassState sendPass;
  TransferPassState receivePass;
  String password;
  String password95;
  FormWindow* progressWindow = nullptr;
  std::string transferFile;
  std::string transferDir;
  long transferSize = 0;
  Time transferStart;
  Time sessionStart;
  int state = kCloseScreenSaver;
  Record fileRow;
  Record sessionRow;
  int redialsLeft = kRedials;
  int x25Countdown = 1;
  int lockedSkipped = 0;
  int lockRoundsLeft = kLockRounds;
  int testTriesLeft = kTestTries;
  std::string remoteBase;
  Time dialDeadline;
  Timer timer;
  int useAsyncEntry = 0;
  int keepLine = 0;
  int lineKept = 0;
  String user;
  String user95;

  // Carries out the network commands; the settings' network unless a test
  // gives its own.
  std::unique_ptr<ShareNetwork> network;
  // The running copy and when it must have ended (framework clock ticks).
  CopyProcess copy;
  DWORD copyDeadline = 0;
  // The copy utility: beside the program.
  std::string copyProgram;

 private:
  void beginSession();
  void closeScreenSaver();
  void dial();
  void watchDial();
  void logOn();
  void testConnection();
  void transferStep();
  void setState(int next, long ms);
  void startTimer(long ms);
  ShareNetwork& shareNetwork();
  long lineWait(long ms);
  int mapDrive();
  void unmapDrive();
  void issue(const kvo::comms::ShareCommand& command);
  void beepBusy();
  void nudgeMouse();
  void showProgress(const String& text);
  void notifyOwners(int event);
  void lineFailed();
  kvo::comms::ShareAccount account() const;
  kvo::comms::RasCommandTexts texts() const;

  // The passes.
  void transferPass(TransferPassState& pass, int kind);
  int nextReceiveEntry();
  int nextSendEntry();
  int nextUpdateEntry();
  int expandEntry(TransferPassState& pass, std::string& first, std::string& second, long& flag);
  std::string expandUserName(const std::string& text) const;
  int findFirstFile(TransferPassState& pass, const std::string& pattern, unsigned mask);
  int findNextFile(TransferPassState& pass, unsigned mask);
  static int acceptFile(unsigned mask, unsigned attrib);
  int startFileCopy(TransferPassState& pass, int kind);
  int startReceiveCopy(TransferPassState& pass);
  int startSendCopy(TransferPassState& pass);
  int startUpdateCopy(TransferPassState& pass);
  int startCopy(const std::string& source, const std::string& destination, int sending, long flag, long size);
  void undoHandshake(const std::string& localPath, int sending, unsigned attributesBefore);
  int isCopyFinished();
  void finishCopy(unsigned long code);
  void endCopyOnDrop();
  static int isFileFree(const std::string& path);
  // The file's row once its copy has ended; copyExit is the utility's exit
  // code.
  void logFileDone(unsigned long copyExit);
  void markClaimsTransmitted(const std::string& name);
  void showSearching(int kind, const std::string& folder);
  void showTransfers();
  static std::string transferLabel(const std::string& folder, const std::string& file);

  // RASLOG.
  void logSessionStart();
  void logSessionDone();
  void logFileStart(const std::string& localPath, int sending, long size);
  void writeLog(Record& row);
  void logLine(int textId, const std::string& name, unsigned long number);

  void takeList(TransferPassState& pass, List& list);

  // The local file of the running copy, its direction and its attributes
  // before the copy's mark, to put back when the copy never finishes.
  std::string copyLocalPath;
  int copySending = 0;
  unsigned copyAttributesBefore = 0;
};

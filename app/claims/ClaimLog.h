#pragma once

#include <windows.h>

#include <cstdint>
#include <deque>
#include <vector>

#include "framework/core/CallBack.h"
#include "framework/core/Object.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/core/Timer.h"
#include "framework/data/Vue.h"

// The check that every saved claim reached its table, owned by the main
// frame. A second after its save each claim is sought in CLAIM; a claim
// that is missing (a phantom: the form showed it saved, the table does not
// hold it) is written again under its own key with every column it had,
// and sought once more. Each repair shows a warning in the frame's caption
// with beeps on a timer, the program staying live, and is logged in the
// LOG\CLAIMLOG.TXT files of the data directory and the current directory.
// A claim still missing after its rewrite keeps its service items: the
// line ("Kept:") is logged and the caption says so. A claim counts as
// stored when a live row holds its key, however many rows marked deleted
// keep the key before it.
class ClaimLog : public Object {
 public:
  static constexpr int kRewrite = 0;
  static constexpr int kDelete = 1;
  // How long after its save a claim is sought.
  static constexpr DWORD kDueMs = 1000;
  // How long the alert beeps, and between beeps.
  static constexpr DWORD kAlertMs = 20000;
  static constexpr int kBeepMs = 1000;
  // Tries to open a log file another workstation holds, and the wait
  // between them; then the line is dropped.
  static constexpr int kOpenAttempts = 50;
  static constexpr DWORD kOpenWaitMs = 20;

  ClaimLog();
  ClaimLog(const ClaimLog&) = delete;
  ClaimLog& operator=(const ClaimLog&) = delete;
  ~ClaimLog() override;

  // Queues the claim (kRewrite after a save): it is sought kDueMs later.
  void logClaimChange(Record& claim, int kind);
  // The idle step: the first entry, once it is due.
  void checkNext(Event& e);
  void verifyClaimWrite(int kind, Record& claim);
  int queued() const { return static_cast<int>(entries.size()); }

  // Appends text to LOG\CLAIMLOG.TXT under the folder (made when missing);
  // 0 when the file could not be opened within the tries.
  static int appendClaimLog(const String& directory, const String& text);
  void appendClaimLogBoth(const String& text);

  // The folders whose LOG folder gets each line; empty: the data directory
  // and the current directory.
  std::vector<String> directories;
  // 1 while the phantom alert beeps.
  std::int16_t isAlerting = 0;

  void onDueTick(Event& e);
  void onAlertTick(Event& e);

 private:
  struct Entry {
    int kind;
    Record record;
    DWORD due;
  };
  void openCheckView();
  void armIdle();
  void disarmIdle();
  void startAlert(int captionId);
  int isClaimStored(const String& key);
  String logLine(int kind, Record& claim);

  std::deque<Entry> entries;
  CallBack* idleCallBack = nullptr;
  Vue claimVue;
  int isViewOpen = 0;
  Timer dueTimer;
  Timer alertTimer;
  DWORD alertStart = 0;
  String savedCaption;
};

// The program's claim write check, made and deleted with the main frame;
// null without one.
namespace frame {
inline ClaimLog* pClaimLog = nullptr;
}  // namespace frame

// Hands a written claim to the program's claim write check (unless switched
// off).
void noteClaimChange(Record& claim);

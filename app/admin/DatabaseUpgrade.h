#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/core/Object.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/core/Timer.h"
#include "framework/data/Vue.h"

class CallBack;
class Event;
class Message;

// Brings the practice's tables and report templates up to the versions that
// arrived in the data directory's CHG\DATA and CHG\RPT folders, on the
// communications station. A table new to the practice is taken over as it
// comes; a table whose structure changed, or whose new version brings rows,
// is rebuilt: each live record is copied into the new structure (one per
// idle call), merged with the new rows, indexed and swapped in. Questions and
// messages never open from the idle step: it withdraws itself and a timer
// tick asks, then lets the run go on.
class DatabaseUpgrade : public Object {
 public:
  enum State {
    kFindTable,
    kTakeOver,
    kCompare,
    kCopy,
    kReindex,
    kRemoveChange,
    kReports,
    kFinish,
    kIdle,
  };

  DatabaseUpgrade();
  DatabaseUpgrade(const DatabaseUpgrade&) = delete;
  DatabaseUpgrade& operator=(const DatabaseUpgrade&) = delete;
  ~DatabaseUpgrade() override;

  // Begins a run over the data directory (ending with a backslash), or,
  // while one is going on, says so and lets it go on.
  void start(const String& dataDirectory);
  void upgradeStep(Event& e);
  // One state step; the idle callback calls it.
  void runStep();

  int asked = 0;
  long counter = 0;
  int fieldCount = 0;
  unsigned short liveDate = 0;
  String failureText;
  String fileName;
  String tableName;
  int savedLogging = 0;
  int savedLoggingAll = 0;
  String changeFolder;
  String dataFolder;
  CallBack* idleCallBack = nullptr;
  std::unique_ptr<Vue> newView;
  std::unique_ptr<Vue> liveView;
  Message* notice = nullptr;
  Record liveRecord;
  Record fieldIsText;
  String workName;
  unsigned short liveTime = 0;
  Timer timer;
  int state = kIdle;

 private:
  void confirmUpgrade(Event& e);
  void reportRunning(Event& e);
  void reportFailure(Event& e);
  void findTable();
  void takeOverTable();
  void compareStructures();
  void copyTableRecords();
  void reindexUpgraded();
  void removeChangeFiles();
  void upgradeReports();
  void showProgress(const String& text);
  void failUpgrade(const String& text);
  void finishUpgrade();

  void registerIdle();
  void withdrawIdle();
  void deferTo(void (DatabaseUpgrade::*step)(Event&));
  int waitsForOtherBoxes();
  static constexpr int kBoxWaitMs = 250;
  void dropViews();
  int openViews(int withFieldLinks);
  int copyChangeFiles(const String& toName);
  int structuresDiffer();
  void runFeeCodePass();
  void restoreLogging();
  int editCheck();
  int askIndexing();
  std::string path(const String& folder, const String& name, const char* ext) const;
  String viewPath(const String& name) const;
  // Per field position of the new structure: the live field of its name
  // (-1: none) and whether that one is text.
  std::vector<int> liveFieldOf;
  std::vector<char> liveFieldIsText;
  int loggingSaved = 0;
  int resumeState = kTakeOver;
};

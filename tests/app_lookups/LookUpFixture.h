#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/admin/ReportQueue.h"
#include "app/reference/LookUpHost.h"
#include "app/shell/DataDocument.h"
#include "framework/core/Record.h"
#include "framework/ui/LookUp.h"
#include "tests/docharness/DocumentHarness.h"

namespace kvo::test {

// The frame's side of the lookups, recorded: the windows opened, the
// log-ons, calendars, beeps and "Not implemented yet" asked for, and the
// doctor password answered from passwordAnswer.
class RecordingHost : public LookUpHost {
 public:
  explicit RecordingHost(DocumentHarness& d) : d(d) {}

  Window* owner() override;
  FormWindow* activeDocument() override;
  String tablePath(int tableId, int fromActiveDocument) override;
  int isDoctorBox(Window* w) override { return w && w == doctorBox; }
  void logOn() override { ++logOns; }
  void showCalendar() override { ++calendars; }
  void notImplemented() override { ++notImplementeds; }
  void errorBeep() override { ++beeps; }
  int checkDoctorPassword(const String& doctorKey, int ask) override;
  void open(LookUpWindow window, Record& initial) override;
  String labName() override { return String("MAINLAB"); }
  ReportQueue& reportQueue() override { return queue; }
  void openReportQueryWindow() override { ++reportQueries; }

  DocumentHarness& d;
  Window* doctorBox = nullptr;
  int logOns = 0;
  int calendars = 0;
  int notImplementeds = 0;
  int beeps = 0;
  int reportQueries = 0;
  int passwordAnswer = 1;
  std::vector<std::string> passwordsAsked;
  std::vector<std::pair<LookUpWindow, Record>> opened;
  // The table paths asked with the from-active-document flag.
  int fromDocumentPaths = 0;
  ReportQueue queue;
};

// A document with one text field whose lookup code a test sets: it answers
// the node "11" (and the number), its node record names patient "11" in
// fragment 0, its record names doctor "11" and laboratory "DOCLAB", and it
// records every choice it is told of.
class ProbeDocument : public DataDocument {
 public:
  static constexpr int kProbeField = 5;
  static constexpr int kTypeId = 1900;

  explicit ProbeDocument(Record& initial);

  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  void tableList(List& tables) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
  long buttonSet() override;
  Record getRecord() override;
  void lookUpNode(long lookUpCode, Record& node) override;
  Window* lookUpTarget(long lookUpCode) override { return target; }
  void nodeRecord(Record& node, int& fragment) override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  int lookUpRow() override { return 0; }

  // Gives the probe field the lookup code (its top byte).
  void setCode(int code);
  Window* probe();

  struct Told {
    long code;
    Record row;
  };
  std::vector<Told> told;
  String node{"11"};
  int number = 0;
  Window* target = nullptr;
  Field* probeField = nullptr;
};

// What a list showed while it ran.
struct ListSeen {
  bool shown = false;
  std::string title;
  int order = -1;
  // The highlighted row when the list opened (blank: none).
  Record start;
  bool hasAdd = false;
  bool hasView = false;
};

// Rows of every table a list reads: in each, the character columns of a
// first row begin "ALPHA" and of a second "BRAVO"; the columns a node
// restricts hold "11". Answers the keys by table.
struct LookUpRows {
  std::string insurerA, insurerB, labA, doctorA, doctorB;
};
LookUpRows addLookUpRows(DocumentHarness& d);

// Runs one lookup: before the list's modal loop, act plays the user (after
// seen has been filled).
void runWithList(DocumentHarness& d, RecordingHost& host, ListSeen& seen, const std::function<void(LookUp*)>& act);
// Posts a button's command to a list.
void post(LookUp* list, int command);
// Clicks row n (from 0) of a list's grid.
void clickRow(LookUp* list, int row);

}  // namespace kvo::test

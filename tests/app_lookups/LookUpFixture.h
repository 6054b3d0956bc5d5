#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/documents/DataDocument.h"
#include "app/documents/ReportQueue.h"
#include "app/reference/LookUpHost.h"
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
  Window* lookUpTarget(long) override { return target; }
  void nodeRecord(Record& node, int& fragment) override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  int lookUpRow() override { return 0; }
  int docuNumber() override { return docu; }
  List reportRecords() override;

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
  // The document number and the report parameters it answers.
  int docu = 0;
  std::vector<std::string> reportTexts;
  Window* target = nullptr;
  Field* probeField = nullptr;
};

// What a list showed when it opened.
struct ListSeen {
  bool shown = false;
  std::string title;
  int order = -1;
  bool hasAdd = false;
  bool hasView = false;
};

// Rows of every table a list reads: in each, the character columns of a
// first row begin "ALPHA" and of a second "BRAVO"; the columns a node
// restricts hold "11". Answers the keys by table.
// A CREDIT row of patient "11" names both insurers.
struct LookUpRows {
  std::string insurerA, insurerB, labA, doctorA, doctorB;
  // The two rows' keys of each table.
  std::map<int, std::pair<std::string, std::string>> byTable;
};
LookUpRows addLookUpRows(DocumentHarness& d);

// Runs start (a lookup): when a list's modal loop begins, seen is filled and
// act plays the user; any other modal window is closed.
void runWithList(DocumentHarness& d, ListSeen& seen, const std::function<void(LookUp*)>& act,
                 const std::function<void()>& start);
// Posts a button's command to a list.
void post(LookUp* list, int command);
// Clicks row n (from 0) of a list's grid, with the keys held.
void clickRow(LookUp* list, int row, WPARAM keys = 0);

}  // namespace kvo::test

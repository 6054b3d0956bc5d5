#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/documents/DocumentFrame.h"
#include "framework/core/Frame.h"
#include "framework/data/Vue.h"

namespace kvo::test {

// The main frame of a document test: an MDI frame that answers the
// framework's questions from the test's data directory (table paths, the
// ODOMETER counters under their lock) and the documents' questions of the
// frame from what the test sets, and records what it was asked. Documents
// open one another through the program's own openers.
class DocumentTestFrame : public Frame, public DocumentFrame {
 public:
  DocumentTestFrame(Attr& attr, CallBack& callBack);

  // The folder whose tables tablePath names (with a trailing backslash).
  void setDataDirectory(const std::string& folder);

  String tablePath(int tableId, int fromActiveDocument) override;
  String nextNumber(int counter, int useDataSource, int startIfBlank) override;

  void showView(int panel, int item) override;
  void lookUp(Event& e) override;
  Record doctorRecord() override { return doctor; }
  // Through the program's own openers over the test's data directory, as
  // the doctor and the settings the test set.
  void openDocument(int typeId, Record& record, int first, int second, int reuse) override;
  AccountChanges* accountChanges() override;
  // The hours of the data directory's DOCTHOUR, as the program's log-on
  // reads them.
  Record doctorHoursRecord(const String& providerNumber, int reload) override;
  // The program's own flags, as the tests set them.
  int isSupervisorAccepted() override;
  Record setupRecord() override { return setup; }
  int requireSupervisor() override;
  // The program's own password questions over the test's settings record.
  int checkSupervisorPassword(const String& stored, int force) override;
  void supervisorLogOff() override;
  int requireDoctorLogon() override;
  // The program's re-index over the test's data directory; the settings'
  // last re-index date moves to today when it finished.
  int reindexAll() override;
  // The report scratch table of the data directory.
  void purgeReportDump() override;
  int writeReportDump(Record& row) override;
  // The queue a test gives the documents; the idle one when none.
  ReportQueue& reportQueue() override;
  // The test's eligibility requests; the record unchanged when none.
  Record eligibilityRequest(Record& record, int patientKeyField) override;
  std::function<Record(Record& record, int patientKeyField)> onEligibilityRequest;

  std::string dataDirectory;
  // Side-bar panels and buttons asked for, in order.
  std::vector<std::pair<int, int>> viewsShown;
  int lookUps = 0;
  // Runs on each lookup after it is counted (a test's own dispatcher).
  std::function<void(Event&)> onLookUp;
  int supervisorAsked = 0;
  int supervisorAnswer = 1;
  Record doctor;
  // The laboratory's code-table name that names table 4 (LABCODE0), as the
  // program's laboratory pick leaves it; blank: LABCODE0 itself.
  std::string labCodeTable;
  // The settings record; its last re-index date is today unless a test
  // changes it.
  Record setup;
  int reindexRuns = 0;
  ReportQueue* reports = nullptr;

 private:
  struct Services;
  Vue odometer;
  Vue reportDump;
  std::shared_ptr<Services> services;
};

}  // namespace kvo::test

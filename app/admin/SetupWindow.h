#pragma once

#include <array>
#include <memory>

#include "app/documents/DataDocument.h"
#include "app/documents/TableIndexing.h"
#include "framework/core/Record.h"
#include "framework/core/Timer.h"
#include "framework/data/Vue.h"
#include "framework/services/Comm.h"

class CallBack;
class Field;

// "SetUp": the supervisor's window over the site settings (log on and off,
// the supervisor's password, the year-end date) and the control panel of
// the three long maintenance jobs: claim archiving and purging, each one
// record per idle call, and indexing by table group at once or at a set
// time of day. Closing the window ends a job where it stands.
class SetupWindow : public DataDocument, public tableindexing::IndexSelection {
 public:
  static constexpr int kTypeId = 1055;
  // The record fields the window saves.
  static constexpr int kKey = 0;
  static constexpr int kPassword = 1;
  static constexpr int kYearEnd = 11;

  enum PurgeGroup { kArchivedClaims, kLabGroup, kPrescriptionGroup, kVisitGroup, kPatientGroup, kPurgeGroupCount };

  SetupWindow(Record& initial, int hidden);
  ~SetupWindow() override;

  int isA(ClassType typeId) override;
  int helpContext() override { return 20; }
  int screenSaveNumber() override { return 165; }
  void okClose(Event& e) override;
  void writeRecord(Event& e) override;
  void validateRecord(Event& e) override;
  void paintHeader(Event& e) override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
  // The key order, so that a save goes through the database log's check.
  void indexNumber(int& index) override;

  int isGroupTicked(int group) override;
  void writeLog(const String& text) override;

  void logOnClicked(Event& e);
  void logOffClicked(Event& e);
  void changeSupervisorPassword(Event& e);
  void startArchivingClicked(Event& e);
  void startPurgingClicked(Event& e);
  void startIndexingClicked(Event& e);
  void runScheduledIndexing(Event& e);
  void archiveClaims(Event& e);
  void purgeRecords(Event& e);

  int archiveStep = 0;
  int purgeStep = 0;
  int isArchiving = 0;
  int isPurging = 0;
  int onScheduledIndexing = 0;
  int anyArchived = 0;
  int anyPurged = 0;
  int purgeViewsReady = 0;
  CallBack* idleJob = nullptr;
  Timer indexTimer;
  Record archiveRecord;
  Record purgeRecord;
  Vue archiveView;
  Vue patientView;
  Vue serviceView;
  Vue labRequestView;
  Vue labTestView;
  Vue labReportView;
  Vue labCrossView;
  Vue scheduleView;
  Vue visitView;
  std::array<Window*, tableindexing::kGroupCount> indexGroupBoxes{};
  std::unique_ptr<Comm> indexLogChannel;

  // The form's controls the window works with.
  Window* passwordEdit = nullptr;
  Window* logOnButton = nullptr;
  Window* logOffButton = nullptr;
  Window* passwordButton = nullptr;
  Window* archiveGroup = nullptr;
  Window* archiveProgress = nullptr;
  Window* archiveDate = nullptr;
  Window* archiveButton = nullptr;
  std::array<Window*, kPurgeGroupCount> purgeBoxes{};
  Window* purgeDateGroup = nullptr;
  Window* purgeProgress = nullptr;
  Window* purgeDate = nullptr;
  Window* purgeButton = nullptr;
  Window* indexButton = nullptr;
  Window* indexTime = nullptr;

  // The date a job's "on or before" test compares with.
  long archiveEndingDate() const;
  long purgeEndingDate() const;

 private:
  // The check boxes' fields, whose windows the form makes.
  Field* purgeFields[kPurgeGroupCount] = {};
  Field* indexFields[tableindexing::kGroupCount] = {};
  void setCaption();
  void bindButtons();
  void makeArchiveView();
  void makePurgeViews();
  void makeLaterPurgeViews();
  void startJob(void (SetupWindow::*job)(Event&));
  void endJob();
  void enableJobButtons(int enable);
  void showProgress(Window* progress, Window* date, Window* box, const Rect& dateAt, int running);
  void finishJob(int anyDone, int doneTextId, int noneTextId, int titleId);
  Record doctorNode();
  int purgeArchivedClaim();
  int purgeRequisition();
  int purgeReport();
  int purgeVisit();
  int purgePatient();
  int hasDependants(const String& patientKey);
  void deleteCrossReference(const String& key);
  void nextPurgeRecord(Vue& view, int nextStep);
  String progressText;
};

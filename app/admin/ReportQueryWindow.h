#pragma once

#include <vector>

#include "app/documents/DataDocument.h"
#include "framework/data/Vue.h"

// The supervisor's general reports and queries: the REPORT rows of Docu #
// 10000 of one type (reports or queries), their help lines, the inputs the
// reports take (dates, patient, payer, free text) and the doctors, and on
// Start one job per chosen report, and per chosen doctor for a doctor's
// report, under one request. The caption and the progress box follow the
// job the queue runs.
class ReportQueryWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1045;
  // Fields of the report list's record beyond the REPORT columns.
  static constexpr int kDoctorMark = 18;
  static constexpr int kPatientMark = 19;
  enum Payer { kPayerMinistry = 0, kPayerPrivate = 1, kPayerInsured = 2 };

  ReportQueryWindow(Record& initial, int hidden);
  ~ReportQueryWindow() override;

  int isA(ClassType typeId) override { return typeId == kTypeId ? 1 : 0; }
  int helpContext() override { return 80; }
  int screenSaveNumber() override { return 150; }
  void lookUpNode(long lookUpCode, Record& node) override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  void gridNodeRecord(Record& node, int& fragment) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override { return Rect(-4, 276, 6, 279); }
  long buttonSet() override;
  void makeFields(Array& fields) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  // The listeners of the controls and of the report queue.
  void runSelectedReports(Event& e);
  void onPayerChoice(Event& e);
  void onModeChoice(Event& e);
  void onReportGridClick(Event& e);
  void selectAllDoctors(Event& e);
  void clearDoctorSelection(Event& e);
  void onQueueIdle(Event& e);
  void onQueueProgress(Event& e);

  // The report rows and the doctors selected, in their lists' order.
  std::vector<Record> selectedReports();
  std::vector<Record> selectedDoctors();
  // Queues the report for the doctor (a blank record for none).
  void queueReportJobs(Record& report, Record& doctor, long requestId, int isPerDoctor);
  // The parameters the report's row asks for: the query's text, a special
  // layout its Override names, the patient, or the general eight.
  void addReportParameters(List& values, Record& report, Record& doctor, int isQuery);
  void showReportHelp(const String& help1, const String& help2);

  int mode = 1;
  int progressShown = 0;
  String insurerCode;
  String insurerName;
  String insurerKey;
  String patientKey;
  String payerKey;
  int payerChoice = kPayerMinistry;
  Vue doctorView;
  Array doctorColumns{1};

  Window* help1Box = nullptr;
  Window* help2Box = nullptr;
  Window* helpGroup = nullptr;
  Window* inputNote = nullptr;
  Window* fromDate = nullptr;
  Window* toDate = nullptr;
  Window* surnameEdit = nullptr;
  Window* firstNameEdit = nullptr;
  Window* payerGroup = nullptr;
  Window* ministryRadio = nullptr;
  Window* privateRadio = nullptr;
  Window* insuredRadio = nullptr;
  Window* insurerGroup = nullptr;
  Window* insurerCodeEdit = nullptr;
  Window* insurerNameEdit = nullptr;
  Window* startButton = nullptr;
  Window* progressBox = nullptr;
  Window* allDoctorsButton = nullptr;
  Window* clearDoctorsButton = nullptr;
  Window* modeGroup = nullptr;
  Window* doctorTable = nullptr;

 private:
  void buildDoctorList();
  void showProgress(const String& text);
  void setCaption(const String& text);
  void enableReportInputs(int isOn);
};

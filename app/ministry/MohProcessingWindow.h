#pragma once

#include <vector>

#include "app/documents/DataDocument.h"
#include "app/ministry/ClaimBatchEngine.h"

// The supervisor's console for the Ministry exchange: the billing doctors
// to bill, what to bill, the diskette controls, Start, and the progress log
// of the batch engine, which runs in this window and stays there after the
// run. The form edits no record: its controls are read directly.
class MohProcessingWindow : public DataDocument, public BatchEngineHost {
 public:
  static constexpr int kTypeId = 1061;
  static constexpr int kDocuNumber = 31000;

  MohProcessingWindow(Record& initial, int hidden);
  ~MohProcessingWindow() override;

  int isA(ClassType typeId) override;
  int helpContext() override { return 70; }
  int docuNumber() override { return kDocuNumber; }
  List reportRecords() override;
  int screenSaveNumber() override { return 190; }
  void okClose(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override;
  long buttonSet() override;
  void makeFields(Array& fields) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  // The listeners of the controls.
  void startMohProcessing(Event& e);
  void selectAllDoctors(Event& e);
  void clearAllDoctors(Event& e);
  void copyRaDiskette(Event& e);
  void billClaimsClicked(Event& e);
  void doctorListClicked(Event& e);

  // 1 when the selection is proper, else 0 after its message.
  int checkMohSelection(int selectedCount);
  // 1 when the run may start: the tables were re-indexed today, or now.
  int passIndexingGate();
  // For a doctor record, whether the doctor bills by diskette; for a blank
  // record, whether any doctor selected in the grid does.
  int isDisketteBilling(Record& doctor);
  void refreshDiskControls();
  void enableRunButtons(int enable);
  // The grid's records that are selected, in grid order.
  std::vector<Record> selectedDoctors();

  // What the engine asks of its window.
  void appendProgressLine(const String& line) override;
  int showMessage(const String& text, const String& title, int buttons, int icon) override;
  void callAttention() override;
  void engineStopped() override;
  void endOfRun() override;
  std::int32_t newReportRequest() override;
  void queueRunReports(std::int32_t requestId, int documentNumber, const std::vector<String>& texts,
                       const std::vector<int>& flags) override;
  void armReports() override;

  ClaimBatchEngine& engine() { return batchEngine; }
  const std::vector<String>& progressLines() const { return progressLog; }

  Window* progressBox = nullptr;
  Window* driveEdit = nullptr;
  Window* billClaimsBox = nullptr;
  Window* writeDiskBox = nullptr;
  Window* processRaBox = nullptr;
  Window* startButton = nullptr;
  Window* completedBox = nullptr;
  Window* rebillBox = nullptr;
  Window* rebillFrom = nullptr;
  Window* rebillTo = nullptr;
  Window* selectAllButton = nullptr;
  Window* clearAllButton = nullptr;
  Window* copyRaButton = nullptr;
  Window* driveGroup = nullptr;

 private:
  // Has the log's list drawn again when lines came since it was last drawn.
  void showProgressLog();
  int isGridSelected(Record& row);
  String dataDirectory();

  ClaimBatchEngine batchEngine;
  std::vector<String> progressLog;
  int isLogChanged = 0;
  unsigned long lastLogPaint = 0;
};

#pragma once

#include <functional>
#include <vector>

#include "app/documents/DataDocument.h"
#include "framework/core/Timer.h"
#include "framework/services/Comm.h"

// The logged-on doctor's rows of the Ministry runs: one per claim file
// written (a batch) and one per remittance run, in three views (the
// batches, all rows by date, all rows by type). It opens the runs' report
// files, shows a row's transmission details, copies report files to a
// diskette one file per timer tick, prepares a remittance diskette and
// takes a run back (undo).
class MohBatchWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1009;
  static constexpr int kScreenSave = 35;
  enum View { viewBatches = 0, viewByDate = 1, viewByType = 2, viewCount = 3 };
  enum Kind { kindBatch = 1, kindRemittance = 2 };
  // A report file this size or larger opens in the word processor.
  static constexpr long kNotepadLimit = 32000;

  MohBatchWindow(Record& initial, int hidden);
  ~MohBatchWindow() override;

  int isA(ClassType typeId) override;
  int docuNumber() override;
  List reportRecords() override;
  void gridNodeRecord(Record& node, int& fragment) override;
  void doctorChanged() override;
  void setState(int view) override;
  int screenSaveNumber() override { return kScreenSave; }
  void okClose(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override;
  long buttonSet() override;
  void makeFields(Array& fields) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override { index = 1; }
  void gridDirection(int& direction) override { direction = -1; }
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  void initDriveBox();
  void viewReports(Event& e);
  void writeDiskClicked(Event& e);
  void showDetails(Event& e);
  // mode 0 opens the selected rows' report files, 1 queues them for the
  // diskette in diskRoot.
  void openReportFiles(int mode);
  void writeReportDisk(Event& e);
  void copyDone(Event& e);
  void copyData(Event& e);
  void copyError(Event& e);
  void cancelWrite();
  // The Prepare RA Disk command, once its gate let it through.
  void prepareRaDiskette();
  // The Undo Batch/RA command, once its gate let it through.
  void undoBatchRa();

  // The selected rows in grid order.
  std::vector<Record> selectedRows();
  // The data directory, ending with a backslash.
  static String dataDirectory();
  // The doctor's exchange folder name: the group number, or the provider
  // number when there is no group ("0000").
  static String exchangeFolderName(Record& doctor);

  // Starts the viewer program on a report file; the path is handed over
  // as one quoted argument.
  std::function<void(const String& program, const String& path)> startViewer;
  // Where Write Disk puts the files: the drive's root ("A:\").
  String diskRoot;

  Comm sourceChannel;
  Comm diskChannel;
  std::vector<long> pendingNumbers;
  std::vector<String> pendingFiles;
  int copying = 0;
  int writeMode = 0;
  Timer writeTimer;

  Window* driveGroup = nullptr;
  Window* driveEdit = nullptr;
  Window* viewButton = nullptr;
  Window* detailsButton = nullptr;
  Window* writeDiskButton = nullptr;
  Window* statusEdit = nullptr;

 private:
  int isSelected(Record& row);
  int isDisketteDoctor();
  void showButtons(int show);
  void viewReport(const String& fileName);
  // Opens the next pending file on both channels and starts its copy; 0
  // when no file could be started.
  int startNextCopy();
};

// Undoes a claim-file batch: every claim of the batch back to Completed
// without the batch, and the batch's claim file deleted from the doctor's
// outbox. Answers how many claims were reset; failed is set when a write
// stopped the loop (the file is then left alone).
int undoBatch(MohBatchWindow& window, Window* progress, Record& moneyRow, int& failed);
// Undoes a remittance run: its claims back to Batched without payment,
// their items without payment (items the run added removed), and the
// remittance file restored to the doctor's inbox. Same answer as undoBatch.
int undoRaProcessing(MohBatchWindow& window, Window* progress, Record& moneyRow, int& failed);

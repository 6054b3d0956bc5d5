#pragma once

#include "app/documents/DataDocument.h"
#include "framework/core/CallBack.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"

// The logged-on doctor's claims of one status (the side-bar item is the
// state), narrowed to one kind of payer by a radio group, newest first. A
// row opens its claim; the Batch button marks every listed completed private
// or insured claim as batched; the rows are counted at idle time. It also
// archives the doctor's stale batched claims (Archive Stale Claims).
class ClaimListWindow : public DataDocument {
 public:
  static constexpr int kTypeId = 1001;
  static constexpr int kHelpContext = 60;
  static constexpr int kScreenSave = 15;
  enum Payer { payerAll = 0, payerMinistry = 1, payerPrivate = 2, payerInsured = 3 };
  enum State { stateCompleted = 0, stateBatched = 4, stateArchived = 7, stateCount = 8 };
  // A claim dated more than this many days before today is stale.
  static constexpr long kStaleDays = 180;

  ClaimListWindow(Record& initial, int hidden);
  ~ClaimListWindow() override;

  int isA(ClassType typeId) override;
  int helpContext() override { return kHelpContext; }
  int docuNumber() override;
  List reportRecords() override;
  void gridNodeRecord(Record& node, int& fragment) override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  void doctorChanged() override;
  void setState(int state) override;
  int screenSaveNumber() override { return kScreenSave; }
  void add(Event& e) override;
  void gridDoubleClick(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override;
  int gridLockedColumns() override { return 2; }
  long buttonSet() override;
  void makeFields(Array& fields) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override { index = gridIndex; }
  void gridDirection(int& direction) override { direction = -1; }
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  // The state's CLAIM.STATUS letter.
  char statusLetter() const;
  // Puts the state and the payer selection on the grid and restarts the
  // count.
  void reselect();
  void payerChanged(Event& e);
  void keyDown(Event& e);
  void batchCompletedClaims(Event& e);
  // The Archive Stale Claims command, once its gate let it through.
  void archiveStaleClaims();
  // Archives the doctor's stale claims of the state; answers how many were
  // archived and sets failed when a write stopped the pass.
  int archiveStaleDatedClaims(Window* progress, int& failed);
  static int isStaleClaim(Record& claim);
  void countStep(Event& e);
  void stopCounting();

  int payerIndex = payerMinistry;
  String payerFilter;
  String insurerCode;
  String insurerName;
  String insurerKey;
  int gridFragment = 0;
  int gridIndex = 4;
  long claimCount = 0;
  Record countCursor;
  CallBack* countCallBack = nullptr;

  Window* payerGroup = nullptr;
  Window* countEdit = nullptr;
  Window* insurerGroup = nullptr;
  Window* insurerCodeEdit = nullptr;
  Window* insurerNameEdit = nullptr;
  Window* batchButton = nullptr;

 private:
  void showCount();
};

// Makes every batched Ministry claim of the patient Corrected, so that the
// next claim file sends it again. Answers how many were corrected; failed
// is set when a write stopped the walk.
int correctBatchedClaims(const String& patientKey, int& failed);

// Marks every claim of the view's node with a status letter by taking the
// first claim again after each write (a written claim leaves the node).
// Stops at the first claim that could not be written, so it always ends;
// answers how many were written and sets failed in that case.
int moveNodeClaims(Vue& view, int statusField, char letter, int& failed);

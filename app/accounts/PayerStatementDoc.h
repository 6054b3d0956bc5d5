#pragma once

#include <cstdint>

#include "app/patients/PatientSubList.h"

class CallBack;

// The statement of one payer account of the logged-on doctor for the
// patient shown: the health plan's items of the patient, the private
// account the patient holds, or the patient's items with one insurer,
// claims and payments together, newest first. The five totals are summed
// at idle time, one line a pass, and start over whenever the patient, the
// payer, the insurer or the doctor changes; they show when the last line
// is summed. A double click opens the claim or the payment of the line.
class PayerStatementDoc : public PatientSubList {
 public:
  static constexpr int kTypeId = 1037;
  enum PayerSelection { payerHealthPlan = 0, payerPrivate = 1, payerInsured = 2 };

  PayerStatementDoc(Record& initial, int hidden);
  ~PayerStatementDoc() override;

  int isA(ClassType typeId) override;
  int docuNumber() override;
  List reportRecords() override;
  void lookUpNode(long lookUpCode, Record& node) override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  void doctorChanged() override;
  int screenSaveNumber() override { return 130; }
  void add(Event& e) override;
  void beforeShowRecord(Event& e) override;
  void refresh(Event& e) override;
  void gridDoubleClick(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override;
  void makeFields(Array& fields) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void gridDirection(int& direction) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;

  // Starts the statement over: the grid on the account chosen, the totals
  // emptied, the summation armed.
  void refreshStatement();
  // The idle callback: sums one more line, or shows the totals after the
  // last.
  void sumNextLine(Event& e);
  void accumulateStatementLine();
  void finishStatement();
  // Drops a summation still running; the callback is left inert for the
  // application window to delete.
  void disarmStatementIdle();
  void selectPayer(Event& e);
  // Fills the shown type, amount, open amount and adjustment of a row.
  void fillStatementRow(Event& e);

  long claimsTotal = 0;
  long adjustTotal = 0;
  long ytdTotal = 0;
  long paymentsTotal = 0;
  long balanceTotal = 0;
  std::int16_t gridFragment = 0;
  std::int16_t gridIndex = 2;
  String insurerCode;
  String insurerName;
  String payerKey;
  String insurerKey;
  CallBack* idleCallBack = nullptr;
  Window* claimsEdit = nullptr;
  Window* adjustEdit = nullptr;
  Window* ytdEdit = nullptr;
  Window* paymentsEdit = nullptr;
  Window* balanceEdit = nullptr;
  Window* insurerCodeEdit = nullptr;
  Window* insurerGroup = nullptr;
  Window* insurerNameEdit = nullptr;
  Window* payerGroup = nullptr;
  Record line;
  std::int16_t payerSelection = payerHealthPlan;
  std::int16_t quietLookUp = 0;
};

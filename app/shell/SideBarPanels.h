#pragma once

#include "app/shell/SideBarPanel.h"

// The side bar's panels, one per family of documents. A list panel's
// buttons are the states of one list window; the patient and set-up panels
// open other documents; a single-button panel only marks its document.

// The patient list's states.
class PatientListPanel : public SideBarPanel {
 public:
  PatientListPanel();
  ~PatientListPanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
  void buttonClicked(Event& e) override;
};

// The claims list's states (the claim statuses).
class ClaimListPanel : public SideBarPanel {
 public:
  ClaimListPanel();
  ~ClaimListPanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
  void buttonClicked(Event& e) override;
};

// The patient documents of the active document's patient.
class PatientPanel : public SideBarPanel {
 public:
  PatientPanel();
  ~PatientPanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
  void buttonClicked(Event& e) override;
};

// The set-up windows and code tables.
class SetupPanel : public SideBarPanel {
 public:
  SetupPanel();
  ~SetupPanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
  void buttonClicked(Event& e) override;
};

// The M.O.H. batches window's views and the communication log.
class MohPanel : public SideBarPanel {
 public:
  MohPanel();
  ~MohPanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
  void buttonClicked(Event& e) override;
};

// Marks the reports and queries window.
class ReportQueryPanel : public SideBarPanel {
 public:
  ReportQueryPanel();
  ~ReportQueryPanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
};

// Marks the M.O.H. batch processing window.
class MohProcessingPanel : public SideBarPanel {
 public:
  MohProcessingPanel();
  ~MohProcessingPanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
};

// The laboratory requisition list's states, then the report list's.
class LabListPanel : public SideBarPanel {
 public:
  LabListPanel();
  ~LabListPanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
  void buttonClicked(Event& e) override;
};

// The encounter list's states.
class EncounterListPanel : public SideBarPanel {
 public:
  EncounterListPanel();
  ~EncounterListPanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
  void buttonClicked(Event& e) override;
};

// The mail list's states.
class MailListPanel : public SideBarPanel {
 public:
  MailListPanel();
  ~MailListPanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
  void buttonClicked(Event& e) override;
};

// Marks the mail message.
class MailPanel : public SideBarPanel {
 public:
  MailPanel();
  ~MailPanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
};

// The schedule views.
class SchedulePanel : public SideBarPanel {
 public:
  SchedulePanel();
  ~SchedulePanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
  void buttonClicked(Event& e) override;
};

// Marks the cash receipt.
class CashReceiptPanel : public SideBarPanel {
 public:
  CashReceiptPanel();
  ~CashReceiptPanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
};

// Marks the payment list.
class PaymentListPanel : public SideBarPanel {
 public:
  PaymentListPanel();
  ~PaymentListPanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
};

// Marks the screen preview.
class ScreenPreviewPanel : public SideBarPanel {
 public:
  ScreenPreviewPanel();
  ~ScreenPreviewPanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
};

// Marks the default texts window.
class DefaultPanel : public SideBarPanel {
 public:
  DefaultPanel();
  ~DefaultPanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
};

// Marks the preventative health care document.
class HealthCarePanel : public SideBarPanel {
 public:
  HealthCarePanel();
  ~HealthCarePanel() override;
  int screenSaveNumber() override;
  void makeControls(Array& controls) override;
};

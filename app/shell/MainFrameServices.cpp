/*
 * Answers requests made of the main frame, mostly by handing them to the helper that holds the
 * matter, such as the document openers, the log-on, the settings or the password guard. The choice
 * of a laboratory is different: its fields are copied here.
 */
#include "app/accounts/PaymentApplier.h"
#include "app/documents/CommandIds.h"
#include "app/documents/FrameMessage.h"
#include "app/shell/FrameState.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Qel.h"

void MainFrame::openDocument(int typeId, Record& record, int first, int second, int reuse) {
  openers.open(typeId, record, first, second, reuse);
}

Record MainFrame::doctorHoursRecord(const String& providerNumber, int reload) {
  return logOn.doctorHoursRecord(providerNumber, reload);
}

AccountChanges* MainFrame::accountChanges() { return frame::pPaymentApplier; }

ReportQueue& MainFrame::reportQueue() { return reports; }

int MainFrame::isSupervisorAccepted() { return frame::supervisorAccepted; }

int MainFrame::isDoctorBox(Window* w) {
  // A null window is ruled out first, because a box pointer that is null itself would match it.
  return w && (w == frame::pDoctorNameBox || w == frame::pDoctorAliasBox || w == frame::pDoctorGroupBox);
}

void MainFrame::askLogOn() { dispatchCommand(cmd::kLogOn); }

void MainFrame::notImplemented() { frame::notImplemented(); }

String MainFrame::labName() { return openers.labId; }

String MainFrame::dayAccessCode() { return guard.dayAccessCode(); }

void MainFrame::reloadSetup() {
  settings.requestReload();
  Qel::onIdle = 1;
}

void MainFrame::takeLaboratory(Record& chosen) {
  const struct {
    int from;
    int to;
  } fields[] = {{4, SiteSettings::kLabKey},
                {5, SiteSettings::kLabAccount},
                {8, SiteSettings::kLabName},
                {10, SiteSettings::kLabCodeTable},
                {11, SiteSettings::kLabPrefix}};
  for (const auto& f : fields) settings.setupRecord.setString(chosen.getString(f.from), f.to);
}

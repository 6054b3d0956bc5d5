#include "app/reference/LookUpFrameHost.h"

#include <windows.h>

#include "app/patients/PatientCodeWindow.h"
#include "app/patients/PatientInfoDoc.h"
#include "app/reference/LookUpHost.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocumentFind.h"
#include "app/shell/FrameMessage.h"
#include "app/shell/FrameState.h"
#include "app/shell/MainFrame.h"

namespace {

// The patient information form opened for a new patient.
constexpr int kPatientNameOrder = 1;
constexpr int kNewPatientMode = -1;

class FrameHost : public LookUpHost {
 public:
  Window* owner() override { return MainFrame::instance(); }
  FormWindow* activeDocument() override { return ::activeDocument(); }

  String tablePath(int tableId, int fromActiveDocument) override {
    MainFrame* f = MainFrame::instance();
    return f ? f->tablePath(tableId, fromActiveDocument) : String();
  }

  int isDoctorBox(Window* w) override {
    return w && (w == frame::pDoctorNameBox || w == frame::pDoctorAliasBox || w == frame::pDoctorGroupBox);
  }

  void logOn() override {
    if (MainFrame* f = MainFrame::instance()) f->dispatchCommand(cmd::kLogOn);
  }

  void showCalendar() override {
    if (MainFrame* f = MainFrame::instance()) f->showCalendar();
  }

  void notImplemented() override { frame::notImplemented(); }
  void errorBeep() override { MessageBeep(0); }

  int checkDoctorPassword(const String& doctorKey, int ask) override {
    MainFrame* f = MainFrame::instance();
    return f ? f->checkDoctorPassword(doctorKey, ask) : 0;
  }

  // The code-table windows that are not in this version say so.
  void open(LookUpWindow window, Record& initial) override {
    switch (window) {
      case LookUpWindow::kPatientCodes:
        openPatientCodeWindow(initial);
        return;
      case LookUpWindow::kPatientInfo: {
        Record none;
        openPatientInfoDoc(kPatientNameOrder, kNewPatientMode, none, 1);
        return;
      }
      case LookUpWindow::kNone:
        return;
      default:
        frame::notImplemented();
        return;
    }
  }

  String labName() override { return String(); }

  ReportQueue& reportQueue() override {
    static ReportQueue none;
    MainFrame* f = MainFrame::instance();
    return f ? f->reportQueue : none;
  }

  // The Reports/Queries window is not in this version; its guard still
  // asks for the supervisor password first.
  void openReportQueryWindow() override {
    MainFrame* f = MainFrame::instance();
    if (f && f->requireSupervisor()) frame::notImplemented();
  }
};

}  // namespace

LookUpHost& frameLookUpHost() {
  static FrameHost host;
  return host;
}

#include "app/reference/LookUpFrameHost.h"

#include <windows.h>

#include "app/reference/LookUpHost.h"
#include "app/reference/PickListBuilders.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocumentFind.h"
#include "app/shell/FrameHelpers.h"
#include "app/shell/FrameMessage.h"
#include "app/shell/FrameState.h"
#include "app/shell/MainFrame.h"
#include "framework/ui/LookUp.h"

namespace {

// The new patient form of the Add button: name order, a new record, reused
// when one is open.
constexpr int kPatientNameOrder = 1;
constexpr int kNewPatientMode = -1;
constexpr int kReuseOpen = 1;

int documentOf(LookUpWindow window) {
  switch (window) {
    case LookUpWindow::kAddresses: return doc::kAddresses;
    case LookUpWindow::kDefaults: return doc::kDefaults;
    case LookUpWindow::kDiagCodes: return doc::kDiagCodes;
    case LookUpWindow::kDrugCodes: return doc::kDrugCodes;
    case LookUpWindow::kFeeCodes: return doc::kFeeCodes;
    case LookUpWindow::kHospitals: return doc::kHospitals;
    case LookUpWindow::kLabCodes: return doc::kLabCodes;
    case LookUpWindow::kPatientCodes: return doc::kPatientCodes;
    case LookUpWindow::kPatientInfo: return doc::kPatientInfo;
    case LookUpWindow::kReapptCodes: return doc::kReapptCodes;
    case LookUpWindow::kReferringDoctors: return doc::kReferringDoctors;
    case LookUpWindow::kScheduleGroups: return doc::kScheduleGroups;
    case LookUpWindow::kSuperCodes: return doc::kSuperCodes;
    case LookUpWindow::kNone: break;
  }
  return 0;
}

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

  void open(LookUpWindow window, Record& initial) override {
    MainFrame* f = MainFrame::instance();
    const int typeId = documentOf(window);
    if (!f || !typeId) return;
    if (window == LookUpWindow::kPatientInfo) {
      Record none;
      f->openers.open(typeId, none, kPatientNameOrder, kNewPatientMode, kReuseOpen);
      return;
    }
    f->openers.open(typeId, initial);
  }

  String labName() override {
    MainFrame* f = MainFrame::instance();
    return f ? f->openers.labId : String();
  }

  ReportQueue& reportQueue() override {
    static ReportQueue none;
    MainFrame* f = MainFrame::instance();
    return f ? f->reportQueue : none;
  }

  void openReportQueryWindow() override {
    MainFrame* f = MainFrame::instance();
    if (!f) return;
    Record none;
    f->openers.open(doc::kReportQuery, none);
  }
};

// Builds the list of the family and runs it beside the frame.
int runList(PickListKind kind, Record& chosen, const String& searchText) {
  PickListRequest request;
  PickList list;
  LookUpHost& host = frameLookUpHost();
  if (!buildPickList(kind, request, host, list) || !list.pWindow()) return LookUp::kAnswerCancel;
  String text(searchText);
  text.upper();
  List rows(1);
  return runModalLookUp(host.owner(), list.pWindow(), chosen, rows, text);
}

}  // namespace

LookUpHost& frameLookUpHost() {
  static FrameHost host;
  return host;
}

void wireLookUpServices(MainFrame& frame) {
  frame.logOn.pickDoctor = [](Record& chosen, const String& searchText) {
    return runList(PickListKind::kDoctor, chosen, searchText);
  };
  frame.openers.pickLaboratory = [](Record& chosen) { return runList(PickListKind::kLab, chosen, String()); };
}

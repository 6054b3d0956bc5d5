/*
 * Connects the lookups to the running program: FrameHost passes each request on to the main frame,
 * and runPickList lets other code run a pick list without a focused lookup field. FrameHost has no
 * data of its own; what it reports is read from the frame at each call. One instance serves the
 * whole program.
 */
#include "app/reference/LookUpFrameHost.h"

#include <windows.h>

#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/FrameHelpers.h"
#include "app/documents/ReportQueue.h"
#include "app/reference/LookUpHost.h"
#include "app/reference/PickListBuilders.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/ui/LookUp.h"

namespace {

// The new patient form of the Add button: name order, a new record, reused
// when one is open.
constexpr int kPatientNameOrder = 1;
constexpr int kNewPatientMode = -1;
constexpr int kReuseOpen = 1;

// Yields 0 for kNone, which open takes as nothing to open. A new LookUpWindow value needs a case
// here, or its button does nothing.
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
  Window* owner() override {
    // Qel gives the address of a window pointer, so both levels are checked before a list is
    // placed against it.
    Window** applic = Qel::pApplic();
    return applic ? *applic : nullptr;
  }
  // The leading :: calls the global function; without it the method would call itself.
  FormWindow* activeDocument() override { return ::activeDocument(); }

  String tablePath(int tableId, int fromActiveDocument) override {
    Window* w = owner();
    return w ? w->tablePath(tableId, fromActiveDocument) : String();
  }

  int isDoctorBox(Window* w) override { return DocumentFrame::get().isDoctorBox(w); }
  void logOn() override { DocumentFrame::get().askLogOn(); }
  void showCalendar() override { DocumentFrame::get().showCalendar(); }
  void notImplemented() override { DocumentFrame::get().notImplemented(); }
  void errorBeep() override { MessageBeep(0); }

  int checkDoctorPassword(const String& doctorKey, int ask) override {
    return DocumentFrame::get().checkDoctorPassword(doctorKey, ask);
  }

  void open(LookUpWindow window, Record& initial) override {
    const int typeId = documentOf(window);
    if (!typeId) return;
    // The patient form ignores the caller's initial record and starts from a blank one.
    if (window == LookUpWindow::kPatientInfo) {
      Record none;
      DocumentFrame::get().openDocument(typeId, none, kPatientNameOrder, kNewPatientMode, kReuseOpen);
      return;
    }
    DocumentFrame::get().openDocument(typeId, initial);
  }

  String labName() override { return DocumentFrame::get().labName(); }
  ReportQueue& reportQueue() override { return DocumentFrame::get().reportQueue(); }

  void openReportQueryWindow() override {
    Record none;
    DocumentFrame::get().openDocument(doc::kReportQuery, none);
  }
};

}  // namespace

// The request keeps its default values, so no document is asked for a node or a number. If the
// list cannot be built, the answer is cancel and chosen is left untouched.
int runPickList(PickListKind kind, Record& chosen, const String& searchText) {
  PickListRequest request;
  PickList list;
  LookUpHost& host = frameLookUpHost();
  if (!buildPickList(kind, request, host, list) || !list.pWindow()) return LookUp::kAnswerCancel;
  // The caller's text is const, so a copy is put in upper case, as runLookUp does with its search
  // text.
  String text(searchText);
  text.upper();
  List rows(1);
  return runModalLookUp(host.owner(), list.pWindow(), chosen, rows, text);
}

LookUpHost& frameLookUpHost() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static FrameHost host;
  return host;
}

#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include "app/clinical/LabRequisitionDoc.h"
#include "app/documents/CommandIds.h"
#include "app/documents/DocumentFind.h"
#include "app/documents/DocumentTypes.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Qel.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "plugins/lab/LabRequisitionLayout.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::DocumentHarness;

namespace {

// A laboratory requisition inside the program's own frame on the demo
// practice, the only document open, as a clerk reaches it from Add >
// Laboratory: the keys come through the program's loop and its
// accelerators.
class LabKeysInProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    DocumentHarness::Options o = DocumentHarness::demoInProgram();
    o.demoPatients = 5;
    d = std::make_unique<DocumentHarness>(o);
    frame = MainFrame::instance();
    ASSERT_NE(frame, nullptr);
    // Logged on as the doctor whose laboratory the demo practice names.
    std::string doctor;
    for (Record& row : d->rows(tbl::kDoctor)) {
      if (DocumentHarness::str(row, col::doctor::kSurname).rfind("HART", 0) == 0)
        doctor = DocumentHarness::str(row, col::doctor::kKey);
    }
    ASSERT_FALSE(doctor.empty());
    frame->logOn.pickDoctor = [doctor](Record& chosen, const String&) {
      chosen.setString(String(doctor.c_str()), 0);
      return Message::kAnswerOk;
    };
    frame->logOn.logOn();
    d->gui().pumpPending();
    for (Record& p : d->rows(tbl::kPatient)) {
      if (DocumentHarness::str(p, col::patient::kVersion).empty()) continue;
      patient = DocumentHarness::str(p, col::patient::kPatkey);
      break;
    }
    ASSERT_FALSE(patient.empty()) << "the demo practice has a patient with a health card version";
  }

  LabRequisitionDoc* openRequisition() {
    Record initial;
    initial.setString(String(patient.c_str()), labreq::kPatient);
    DocumentFrame::get().openDocument(doc::kLabRequisition, initial, LabRequisitionDoc::kByDoctor, -1);
    d->gui().pumpPending();
    return dynamic_cast<LabRequisitionDoc*>(activeDocument());
  }

  std::string status() {
    std::vector<Record> rows = d->rows(tbl::kLabreq);
    return rows.empty() ? std::string("(none)") : DocumentHarness::str(rows.back(), col::labreq::kStatus);
  }

  bool closeActiveEnabled() {
    const UINT state = GetMenuState(GetMenu(d->gui().applicWindow()), cmd::kWindowCloseActive, MF_BYCOMMAND);
    return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED)) == 0;
  }

  std::unique_ptr<DocumentHarness> d;
  MainFrame* frame = nullptr;
  std::string patient;
};

// Ctrl+F4 closes the requisition in each of its states, asking to save only
// while it holds unsaved changes; Window > Close Active is enabled while it
// is open and greyed again once it is gone.
TEST_F(LabKeysInProgram, CtrlF4ClosesTheRequisitionInEveryState) {
  enum Step { kChanged, kSaved, kSent };
  const struct {
    const char* name;
    Step step;
    std::vector<std::string> asked;
    const char* stored;
  } cases[] = {
      {"a test checked, not saved", kChanged, {"Record Changed"}, "(none)"},
      {"saved", kSaved, {}, "C"},
      {"sent", kSent, {}, "T"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    d->boxes.clear();
    LabRequisitionDoc* doc = openRequisition();
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(closeActiveEnabled()) << "Window > Close Active with the requisition open";
    doc->boxes[0].box->setCheck(1, 0);
    if (c.step != kChanged) d->press(doc, Dialog::kSave);
    if (c.step == kSent) d->press(doc, Dialog::kSend);
    d->gui().pumpPending();
    if (c.step == kChanged) d->answer(Message::kAnswerNo);
    d->gui().keyThroughLoop(VK_F4, VK_CONTROL);
    EXPECT_EQ(activeDocument(), nullptr) << "Ctrl+F4 left the requisition open";
    EXPECT_EQ(d->boxTitles(), c.asked);
    EXPECT_EQ(status(), c.stored);
    EXPECT_FALSE(closeActiveEnabled()) << "Window > Close Active with no document open";
    if (activeDocument()) {
      d->answer(Message::kAnswerNo);
      kvo::test::GuiHarness::command(d->gui().applicWindow(), cmd::kWindowCloseActive);
      d->gui().pumpPending();
    }
    for (Record& row : d->rows(tbl::kLabreq)) d->deleteRow(tbl::kLabreq, DocumentHarness::str(row, col::labreq::kKey));
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/reference/LookUpDispatcher.h"
#include "app/reference/LookUpTable.h"
#include "app/schedule/AvailableTimesDialog.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "schema/Catalogue.h"
#include "schema/Columns.h"
#include "tests/app_lookups/LookUpFixture.h"

using namespace kvo::test;

namespace {

// What one lookup code does with "BR" typed in its field and OK pressed:
// the list's title and its Add and View buttons; how the BRAVO row is
// picked (T: the typed text finds it; C: it is clicked, the list being not
// positioned or made in memory; W: the Available Times picker, which offers
// the probe's doctor nothing once it has read the day; N: the list has no
// rows, so OK is refused with "No Selection", the box is answered and the
// list cancelled; - no list); the table whose BRAVO row is
// chosen (0: none is, the chosen row is blank) and the field of the told
// row holding its key; the field's text afterwards (the generic write-back
// on the form's own table shows the form's record, so the field empties);
// how the document is told ("" not at all, "E" an empty record, "R" the
// row, "RR" twice) and the window of Add.
struct Expect {
  int code;
  const char* title;
  bool add;
  bool view;
  char pick;
  int table;
  int keyField;
  const char* typedAfter;
  const char* told;
  LookUpWindow addWindow;
};

using W = LookUpWindow;

const Expect kExpect[] = {
    {0x08, "OBEC Response Codes", false, false, 'T', tbl::kObeccode, 0, "BR", "", W::kNone},
    {0x10, "Schedule Group", true, false, 'T', tbl::kSchedgrp, 0, "BR", "R", W::kScheduleGroups},
    {0x11, "Schedule Group", true, false, 'T', tbl::kSchedgrp, 0, "", "R", W::kScheduleGroups},
    {0x12, "Billing Doctors", false, false, 'C', tbl::kDoctor, 0, "", "RR", W::kNone},
    {0x13, "Billing Doctors", false, false, 'C', tbl::kDoctor, 3, "BR", "R", W::kNone},
    {0x14, "Speciality Codes", false, false, 'T', tbl::kSpeccode, 0, "BR", "", W::kNone},
    {0x15, "Explanatory Codes", false, false, 'T', tbl::kExcode, 0, "BR", "", W::kNone},
    {0x16, "Schedule Re's", true, false, 'T', tbl::kReappt, 0, "", "R", W::kReapptCodes},
    {0x17, "Schedule Re's", true, false, 'T', tbl::kReappt, 0, "BRAVO", "", W::kReapptCodes},
    {0x18, "Patient Encounters", false, false, 'T', tbl::kEncnt, 0, "", "R", W::kNone},
    {0x20, "Patient Encounters", false, false, 'T', tbl::kEncnt, 0, "BRAVO", "", W::kNone},
    {0x21, "C.P.P. Information", true, false, 'T', tbl::kCpplook, 0, "", "R", W::kNone},
    {0x22, "C.P.P. Information", true, true, 'T', tbl::kCpplook, 0, "BR", "R", W::kNone},
    {0x23, "Referring Doctors", true, false, 'T', tbl::kRefer, 0, "BR", "R", W::kReferringDoctors},
    {0x24, "Diagnostic Codes", true, false, 'T', tbl::kDiagcode, 0, "BR", "R", W::kDiagCodes},
    {0x25, "Defaults", true, false, 'C', tbl::kDefault, 0, "BRAVO", "E", W::kDefaults},
    {0x26, "Defaults", true, false, 'C', tbl::kDefault, 0, "BRAVO", "E", W::kDefaults},
    {0x27, "Defaults", true, false, 'C', tbl::kDefault, 0, "BRAVO", "E", W::kDefaults},
    {0x28, "Defaults", true, false, 'C', tbl::kDefault, 0, "BRAVO", "E", W::kDefaults},
    {0x30, "Defaults", true, false, 'C', tbl::kDefault, 0, "BRAVO", "E", W::kDefaults},
    {0x31, "Defaults", true, false, 'C', tbl::kDefault, 0, "BRAVO", "E", W::kDefaults},
    {0x32, "Defaults", true, false, 'C', tbl::kDefault, 0, "BRAVO", "E", W::kDefaults},
    {0x33, "Defaults", true, false, 'C', tbl::kDefault, 0, "BRAVO", "E", W::kDefaults},
    {0x34, "Defaults", true, false, 'C', tbl::kDefault, 0, "BRAVO", "E", W::kDefaults},
    {0x35, "Defaults", true, false, 'C', tbl::kDefault, 0, "BRAVO", "E", W::kDefaults},
    {0x36, "Defaults", true, false, 'C', tbl::kDefault, 0, "BRAVO", "E", W::kDefaults},
    {0x37, "Defaults", true, false, 'C', tbl::kDefault, 0, "BR", "R", W::kDefaults},
    {0x38, "Defaults", true, false, 'C', tbl::kDefault, 0, "BR", "R", W::kDefaults},
    {0x40, "Defaults", true, false, 'C', tbl::kDefault, 0, "", "R", W::kNone},
    {0x41, "Insurers", false, false, 'C', tbl::kInsuranc, 0, "BR", "R", W::kNone},
    {0x42, "Insurers", false, false, 'C', tbl::kInsuranc, 0, "", "R", W::kNone},
    {0x43, "Patients", true, false, 'T', tbl::kPatient, 0, "BR", "R", W::kNone},
    {0x44, "Reports", false, false, 'T', tbl::kReport, 0, "", "R", W::kNone},
    {0x45, "Addresses", true, false, 'T', tbl::kAddress, 0, "BR", "R", W::kAddresses},
    {0x46, "Addresses", false, false, 'T', tbl::kAddress, 0, "", "R", W::kNone},
    {0x47, "Available Times", false, false, 'W', 0, 0, "BR", "", W::kNone},
    {0x48, "Receipients", false, false, 'T', tbl::kRefer, 0, "BR", "R", W::kNone},
    {0x50, "", false, false, '-', 0, 0, "BR", "", W::kNone},
    {0x51, "Insurers", false, false, 'T', tbl::kInsuranc, 0, "BR", "R", W::kNone},
    {0x52, "Insurers", false, false, 'T', tbl::kInsuranc, 0, "", "R", W::kNone},
    {0x53, "SuperCodes", true, true, 'T', tbl::kSupercod, 0, "BR", "R", W::kSuperCodes},
    {0x54, "SuperCodes", true, false, 'T', tbl::kSupercod, 0, "", "R", W::kSuperCodes},
    {0x55, "Encounter Records", false, false, 'T', tbl::kVisit, 0, "", "R", W::kNone},
    {0x56, "Drugs", true, false, 'T', tbl::kRxcode, 0, "", "R", W::kDrugCodes},
    {0x57, "Frequencies", false, false, 'T', tbl::kRxfreq, 0, "BRAVO", "R", W::kNone},
    {0x58, "Prescriptions", false, false, 'T', tbl::kRx, 0, "", "R", W::kNone},
    {0x60, "Lab Req's", false, false, 'T', tbl::kLabreq, 0, "", "R", W::kNone},
    {0x61, "Lab Reports", false, false, 'T', tbl::kLabrepor, 0, "", "R", W::kNone},
    {0x62, "Laboratories", false, false, 'T', tbl::kLablist, 0, "BR", "R", W::kNone},
    {0x63, "Laboratories", false, false, 'T', tbl::kLab, 0, "BR", "R", W::kNone},
    {0x64, "MAINLAB Lab Codes", true, false, 'T', tbl::kLabcode0, 0, "", "R", W::kLabCodes},
    // Group "00" has no rows; the test box's search text is its sub text,
    // which an edit field does not have.
    {0x65, "DOCLAB Lab Codes", true, false, 'N', 0, 0, "BR", "", W::kLabCodes},
    {0x66, "DOCLAB Lab Codes", true, false, 'N', 0, 0, "BR", "", W::kNone},
    {0x67, "Fee Codes", true, false, 'T', tbl::kFeecode, 0, "BRAV", "E", W::kFeeCodes},
    {0x68, "Diagnostic Codes", true, false, 'T', tbl::kDiagcode, 0, "BRAVO", "E", W::kDiagCodes},
    {0x70, "Hospitals", true, false, 'T', tbl::kHospital, 0, "", "R", W::kHospitals},
    {0x71, "Referring Doctors", true, false, 'T', tbl::kRefer, 0, "", "R", W::kReferringDoctors},
    {0x72, "Provinces", false, false, 'T', tbl::kProvince, 0, "BR", "E", W::kNone},
    // Kind "2" holds the BRAVO row only (the fixture's kinds are 1 and 2).
    {0x73, "Patient Codes", true, false, 'T', tbl::kPatcode, 0, "BRAVO", "", W::kPatientCodes},
    {0x74, "Patient Codes", true, false, 'N', 0, 0, "BR", "", W::kPatientCodes},
    {0x75, "Patient Codes", true, false, 'N', 0, 0, "BR", "", W::kPatientCodes},
    {0x76, "Patient Codes", true, false, 'T', tbl::kPatcode, 0, "", "R", W::kPatientCodes},
    {0x77, "Patients", true, false, 'T', tbl::kPatient, 0, "", "R", W::kPatientInfo},
    {0x78, "Patients", true, false, 'T', tbl::kPatient, 0, "", "R", W::kPatientInfo},
    {0x80, "Patients", true, false, 'T', tbl::kPatient, 0, "", "R", W::kPatientInfo},
    {0x81, "Patients", true, false, 'T', tbl::kPatient, 0, "", "R", W::kPatientInfo},
    {0x82, "Patients", true, false, 'T', tbl::kPatient, 0, "", "R", W::kPatientInfo},
    {0x83, "Patients", true, false, 'T', tbl::kPatient, 0, "", "R", W::kPatientInfo},
    {0x84, "Patient Claims", false, false, 'T', tbl::kClaim, 0, "", "R", W::kNone},
    {0x85, "Fee Codes", true, false, 'T', tbl::kFeecode, 0, "", "R", W::kFeeCodes},
    {0x86, "Billing Doctors", false, false, 'T', tbl::kDoctor, 0, "", "RR", W::kNone},
    {0x87, "Diagnostic Codes", true, false, 'T', tbl::kDiagcode, 0, "", "R", W::kDiagCodes},
    {0x88, "", false, false, '-', 0, 0, "BR", "", W::kNone},
};

std::string text(const Record& r, int field) { return const_cast<Record&>(r).getString(field).pText(); }

bool movesTheForm(int code) {
  const LookUpCode* entry = findLookUpCode(code);
  switch (entry ? entry->writeBack : WriteBack::kNone) {
    case WriteBack::kGeneric:
    case WriteBack::kGenericReload:
    case WriteBack::kInsurerGeneric:
    case WriteBack::kDoctorName:
    case WriteBack::kBillingDoctor:
      return true;
    default:
      return false;
  }
}

// The list a refusal's box was shown over, and what was seen of it once
// the box had been answered.
struct Refusal {
  HWND list = nullptr;
  std::vector<std::string> boxes;
  bool openAfter = false;
};
Refusal refusal;

// Runs when the queue is idle again after the box: notes whether the list
// is still open and cancels it.
void CALLBACK lookAndCancel(HWND window, UINT, UINT_PTR id, DWORD) {
  KillTimer(window, id);
  const bool exists = IsWindow(refusal.list) != 0;
  refusal.openAfter = exists && *Qel::pWinModal() && (*Qel::pWinModal())->hWnd == refusal.list;
  if (exists) PostMessageA(refusal.list, WM_COMMAND, MAKEWPARAM(LookUp::kCommandCancel, 0), 0);
}

class DispatchTable : public ::testing::Test {
 protected:
  void SetUp() override {
    rows = addLookUpRows(d);
    Record blank;
    doc = d.open<ProbeDocument>(blank);
  }

  // One lookup of the code with "BR" in the field: the BRAVO row is
  // clicked first when pick says so, then the button's command.
  ListSeen look(const Expect& e, int command) {
    doc->told.clear();
    host.opened.clear();
    doc->setCode(e.code);
    doc->probe()->setWindowText("BR");
    d.focus(doc, ProbeDocument::kProbeField);
    ListSeen seen;
    // The generic write-back on the form's own table asks, after the list,
    // whether to save the changed record: No.
    const bool refused = (e.pick == 'N' || e.pick == 'W') && command == LookUp::kCommandOk;
    const bool asks =
        !refused && command != LookUp::kCommandCancel && command != LookUp::kCommandAdd && movesTheForm(e.code);
    if (e.pick == '-') {
      runLookUp(host);
      return seen;
    }
    runWithList(
        d, seen,
        [this, &e, command](LookUp* l) {
          if (e.pick == 'C') clickRow(l, 1);
          if (auto* picker = dynamic_cast<AvailableTimesDialog*>(l); picker && e.pick == 'W') {
            while (picker->isBuilding()) Qel::idle();
          }
          if (e.pick == 'N' && command == LookUp::kCommandOk) answerRefusal(l);
          post(l, command);
          // The picker refuses OK with no time offered by a beep alone and
          // stays open until it is cancelled.
          if (e.pick == 'W' && command == LookUp::kCommandOk) post(l, LookUp::kCommandCancel);
        },
        [this, asks] {
          if (asks) d.answer(Message::kAnswerNo);
          runLookUp(host);
        });
    return seen;
  }

  // The box OK is refused with: its title noted, its OK pressed, and the
  // list looked at and cancelled afterwards.
  void answerRefusal(LookUp* list) {
    refusal = Refusal{list->hWnd};
    d.gui().answerModal([](Window* box) {
      refusal.boxes.push_back(box->getWindowText().pText());
      PostMessageA(box->hWnd, WM_COMMAND, MAKEWPARAM(Message::kCommandOk, 0), 0);
      SetTimer(refusal.list, 1, 10, lookAndCancel);
    });
  }

  DocumentHarness d;
  RecordingHost host{d};
  LookUpRows rows;
  ProbeDocument* doc = nullptr;
};

}  // namespace

TEST_F(DispatchTable, EveryCodeHasAnExpectation) {
  int count = 0;
  const LookUpCode* codes = lookUpCodes(count);
  ASSERT_EQ(count, static_cast<int>(std::size(kExpect)));
  for (int i = 0; i < count; ++i) EXPECT_EQ(codes[i].code, kExpect[i].code);
}

// OK on the row the typed text found (or the row clicked): the list each
// code builds and what its write-back does.
TEST_F(DispatchTable, OkWritesBackTheChosenRow) {
  for (const Expect& e : kExpect) {
    SCOPED_TRACE("code " + std::to_string(e.code));
    const int elsewhere = host.calendars + host.notImplementeds;
    ListSeen seen = look(e, LookUp::kCommandOk);
    EXPECT_EQ(DocumentHarness::text(doc, ProbeDocument::kProbeField), e.typedAfter);
    if (e.pick == '-') {
      EXPECT_FALSE(seen.shown);
      EXPECT_EQ(host.calendars + host.notImplementeds - elsewhere, 1);
      continue;
    }
    ASSERT_TRUE(seen.shown);
    if (e.pick == 'N') {
      EXPECT_EQ(refusal.boxes, std::vector<std::string>{"No Selection"});
      EXPECT_TRUE(refusal.openAfter) << "the list stays open after the box";
    }
    EXPECT_EQ(seen.title, std::string("Lookup: ") + e.title);
    EXPECT_EQ(seen.hasAdd, e.add);
    EXPECT_EQ(seen.hasView, e.view);
    const std::string told = e.told;
    ASSERT_EQ(doc->told.size(), told.size());
    for (std::size_t i = 0; i < told.size(); ++i) {
      EXPECT_EQ(doc->told[i].code, static_cast<long>(static_cast<unsigned long>(e.code) << 24));
      if (told[i] == 'E') {
        EXPECT_TRUE(doc->told[i].row.isBlank()) << "told " << i;
        continue;
      }
      const std::string want = e.table ? rows.byTable[e.table].second : "";
      EXPECT_EQ(text(doc->told[i].row, e.keyField), want) << "told " << i;
    }
  }
  EXPECT_EQ(host.passwordsAsked, std::vector<std::string>{rows.doctorB});
  EXPECT_EQ(d.answersLeft(), 0);
}

// Cancel writes nothing; Add opens the code's window (a new default
// belongs to the list's location), and nothing for a list whose Add has no
// window; View opens the super code on the row.
TEST_F(DispatchTable, CancelAddAndViewFollowTheCode) {
  for (const Expect& e : kExpect) {
    if (e.pick == '-') continue;
    SCOPED_TRACE("code " + std::to_string(e.code));
    look(e, LookUp::kCommandCancel);
    EXPECT_EQ(DocumentHarness::text(doc, ProbeDocument::kProbeField), "BR");
    EXPECT_TRUE(doc->told.empty());
    EXPECT_TRUE(host.opened.empty());

    look(e, LookUp::kCommandAdd);
    EXPECT_TRUE(doc->told.empty());
    if (!e.add || e.addWindow == W::kNone) {
      EXPECT_TRUE(host.opened.empty());
    } else {
      ASSERT_EQ(host.opened.size(), 1u);
      EXPECT_EQ(host.opened[0].first, e.addWindow);
      const std::string location = e.addWindow == W::kDefaults ? "11" : "";
      EXPECT_EQ(text(host.opened[0].second, 1), location);
    }
    if (!e.view) continue;
    look(e, LookUp::kCommandClear);
    EXPECT_TRUE(doc->told.empty());
    if (e.code == 0x53) {
      ASSERT_EQ(host.opened.size(), 1u);
      EXPECT_EQ(host.opened[0].first, W::kSuperCodes);
      EXPECT_EQ(text(host.opened[0].second, 0), rows.byTable[tbl::kSupercod].second);
    } else {
      EXPECT_TRUE(host.opened.empty());
    }
  }
  EXPECT_EQ(d.answersLeft(), 0);
}

// Clear answers OK with a blank row: the text write-backs empty the field,
// the generic one shows the form's blank record, and the document is told
// as on OK, with the blank row.
TEST_F(DispatchTable, ClearWritesBackABlankRow) {
  struct Case {
    int code;
    const char* typedAfter;
    int told;
  };
  const Case cases[] = {{0x08, "BR", 0}, {0x14, "", 0}, {0x57, "", 1}, {0x67, "", 1}, {0x43, "BR", 1},
                        {0x85, "", 1},   {0x41, "BR", 1}, {0x12, "", 2}, {0x86, "", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE("code " + std::to_string(c.code));
    const Expect* e = nullptr;
    for (const Expect& x : kExpect) {
      if (x.code == c.code) e = &x;
    }
    ASSERT_NE(e, nullptr);
    look(*e, LookUp::kCommandClear);
    EXPECT_EQ(DocumentHarness::text(doc, ProbeDocument::kProbeField), c.typedAfter);
    ASSERT_EQ(static_cast<int>(doc->told.size()), c.told);
    for (auto& t : doc->told) {
      for (int f : {0, 1, 2, 3}) EXPECT_EQ(text(t.row, f), "") << "field " << f;
    }
  }
  EXPECT_EQ(d.answersLeft(), 0);
}

// A field without a pick list, or with a code the table does not have,
// beeps once and changes nothing; F9 in the tool bar's doctor boxes logs a
// doctor on instead.
TEST_F(DispatchTable, NoCodeBeepsAndTheDoctorBoxesLogOn) {
  for (int code : {0x00, 0x09, 0x99}) {
    SCOPED_TRACE("code " + std::to_string(code));
    const int beeps = host.beeps;
    doc->setCode(code);
    doc->probe()->setWindowText("BR");
    d.focus(doc, ProbeDocument::kProbeField);
    runLookUp(host);
    EXPECT_EQ(host.beeps - beeps, 1);
    EXPECT_EQ(DocumentHarness::text(doc, ProbeDocument::kProbeField), "BR");
    EXPECT_TRUE(doc->told.empty());
  }
  doc->setCode(0x85);
  host.doctorBox = doc->probe();
  d.focus(doc, ProbeDocument::kProbeField);
  runLookUp(host);
  EXPECT_EQ(host.logOns, 1);
  EXPECT_TRUE(doc->told.empty());
  EXPECT_EQ(d.answersLeft(), 0);
}

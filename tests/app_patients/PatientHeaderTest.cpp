/*
 * Checks what patient-bound documents share in their header, and the notes and next of kin of the
 * patient information document. A small document class with the short header shows that fields
 * without a visible place still survive a save. The tests store rows first, open a document by the
 * patient key in field 0 of a record, and then read its controls or the row. Notes carry a mark,
 * indicia, that is 1 only for text of their own and 0 for the default text.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/patients/PatientDoc.h"
#include "app/patients/PatientInfoDoc.h"
#include "app/patients/PatientTexts.h"
#include "framework/data/Link.h"
#include "framework/ui/Note.h"
#include "framework/ui/NotePad.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace pcol = col::patient;

// A patient-bound document with the short header (no third line) and the
// patient's table first, as the insurer and preventive-care documents are.
class ShortHeaderDoc : public PatientDoc {
 public:
  explicit ShortHeaderDoc(Record& initial)
      : PatientDoc(Rect(0, 0, 420, 200), texts::kPatientInfoTitle, -1, 0, initial, 0) {
    // Has to run in this constructor's body: while the PatientDoc constructor runs, virtual calls
    // cannot yet reach the overrides below.
    initDocument(1);
    openProvinceView();
  }
  int isA(ClassType t) override { return t == 4343 ? 1 : 0; }
  // Links and fields are both built for the short header, to match the missing third line; the
  // chart edit is then still made, but out of sight.
  void makeFields(Array& fields) override { makePatientHeaderFields(fields, 1, 0); }
  void makeLinks(List& links) override { makePatientHeaderLinks(links, 0, 1); }
  void tableList(List& tables) override { tables.insert(new String(tablePath(tbl::kPatient))); }
  void indexNumber(int& index) override { index = tag::patient::kName; }
};

TEST(PatientHeader, ShortHeaderStillKeepsTheChartNumber) {
  DocumentHarness d;
  // Province XX needs no health number, so this row is complete and can be saved without one.
  const std::string key = d.addRow(tbl::kPatient, {{pcol::kSurname, "SHORT"},
                                                   {pcol::kFirstname, "HEADER"},
                                                   {pcol::kBirthdate, "19900101"},
                                                   {pcol::kHcprov, "XX"},
                                                   {pcol::kSex, "F"},
                                                   {pcol::kChartno, "S77"}});
  Record initial;
  initial.setString(String(key.c_str()), 0);
  auto* doc = d.open<ShortHeaderDoc>(initial);
  ASSERT_NE(doc->chartControl, nullptr);
  EXPECT_FALSE(doc->extendedHeader);
  EXPECT_EQ(doc->chartControl->getWindowText(), "S77") << "the out-of-sight chart edit holds the number";
  // Any change will do: the save writes the whole row, and a chart number without a control behind
  // it would be lost here.
  d.setText(doc, patientheader::kFirstName, "CHANGED");
  d.press(doc, Dialog::kSave);
  Record row = d.rows(tbl::kPatient)[0];
  EXPECT_EQ(DocumentHarness::str(row, pcol::kChartno), "S77") << "a save keeps it";
  EXPECT_EQ(DocumentHarness::str(row, pcol::kFirstname), "CHANGED");

  Event asked;
  doc->refreshButtons(asked);
  EXPECT_EQ(asked.handled, 0) << "no C.P.P. check box: the C.P.P. caption is off";
  // The same node serves both lookups. It must still be blank after the first, or the key found
  // after the second would prove nothing.
  Record node;
  doc->lookUpNode(0x18000000L, node);
  EXPECT_TRUE(node.isBlank()) << "other lookups get no node";
  doc->lookUpNode(0x20000000L, node);
  EXPECT_EQ(DocumentHarness::str(node, 0), key) << "the patient key for the encounter list";
}

TEST(PatientHeader, NextOfKinButtonFollowsTheKinAndOpensTheKinsRecord) {
  DocumentHarness d;
  // The kin is added first, because its key goes into the child's row.
  const std::string kin = d.addRow(tbl::kPatient, {{pcol::kSurname, "ELDER"}, {pcol::kFirstname, "KIN"}});
  const std::string lone = d.addRow(tbl::kPatient, {{pcol::kSurname, "ALONE"}, {pcol::kFirstname, "PAT"}});
  const std::string child =
      d.addRow(tbl::kPatient, {{pcol::kSurname, "YOUNGER"}, {pcol::kFirstname, "PAT"}, {pcol::kKinkey, kin}});
  Record initial;
  initial.setString(String(lone.c_str()), 0);
  auto* doc = d.open<PatientInfoDoc>(1, -1, initial, 0);
  EXPECT_FALSE(doc->kinButton->isWindowEnabled()) << "no next of kin";
  Record withKin;
  withKin.setString(String(child.c_str()), 0);
  doc->gotoRecord(withKin);
  // Lets the messages raised by the move run before the linked kin fields and the button are read.
  d.gui().pumpPending();
  EXPECT_EQ(DocumentHarness::text(doc, PatientInfoDoc::kKinSurname), "ELDER");
  EXPECT_TRUE(doc->kinButton->isWindowEnabled());
  // The same document moves on to the kin's own record; no second one is opened for it.
  d.click(doc->kinButton);
  EXPECT_EQ(DocumentHarness::text(doc, patientheader::kSurname), "ELDER");
}

TEST(PatientHeader, NoteMarksShowWhichNotesHoldText) {
  DocumentHarness d;
  // This location holds the default text of the first note, which the form shows because the
  // patient's own note is empty.
  d.addRow(tbl::kDefault, {{col::defaults::kLocation, "9900000000"},
                           {col::defaults::kDesc, "DEFAULT"},
                           {col::defaults::kText, "Allergies:"}});
  const std::string key = d.addRow(tbl::kPatient, {{pcol::kSurname, "NOTED"},
                                                   {pcol::kFirstname, "PAT"},
                                                   {pcol::kNote2, "Moved to Perth"},
                                                   {pcol::kHistory, "03/01/24 claim"}});
  Record initial;
  initial.setString(String(key.c_str()), 0);
  auto* doc = d.open<PatientInfoDoc>(1, -1, initial, 0);
  EXPECT_EQ(doc->note1Radio->indicia, 0) << "Note1 holds only its default";
  EXPECT_EQ(doc->note2Radio->indicia, 1);
  EXPECT_EQ(doc->historyRadio->indicia, 1);
  doc->note1->setWindowText("Allergies: penicillin");
  Record shown = doc->getRecord();
  // The text was set from code, so the marks are worked out again by a direct call. "Allergies:
  // penicillin" is more than the default "Allergies:", so the mark goes on.
  doc->markNotes(1, shown);
  EXPECT_EQ(doc->note1Radio->indicia, 1);
}

TEST(PatientHeader, ZoomEditsTheNoteOnShowButNotTheHistory) {
  DocumentHarness d;
  const std::string key = d.addRow(tbl::kPatient, {{pcol::kSurname, "ZOOMED"},
                                                   {pcol::kFirstname, "PAT"},
                                                   {pcol::kHistory, "03/01/24 claim"}});
  Record initial;
  initial.setString(String(key.c_str()), 0);
  auto* doc = d.open<PatientInfoDoc>(1, -1, initial, 0);
  std::string shownInPad;
  auto zoomTyping = [&](const char* text) {
    // Registered before the click, because the pad is modal and the click returns only after it
    // has closed. The text is captured by value and what the pad showed goes out by reference.
    d.gui().answerModal([&shownInPad, text](Window* w) {
      auto* pad = static_cast<NotePad*>(w);
      shownInPad = pad->pWinNote->getWindowText().pText();
      pad->pWinNote->setWindowText(text);
      // Escape in the pad's note stores the text and closes the pad.
      pad->pWinNote->setFocus();
      kvo::test::GuiHarness::key(pad->pWinNote->hWnd, VK_ESCAPE);
    });
    d.click(doc->zoomButton);
    // Zero shows that the pad really opened; without it, an unchanged history below could also
    // mean that nothing happened.
    EXPECT_EQ(d.gui().modalAnswersLeft(), 0);
  };
  zoomTyping("Allergies: penicillin");
  EXPECT_EQ(doc->note1->getWindowText(), "Allergies: penicillin");
  EXPECT_EQ(doc->note1Radio->indicia, 1);

  d.click(doc->historyRadio);
  zoomTyping("rewritten");
  // The pad did open on the history, so the unchanged text is due to the refusal to store, not to
  // a wrong note on show.
  EXPECT_EQ(shownInPad, "03/01/24 claim");
  EXPECT_EQ(doc->history->getWindowText(), "03/01/24 claim") << "the history is read-only";
}

}  // namespace

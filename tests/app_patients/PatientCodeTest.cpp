/*
 * Works the patient code window through its buttons and checks the code table after each step. A
 * code has a kind, chosen by radio button, and a text; the table is read and browsed by kind first
 * and code second. The kind last chosen lives in the global Qel::patCodeChecked, so it outlasts
 * the window and presets the next new code. That is why the fixture resets it, and why a preset
 * kind alone must not count as a change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/patients/PatientCodeWindow.h"
#include "framework/core/Iter.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace pc = col::patcode;

class PatientCodeTest : public ::testing::Test {
 protected:
  // The choice would otherwise carry over from whichever test ran before, and a window would open
  // on that kind.
  PatientCodeTest() { Qel::patCodeChecked = 0; }

  PatientCodeWindow* openWindow() {
    Record blank;
    return d.open<PatientCodeWindow>(blank, 0);
  }
  // The radio button of a kind.
  static Window* radio(PatientCodeWindow* w, int kind) {
    // Takes the group's children in their order and returns the one at position kind, counted from
    // 0. With fewer children it returns null.
    IterList iter;
    iter.pContainer = &w->kindGroup->childList();
    iter.init(1);
    int i = 0;
    while (auto* child = static_cast<Window*>(iter.getpObjectPostIterate(1))) {
      if (i++ == kind) return child;
    }
    return nullptr;
  }
  static int shownKind(PatientCodeWindow* w) { return w->kindGroup->getCheckAt(); }
  // The stored codes in the window's order (kind, then code) as "kind:code".
  std::vector<std::string> stored() {
    std::vector<std::string> out;
    // Reading through the kind-and-code index makes the order predictable: ASTH comes before DIAB
    // within kind 1 although it was added later.
    for (Record& r : d.rows(tbl::kPatcode, tag::patcode::kKindcode)) {
      out.push_back(std::to_string(r.getLong(pc::kKind)) + ":" + DocumentHarness::str(r, pc::kCode));
    }
    return out;
  }

  DocumentHarness d;
};

TEST_F(PatientCodeTest, AddsCodesOfTheChosenKindAndStampsThem) {
  PatientCodeWindow* w = openWindow();
  ASSERT_TRUE(w->kindGroup);
  EXPECT_EQ(shownKind(w), 0);
  d.click(radio(w, 1));
  // The global follows the click at once, before anything is saved.
  EXPECT_EQ(Qel::patCodeChecked, 1);
  d.typeKeys(w, pc::kCode, "diab");
  EXPECT_EQ(DocumentHarness::text(w, pc::kCode), "diab") << "typed key by key";
  d.setText(w, pc::kCode, "DIAB");
  d.press(w, Dialog::kSave);
  ASSERT_EQ(stored(), std::vector<std::string>{"1:DIAB"});
  Record row = d.rows(tbl::kPatcode)[0];
  // The stamps come from the harness's clock, which stands at 15 March 2024, 9:00; the time is
  // stored in seconds since midnight, 9 * 3600 = 32400.
  EXPECT_EQ(row.getLong(pc::kEditdate), DocumentHarness::day(2024, 3, 15));
  EXPECT_EQ(row.getLong(pc::kEdittime), 9 * 3600);

  d.press(w, Dialog::kAdd);
  EXPECT_TRUE(d.isOpen(w));
  EXPECT_EQ(DocumentHarness::text(w, pc::kCode), "");
  EXPECT_EQ(shownKind(w), 1) << "a new code starts with the kind last chosen";
  d.setText(w, pc::kCode, "ASTH");
  d.press(w, Dialog::kSave);
  EXPECT_EQ(stored(), (std::vector<std::string>{"1:ASTH", "1:DIAB"}));
  EXPECT_TRUE(d.boxes.empty());
}

TEST_F(PatientCodeTest, ChangesACodeAndItsKind) {
  d.addRow(tbl::kPatcode, {{pc::kKind, "0"}, {pc::kCode, "SMOKER"}});
  d.addRow(tbl::kPatcode, {{pc::kKind, "2"}, {pc::kCode, "VIP"}});
  PatientCodeWindow* w = openWindow();
  // The first code in index order is SMOKER, as kind 0 comes before kind 2.
  d.press(w, Dialog::kFirst);
  EXPECT_EQ(DocumentHarness::text(w, pc::kCode), "SMOKER");
  // Both parts of the index key change in one save, so the row has to be replaced under its new
  // key; the count of 2 below shows no second row was added.
  d.setText(w, pc::kCode, "NONSMOKER");
  d.click(radio(w, 1));
  d.press(w, Dialog::kSave);
  EXPECT_EQ(stored(), (std::vector<std::string>{"1:NONSMOKER", "2:VIP"}));
  EXPECT_EQ(d.rows(tbl::kPatcode).size(), 2u) << "the change rewrote the row";
}

TEST_F(PatientCodeTest, BrowsesKindByKind) {
  // Added in the reverse of index order, so the browse cannot pass by following the order of
  // entry.
  d.addRow(tbl::kPatcode, {{pc::kKind, "2"}, {pc::kCode, "C"}});
  d.addRow(tbl::kPatcode, {{pc::kKind, "0"}, {pc::kCode, "B"}});
  d.addRow(tbl::kPatcode, {{pc::kKind, "0"}, {pc::kCode, "A"}});
  PatientCodeWindow* w = openWindow();
  std::vector<std::string> seen;
  d.press(w, Dialog::kFirst);
  seen.push_back(DocumentHarness::text(w, pc::kCode) + std::to_string(shownKind(w)));
  for (int i = 0; i < 2; ++i) {
    d.press(w, Dialog::kNext);
    seen.push_back(DocumentHarness::text(w, pc::kCode) + std::to_string(shownKind(w)));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"A0", "B0", "C2"}));
  d.press(w, Dialog::kPrior);
  EXPECT_EQ(DocumentHarness::text(w, pc::kCode), "B");
  d.press(w, Dialog::kLast);
  EXPECT_EQ(DocumentHarness::text(w, pc::kCode), "C");
}

TEST_F(PatientCodeTest, DeletesTheShownCodeAfterTheQuestion) {
  d.addRow(tbl::kPatcode, {{pc::kKind, "0"}, {pc::kCode, "KEEP"}});
  d.addRow(tbl::kPatcode, {{pc::kKind, "1"}, {pc::kCode, "GONE"}});
  PatientCodeWindow* w = openWindow();
  // Last reaches GONE, since kind 1 sorts after kind 0.
  d.press(w, Dialog::kLast);
  ASSERT_EQ(DocumentHarness::text(w, pc::kCode), "GONE");
  d.answer(Message::kAnswerOk);
  d.press(w, Dialog::kDelete);
  EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Delete Record"});
  EXPECT_FALSE(d.isOpen(w));
  EXPECT_EQ(stored(), std::vector<std::string>{"0:KEEP"});
}

TEST_F(PatientCodeTest, BlankNewCodeWithThePresetKindIsNotAChange) {
  Qel::patCodeChecked = 2;
  PatientCodeWindow* w = openWindow();
  EXPECT_EQ(shownKind(w), 2);
  // 1 means the form equals its record. The preset kind 2 is not in the blank record, so it has to
  // be left out of the comparison.
  EXPECT_EQ(w->pDialog()->doCompareRecord(), 1);
  d.press(w, Dialog::kCancel);
  EXPECT_FALSE(d.isOpen(w)) << "closes without asking to save";
  EXPECT_TRUE(d.boxes.empty());
  EXPECT_TRUE(stored().empty());
}

TEST_F(PatientCodeTest, EmptyCodeGivesTheRequiredFieldQuestion) {
  const struct {
    int answer;
    bool staysInForm;
  } cases[] = {{Message::kAnswerRetry, true}, {Message::kAnswerCancel, false}};
  for (const auto& c : cases) {
    // The click in the previous round set the global to 2, so it is reset for the same start.
    Qel::patCodeChecked = 0;
    PatientCodeWindow* w = openWindow();
    d.click(radio(w, 2));
    d.boxes.clear();
    d.answer(c.answer);
    d.press(w, Dialog::kOk);
    EXPECT_EQ(d.boxTitles(), std::vector<std::string>{"Required field not entered"});
    EXPECT_EQ(d.isOpen(w), c.staysInForm) << "answer " << c.answer;
    EXPECT_TRUE(stored().empty()) << "nothing is written";
    // Retry leaves the window open with a changed kind; it is closed here with No to saving, so
    // the next round starts with no old window.
    if (d.isOpen(w)) {
      d.answer(Message::kAnswerNo);
      d.press(w, Dialog::kCancel);
    }
  }
}

TEST_F(PatientCodeTest, KindChoiceOutlivesTheWindow) {
  PatientCodeWindow* first = openWindow();
  d.click(radio(first, 2));
  // The chosen kind differs from the preset one, so No is ready for the save question; the choice
  // is kept even though no code is stored.
  d.answer(Message::kAnswerNo);
  d.press(first, Dialog::kCancel);
  ASSERT_FALSE(d.isOpen(first));
  PatientCodeWindow* second = openWindow();
  EXPECT_EQ(shownKind(second), 2);
}

TEST_F(PatientCodeTest, AddWithAnUnsavedCodeSavesItFirst) {
  PatientCodeWindow* w = openWindow();
  d.setText(w, pc::kCode, "FIRST");
  // Add saves the entered code without asking, then clears the form for the next one.
  d.press(w, Dialog::kAdd);
  EXPECT_EQ(stored(), std::vector<std::string>{"0:FIRST"});
  EXPECT_EQ(DocumentHarness::text(w, pc::kCode), "");
  EXPECT_TRUE(d.boxes.empty());
}

}  // namespace

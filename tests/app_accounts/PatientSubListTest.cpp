/*
 * Checks that a list built on PatientSubList shows the rows of the patient on display and changes
 * them with the patient. A small subclass supplies the table, the index, one column and the links,
 * and the test steps from one patient to the next and then to a blank record, reading the
 * references out of the grid each time.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/patients/PatientSubList.h"
#include "framework/core/CallBack.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// The smallest patient list: the statement items of the patient shown,
// keyed by the patient as every such list is.
class ItemsOfPatient : public PatientSubList {
 public:
  ItemsOfPatient(Record& initial, int hidden) : PatientSubList(395, 0, initial, hidden, Rect(0, 0, 420, 343)) {
    // This is called from the subclass's own constructor because virtual calls made now reach the
    // overrides below; during the base constructor they would not.
    initDocument(1);
    openProvinceView();
  }
  void gridTableList(List& tables) override { tables.insert(new String(tablePath(tbl::kPayxclai))); }
  void gridIndexNumber(int& index) override { index = tag::payxclai::kPatkey; }
  void makeGridFields(Array& columns) override {
    CallBack none;
    Attr column(nullptr, Rect(0, 0, 80, 19), String("Ref"));
    columns.insert(new Field(column, none, Field::kindTextAlt, 2, ClassType(0), 2));
  }
  void makeGridLinks(List& links) override {
    links.insert(new Link(0, Link::linkCharacter, col::payxclai::kStmtkey, 0, 0));
    links.insert(new Link(1, 0x10000008, col::payxclai::kPatkey, 0, 0));
    // This link brings the reference into field 2 of a grid record, where shown() reads it.
    links.insert(new Link(2, Link::linkCharacter, col::payxclai::kRefno, 0, 0));
  }
};

std::vector<std::string> shown(DocumentHarness& d, ItemsOfPatient* w) {
  // Pending messages are handled first, so the grid has caught up with the last change of patient
  // before it is read.
  d.gui().pumpPending();
  auto* grid = static_cast<Table*>(w->gridTable);
  std::vector<std::string> refs;
  for (int row = 0; row < grid->rows; ++row) {
    Record& rec = grid->recordAt(row);
    // The grid can have more lines than there are records, so the first blank one ends the list.
    if (rec.isBlank()) break;
    refs.push_back(DocumentHarness::str(rec, 2));
  }
  return refs;
}

TEST(PatientSubList, TheGridFollowsThePatientShown) {
  DocumentHarness d;
  const std::string ann = d.addRow(tbl::kPatient, {{col::patient::kSurname, "BROWN"}, {col::patient::kFirstname, "ANN"}});
  const std::string ben = d.addRow(tbl::kPatient, {{col::patient::kSurname, "CARTER"}, {col::patient::kFirstname, "BEN"}});
  d.addRow(tbl::kPayxclai, {{col::payxclai::kPatkey, ann}, {col::payxclai::kRefno, "A1"}});
  d.addRow(tbl::kPayxclai, {{col::payxclai::kPatkey, ben}, {col::payxclai::kRefno, "B1"}});
  // With two rows for BEN against one for ANN, the test sees the number of lines change as well as
  // their content.
  d.addRow(tbl::kPayxclai, {{col::payxclai::kPatkey, ben}, {col::payxclai::kRefno, "B2"}});
  Record initial;
  initial.setString(String(ann.c_str()), 0);
  auto* w = d.open<ItemsOfPatient>(initial, 0);
  EXPECT_EQ(shown(d, w), (std::vector<std::string>{"A1"}));
  d.press(w, Dialog::kNext);
  EXPECT_EQ(shown(d, w), (std::vector<std::string>{"B1", "B2"})) << "the next patient in name order";
  Record blank;
  // The blank record replaces BEN while his two rows are on display, so a grid that failed to
  // follow would still show B1 and B2.
  w->pDialog()->setRecord(blank, 1, 1, 0, 0);
  ASSERT_TRUE(w->getRecord().isBlank());
  EXPECT_TRUE(shown(d, w).empty()) << "a new patient has no rows";
}

}  // namespace

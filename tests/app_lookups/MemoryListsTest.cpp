/*
 * Checks the pick lists of doctors and of a patient's insurers, whose rows are computed in memory.
 * Each test writes table rows through the document harness, lets a builder fill a PickList from
 * them, and reads the result from the list's view, from the record chosen without a list, or from
 * the grid in the list's window. The table rows have to be there before the builder runs. Cells
 * are read by the list's own field numbers, not by the table's columns.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/reference/PickListBuilders.h"
#include "framework/ui/LookUp.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/app_lookups/LookUpFixture.h"

using namespace kvo::test;

namespace {

// The rows of an in-memory list: the given field of each, in order.
std::vector<std::string> listed(Vue& rows, int field) {
  std::vector<std::string> out;
  // goOffSet takes the step by reference and leaves in it how far it moved, so 0 after asking for
  // one row means there was no next row and the walk ends.
  for (Record r = rows.goBeg(); !r.isBlank();) {
    out.emplace_back(r.getString(field).pText());
    int one = 1;
    r = rows.goOffSet(r, one, 0);
    if (one == 0) break;
  }
  return out;
}

class MemoryLists : public ::testing::Test {
 protected:
  // Returns the row's key. SUN and BLU are added with an empty key, so the returned string is what
  // the credit rows and the expectations name them by.
  std::string insurer(const std::string& key, const std::string& code, const std::string& name) {
    return d.addRow(tbl::kInsuranc, {{col::insuranc::kKey, key}, {col::insuranc::kCode, code},
                                     {col::insuranc::kName, name}});
  }
  // Insurers fill the columns by position: {sun, "", blue} puts blue in kInsurer3 and an empty
  // value in kInsurer2. There are four columns, so a longer vector would index past the array.
  void credit(const std::string& patient, const std::string& wcb, const std::vector<std::string>& insurers) {
    const int columns[] = {col::credit::kInsurer1, col::credit::kInsurer2, col::credit::kInsurer3,
                           col::credit::kInsurer4};
    std::vector<std::pair<int, std::string>> values{{col::credit::kPatkey, patient}, {col::credit::kWcbno, wcb}};
    for (std::size_t i = 0; i < insurers.size(); ++i) values.emplace_back(columns[i], insurers[i]);
    d.addRow(tbl::kCredit, values);
  }

  // Has to stay above host, which is bound to it: members are built in this order and destroyed in
  // reverse.
  DocumentHarness d;
  RecordingHost host{d};
};

}  // namespace

// One row per provider number, the first in surname order; doctors without
// a provider number before the first one are left out.
TEST_F(MemoryLists, DoctorNamesListEachProviderOnce) {
  d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "AARON"}, {col::doctor::kProvider, ""}});
  const std::string baker = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "BAKER"}, {col::doctor::kProvider, "111"}});
  d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "BAKER2"}, {col::doctor::kProvider, "111"}});
  d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "CHAN"}, {col::doctor::kProvider, "222"},
                          {col::doctor::kAlias, "CH"}});
  PickList list;
  ASSERT_EQ(makeDoctorNameLookUp(host, list), 1);
  EXPECT_EQ(listed(list.view, 4), (std::vector<std::string>{"BAKER", "CHAN"}));
  // Field 3 carries the key of the DOCTOR row, which shows that the entry for 111 is BAKER's row
  // and not BAKER2's.
  EXPECT_EQ(listed(list.view, 3)[0], baker);
  EXPECT_EQ(listed(list.view, 6)[1], "CH");
  EXPECT_EQ(listed(list.view, 7), (std::vector<std::string>{"111", "222"}));
}

// Which insurers a patient's CREDIT row offers, and when one is taken
// without a list.
TEST_F(MemoryLists, PatientInsurersListOrChooseTheOnlyOne) {
  const std::string wcb = insurer("1111111111", "WCB", "Workers");
  const std::string sun = insurer("", "SUN", "Sun Life");
  const std::string blue = insurer("", "BLU", "Blue Cross");
  struct Case {
    const char* name;
    std::string patient;
    int number;
    bool list;
    std::vector<std::string> codes;
    std::string chosen;
  };
  credit("P1", "", {sun});
  credit("P2", "W123", {sun, "", blue});
  credit("P3", "", {"9999999999", blue});
  // P2 offers WCB beside its two insurers because its credit row has a board number, and the codes
  // come sorted rather than in credit order. P3's first key matches no insurer, so BLU is left
  // alone and is taken without a list.
  const Case cases[] = {
      {"one insurer", "P1", 0, false, {"SUN"}, sun},
      {"two and the board", "P2", 0, true, {"BLU", "SUN", "WCB"}, ""},
      {"the document chooses", "P2", 1, false, {"BLU", "SUN", "WCB"}, sun},
      {"a key no insurer has", "P3", 0, false, {"BLU"}, blue},
      {"no CREDIT row", "P9", 0, false, {}, ""},
      {"no patient", "", 0, false, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PickList list;
    const int built = makePatientInsurerLookUp(host, String(c.patient.c_str()), c.number, list);
    EXPECT_EQ(built == 1, c.list);
    EXPECT_EQ(list.chooseWithoutList == 0, c.list);
    // Where no codes are expected the view is not walked; those cases check that nothing was
    // chosen.
    if (!c.codes.empty()) {
      EXPECT_EQ(listed(list.view, 3), c.codes);
    }
    EXPECT_EQ(std::string(list.chosen.getString(5).pText()), c.chosen);
    EXPECT_EQ(list.chosen.isBlank(), c.chosen.empty());
  }
}

namespace {

// The row the list's grid puts the typed text on.
std::string convergedOn(PickList& list, const char* typed, int field) {
  auto* window = static_cast<LookUp*>(list.pWindow());
  if (!window || !window->pTable) return "(no list)";
  auto* grid = static_cast<Table*>(window->pTable);
  String text(typed);
  // This moves the grid's current record, which the next line reads back.
  grid->setConvergeText(text);
  return grid->getRecord().getString(field).pText();
}

}  // namespace

// Typed text finds its row in the computed lists as in every other list.
TEST_F(MemoryLists, TypedTextFindsItsRowInTheComputedLists) {
  d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "BAKER"}, {col::doctor::kProvider, "111"}});
  d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "CHAN"}, {col::doctor::kProvider, "222"}});
  d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "DIAZ"}, {col::doctor::kProvider, "333"}});
  PickList doctors;
  ASSERT_EQ(makeDoctorNameLookUp(host, doctors), 1);
  // Case is ignored and a prefix is enough: "ch" passes BAKER and lands on CHAN.
  EXPECT_EQ(convergedOn(doctors, "ch", 4), "CHAN");
  EXPECT_EQ(convergedOn(doctors, "DIAZ", 4), "DIAZ");

  insurer("1111111111", "WCB", "Workers");
  const std::string sun = insurer("", "SUN", "Sun Life");
  const std::string blue = insurer("", "BLU", "Blue Cross");
  credit("P2", "W123", {sun, "", blue});
  PickList insurers;
  ASSERT_EQ(makePatientInsurerLookUp(host, String("P2"), 0, insurers), 1);
  EXPECT_EQ(convergedOn(insurers, "SU", 3), "SUN");
  EXPECT_EQ(convergedOn(insurers, "w", 3), "WCB");
}

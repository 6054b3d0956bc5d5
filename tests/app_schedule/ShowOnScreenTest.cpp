/*
 * Opens the schedule views on the demo practice, either to be looked at or to check the monthly
 * view's cells. In both cases the view opens without a doctor, receives one through acceptLookUp
 * as if picked from a list, and is ready once refreshPending turns false. Googletest skips the
 * tests with the DISABLED_ prefix unless it is told to run disabled tests.
 */
#include <gtest/gtest.h>

#include <vector>

#include "app/documents/CommandIds.h"
#include "app/documents/DocumentFind.h"
#include "app/schedule/MonthScheduleWindow.h"
#include "app/schedule/MultiDoctorScheduleWindow.h"
#include "app/schedule/WeekScheduleWindow.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using namespace kvo::test;
using kvo::test::GuiHarness;

namespace {

// The doctor pick list's row of the demo practice's first doctor.
Record firstDoctor(DocumentHarness& d) {
  std::vector<Record> doctors = d.rows(tbl::kDoctor);
  Record chosen;
  if (doctors.empty()) return chosen;
  // A look-up result has its own layout, with the doctor's fields at positions 3 to 7, so the
  // table's columns are copied over one by one.
  chosen.setString(doctors[0].getString(col::doctor::kKey), 3);
  chosen.setString(doctors[0].getString(col::doctor::kSurname), 4);
  chosen.setString(doctors[0].getString(col::doctor::kFirstname), 5);
  chosen.setString(doctors[0].getString(col::doctor::kAlias), 6);
  chosen.setString(doctors[0].getString(col::doctor::kProvider), 7);
  return chosen;
}

template <class View>
void show(const char* title) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture(title, 0, 0, 1000, 700);
  Record blank;
  auto* view = d.open<View>(blank, 0);
  Record chosen = firstDoctor(d);
  view->acceptLookUp(0x13000000L, chosen);
  // Messages must be pumped here, or the window would be kept on screen before its refresh is
  // over.
  d.gui().pumpUntil([view] { return !view->refreshPending(); });
  d.keepOnScreen();
}

TEST(ShowOnScreen, DISABLED_Week) { show<WeekScheduleWindow>("KVO weekly schedule"); }
TEST(ShowOnScreen, DISABLED_Month) { show<MonthScheduleWindow>("KVO monthly schedule"); }
TEST(ShowOnScreen, DISABLED_MultiDoctor) { show<MultiDoctorScheduleWindow>("KVO multi-doctor schedule"); }

}  // namespace

namespace {

TEST(InProgram, TheListsMenusScheduleCommandOpensTheMonthlyViewOnTheDemoPractice) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  GuiHarness::command(d.gui().applicWindow(), cmd::kListSchedule);
  // The command's pending messages are handled first, so that the view is open when the active
  // document is asked for.
  d.gui().pumpPending();
  auto* month = dynamic_cast<MonthScheduleWindow*>(activeDocument());
  ASSERT_NE(month, nullptr);
  Record chosen = firstDoctor(d);
  month->acceptLookUp(0x13000000L, chosen);
  ASSERT_TRUE(d.gui().pumpUntil([month] { return !month->refreshPending(); }));
  // The demo's first doctor is at a conference on the Wednesday of next week.
  ASSERT_EQ(month->cells.size(), 32u);
  EXPECT_EQ(month->cells[27].text, "Conference");
  EXPECT_GT(month->cells[15].count, 0);
}

}  // namespace

/*
 * Checks how the windows for schedule codes treat duplicates: reasons may repeat a code, groups
 * may not. Each test types into a window, presses its buttons and then counts the rows in the
 * table.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/schedule/ScheduleCodeWindows.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using namespace kvo::test;

namespace {

// A template so that both window classes can use it. It does not check that the save succeeded, so
// callers look at the table afterwards.
template <class Window>
void saveCode(DocumentHarness& d, Window* w, const char* code, const char* description) {
  d.setText(w, 1, code);
  d.setText(w, 2, description);
  d.press(w, Dialog::kSave);
}

}  // namespace

// Two reasons may share a code.
TEST(ScheduleCodeWindows, ReasonsMayShareACode) {
  DocumentHarness d;
  Record blank;
  auto* w = d.open<ReapptCodeWindow>(blank, 0);
  EXPECT_EQ(std::string(w->pDialog()->getWindowText().pText()).rfind("Schedule Re", 0), 0u);
  saveCode(d, w, "FU", "FOLLOW UP");
  // Add starts a new entry, so the second save makes a second row instead of changing the first.
  d.press(w, Dialog::kAdd);
  saveCode(d, w, "FU", "FOLLOW UP, LONG");
  EXPECT_EQ(d.rows(tbl::kReappt).size(), 2u);
}

// Two groups may not share a code, and a group saved in its window keeps
// the doctors the multi-doctor view gave it.
TEST(ScheduleCodeWindows, AGroupCodeIsUniqueAndItsDoctorsStay) {
  DocumentHarness d;
  // The row is written straight to the table with its doctors, and only the description is edited
  // in the window.
  const std::string key = d.addRow(tbl::kSchedgrp, {{col::schedgrp::kCode, "DEFAULT"},
                                                    {col::schedgrp::kDescriptio, "This is default group"},
                                                    {col::schedgrp::kDoctor1, "111111"},
                                                    {col::schedgrp::kDoctor2, "222222"}});
  Record shown;
  shown.setString(String(key.c_str()), 0);
  auto* w = d.open<ScheduleGroupWindow>(shown, 0);
  d.setText(w, 2, "MORNING TEAM");
  d.press(w, Dialog::kSave);
  std::vector<Record> groups = d.rows(tbl::kSchedgrp);
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(groups[0], col::schedgrp::kDescriptio), "MORNING TEAM");
  EXPECT_EQ(DocumentHarness::str(groups[0], col::schedgrp::kDoctor1), "111111");
  EXPECT_EQ(DocumentHarness::str(groups[0], col::schedgrp::kDoctor2), "222222");

  d.press(w, Dialog::kAdd);
  d.answer(Message::kAnswerOk);
  // The code is already taken, so the save must raise a message and leave one row.
  saveCode(d, w, "DEFAULT", "ANOTHER");
  EXPECT_EQ(d.rows(tbl::kSchedgrp).size(), 1u);
  EXPECT_FALSE(d.boxes.empty());
}

#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/Array.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"
#include "framework/ui/Field.h"
#include "framework/ui/Table.h"
#include "tests/harness/GuiHarness.h"

// The framework on the test harness with a data directory of its own in the
// system's temporary folder, holding the table PEOPLE: KEY (C 10), NAME
// (C 20), BORN (D); tag KEY on the key (index 0), tag NAME on the upper-cased
// name (index 1). Keys are "K0001" upwards, names run backwards ("N0050"
// for K0001 of 50), so the two orders differ.
class GridTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates PEOPLE with n rows.
  void createPeople(int n);
  // Appends one row to PEOPLE.
  void appendPerson(const char* key, const char* name);
  // A view of PEOPLE in key order: field 0 KEY, 1 NAME, 2 BORN.
  Vue peopleView();
  // A grid of the given height over the view, in the application window,
  // with the key and name columns.
  Table* makeGrid(Vue& view, int height, unsigned long style = Table::kFramed | Table::kTopTitles | Table::kWholeRow,
                  unsigned long keyFlags = 0, unsigned long nameFlags = 0);
  // A column of the grid.
  Field* makeColumn(const char* caption, unsigned long style, int field, int width, ClassType type = ClassType(0),
                    int index = 0);

  // Keys shown by the grid's rows ("" for a blank row).
  static std::vector<std::string> shown(Table* grid);
  // "K0001".."K9999".
  static std::string key(int n);
  // Keys n, n+1, ... for count rows, then blanks up to rows.
  static std::vector<std::string> keys(int from, int count, int rows);
  // Scroll-bar messages as the system sends them.
  static void scroll(Table* grid, int code, int thumb = 0);

  kvo::test::GuiHarness h;
  // Grids made by the test, closed before the data layer.
  std::vector<Table*> grids;
  std::string folder;
  std::string peoplePath;
  Array columns{1};
  String* previousData = nullptr;
  int people = 0;
};

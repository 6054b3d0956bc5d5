#pragma once

#include <windows.h>

#include <cstdint>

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

// What the owner of an editing grid answers and what it was told.
class GridOwner : public Object {
 public:
  void okEdit(Event& e) { e.handled = static_cast<std::int16_t>(editable); }
  void saveRow(Event& e);
  void newRow(Event& e);
  void deleteRow(Event& e);
  void showField(Event& e);
  void doubleClick(Event& e);
  // Registers every handler on the grid.
  void attach(Table* grid);

  int editable = 1;
  // Handles evTableSaveRecord with saveResult as the answer.
  int takeSave = 0;
  long saveResult = 0;
  int takeDelete = 0;
  int saves = 0, newRows = 0, deleteAsks = 0, shows = 0, doubleClicks = 0;
};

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
  // A view of PEOPLE in key order: field 0 KEY, 1 NAME, 2 BORN; extra
  // link flags for NAME and KEY.
  Vue peopleView(long nameFlags = 0, long keyFlags = 0);
  // The name stored for a key, read through a view of its own; "(none)"
  // when the row is missing.
  std::string nameOf(const std::string& key);
  int peopleRows();
  // Answers the next framework message box with one of its commands,
  // noting its title in boxTitles.
  void answerBox(int command);
  // An editing grid over the view: unless the test made its own columns
  // (keyColumn and nameColumn among them), a delete column, then key and
  // name in strip edits; owner (when given) attached before the columns
  // are made.
  Table* makeEditGrid(Vue& view, int height, GridOwner* owner, unsigned long nameStyle = 0);
  // A grid of the given height over the view, in the application window,
  // with the key and name columns.
  Table* makeGrid(Vue& view, int height, unsigned long style = Table::kFramed | Table::kTopTitles | Table::kWholeRow,
                  unsigned long keyFlags = 0, unsigned long nameFlags = 0);
  // A grid of makeGrid's kind that shows the given number of rows, whatever
  // the height of a row in the font of the day.
  Table* makeGridOfRows(Vue& view, int rows);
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
  std::vector<std::string> boxTitles;
  Field* keyColumn = nullptr;
  Field* nameColumn = nullptr;
};

/*
 * Checks the Qel searches over a folder of small files. A file is accepted by its read-only
 * attribute, which mode 0 requires and mode 1 rules out, by the name pattern, and by the text it
 * starts with when a header is given. A search is begun with the first call and carried on with
 * the next one, both sharing a find_t record, until 0 comes back.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

#include "framework/core/Qel.h"
#include "framework/core/String.h"
#include "framework/services/find_t.h"
#include "tests/framework_services/CommsFolder.h"

namespace {

class RasFindTest : public ::testing::Test {
 protected:
  // SHORT.4 holds two bytes, fewer than the header "HDR", and SUB is there to show that file
  // searches leave folders out.
  void SetUp() override {
    folder = String(tree.path.c_str());
    CommsFolder::store(tree.at("READY.1"), "HDR ready one");
    CommsFolder::setReadOnly(tree.at("READY.1"));
    CommsFolder::store(tree.at("OPEN.2"), "HDR open two");
    CommsFolder::store(tree.at("OTHER.3"), "XYZ other");
    CommsFolder::store(tree.at("SHORT.4"), "HD");
    tree.makeFolder("SUB");
  }

  // Every name the search accepts, first and next.
  std::set<std::string> found(int mode, const char* pattern, const char* header) {
    std::set<std::string> names;
    find_t search;
    String name;
    int more = Qel::rasFindFirst(search, folder, name, String(pattern), mode, String(header));
    while (more) {
      names.insert(name.pText());
      more = Qel::rasFindNext(search, name, mode, folder, String(header));
    }
    return names;
  }

  CommsFolder tree;
  String folder;
};

TEST_F(RasFindTest, AcceptanceByModeAndHeader) {
  using Names = std::set<std::string>;
  EXPECT_EQ(found(0, "", ""), Names({"READY.1"}));
  EXPECT_EQ(found(1, "", ""), Names({"OPEN.2", "OTHER.3", "SHORT.4"}));
  // OTHER.3 fails on its first bytes and SHORT.4 is too short to match; READY.1 has the header but
  // is read-only.
  EXPECT_EQ(found(1, "*.*", "HDR"), Names({"OPEN.2"}));
  EXPECT_EQ(found(1, "O*.*", ""), Names({"OPEN.2", "OTHER.3"}));
  EXPECT_EQ(found(0, "*.9", ""), Names());
}

TEST_F(RasFindTest, FileHeldByAnotherProgramIsPassedOver) {
  // A share mode of 0 keeps everyone else from opening the file, so its header cannot be read and
  // the search goes on without it.
  HANDLE held = CreateFileA(tree.at("OPEN.2").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_EQ(found(1, "", "HDR"), std::set<std::string>());
  CloseHandle(held);
  EXPECT_EQ(found(1, "", "HDR"), std::set<std::string>({"OPEN.2"}));
}

TEST_F(RasFindTest, SearchRecordCarriesTheSize) {
  find_t search;
  String name;
  ASSERT_EQ(Qel::rasFindFirst(search, String((tree.path + "\\").c_str()), name, String("OPEN.2"), 1, String()), 1);
  EXPECT_EQ(name, "OPEN.2");
  // "HDR open two" is 12 characters long.
  EXPECT_EQ(search.size, 12u);
}

TEST_F(RasFindTest, FolderWalkSkipsDotEntries) {
  std::set<std::string> names;
  find_t search;
  String name;
  int more = Qel::rasFindFirstDir(search, folder, name);
  while (more) {
    names.insert(name.pText());
    more = Qel::rasFindNextDir(search, name);
  }
  EXPECT_EQ(names.count("."), 0u);
  EXPECT_EQ(names.count(".."), 0u);
  EXPECT_EQ(names.count("SUB"), 1u);
  // Plain files come back like folders; searching inside one finds nothing.
  EXPECT_EQ(names.count("OPEN.2"), 1u);
  find_t inner;
  EXPECT_EQ(Qel::rasFindFirst(inner, String(tree.at("OPEN.2").c_str()), name, String(), 1, String()), 0);
}

TEST_F(RasFindTest, MissingOrEmptyFolderFindsNothing) {
  find_t search;
  String name("unchanged");
  EXPECT_EQ(Qel::rasFindFirst(search, String(tree.at("NOPE").c_str()), name, String(), 1, String()), 0);
  // SUB holds nothing but its dot entries, so the walk has no name to give.
  EXPECT_EQ(Qel::rasFindFirstDir(search, String(tree.at("SUB").c_str()), name), 0);
  // A search without a result leaves the caller's name as it was.
  EXPECT_EQ(name, "unchanged");
}

}  // namespace

/*
 * Checks how Qel moves files between an inbox folder and the ARC folder below it, using real files
 * in a temporary tree. rasArchive with a last argument of 0 moves a file into ARC; with 1 it
 * deletes the file and empties ARC instead. rasDeArchive brings a file back and marks it
 * read-only. Failures are brought about by files held open or by a name already taken, and the
 * rule behind those tests is that the source stays until its copy exists.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "framework/core/Qel.h"
#include "framework/core/String.h"
#include "framework/services/find_t.h"
#include "tests/framework_services/CommsFolder.h"

namespace {

class RasArchiveTest : public ::testing::Test {
 protected:
  // ARC is not made here. The first test depends on rasArchive making it, and tests that need it
  // beforehand make it themselves.
  void SetUp() override {
    tree.makeFolder("RAS");
    tree.makeFolder("RAS\\IN");
    inbox = tree.at("RAS\\IN");
  }

  std::string inboxFile(const char* name) const { return inbox + "\\" + name; }
  std::string archived(const char* name) const { return inbox + "\\ARC\\" + name; }

  // Holds a file open without sharing, as another program would.
  static HANDLE hold(const std::string& file) {
    // OPEN_ALWAYS creates a file that is not there yet, which lets a test block a name in the
    // inbox. The caller has to close the handle before the file can be opened again.
    return CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, 0, nullptr);
  }

  CommsFolder tree;
  std::string inbox;
};

TEST_F(RasArchiveTest, MovesFileIntoArchiveWithOrWithoutTrailingSeparator) {
  // The second pass finds ARC and the copy from the first pass already in place, so it covers
  // replacing a file as well.
  for (const std::string& folder : {inbox, inbox + "\\"}) {
    const std::string data(5000, 'x');  // more than two blocks
    CommsFolder::store(inboxFile("CLAIM.001"), data);
    // Windows refuses to delete a read-only file, so the move has to clear the attribute before it
    // can remove the source.
    CommsFolder::setReadOnly(inboxFile("CLAIM.001"));
    Qel::rasArchive(String(folder.c_str()), String("CLAIM.001"), 0);
    EXPECT_FALSE(CommsFolder::exists(inboxFile("CLAIM.001"))) << folder;
    EXPECT_EQ(CommsFolder::contents(archived("CLAIM.001")), data) << folder;
    EXPECT_FALSE(CommsFolder::isReadOnly(archived("CLAIM.001")));
  }
}

TEST_F(RasArchiveTest, ReplacesAnEarlierArchiveCopy) {
  tree.makeFolder("RAS\\IN\\ARC");
  // The older copy is the longer one, so a replacement that did not cut the file first would leave
  // its tail behind "new".
  CommsFolder::store(archived("MAIL.TXT"), "an older and longer copy");
  CommsFolder::store(inboxFile("MAIL.TXT"), "new");
  Qel::rasArchive(String(inbox.c_str()), String("MAIL.TXT"), 0);
  EXPECT_EQ(CommsFolder::contents(archived("MAIL.TXT")), "new");
  EXPECT_FALSE(CommsFolder::exists(inboxFile("MAIL.TXT")));
}

TEST_F(RasArchiveTest, FailedCopyKeepsTheSource) {
  // The archive folder's name is taken by a plain file: no copy can be made.
  CommsFolder::store(inbox + "\\ARC", "not a folder");
  CommsFolder::store(inboxFile("RA.001"), "remittance");
  Qel::rasArchive(String(inbox.c_str()), String("RA.001"), 0);
  EXPECT_EQ(CommsFolder::contents(inboxFile("RA.001")), "remittance");
  // The plain file has to go before a folder of the same name can be made for the second half.
  DeleteFileA((inbox + "\\ARC").c_str());

  // The archive copy is held open by another program.
  tree.makeFolder("RAS\\IN\\ARC");
  HANDLE held = hold(archived("RA.001"));
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Qel::rasArchive(String(inbox.c_str()), String("RA.001"), 0);
  CloseHandle(held);
  EXPECT_EQ(CommsFolder::contents(inboxFile("RA.001")), "remittance");
}

TEST_F(RasArchiveTest, PurgeDeletesFileAndEmptiesArchiveButKeepsItsFolders) {
  tree.makeFolder("RAS\\IN\\ARC");
  tree.makeFolder("RAS\\IN\\ARC\\NONQIRA");
  CommsFolder::store(archived("OLD1"), "1");
  CommsFolder::store(archived("OLD2"), "2");
  // Read-only files are put both in the archive and in the inbox, since deleting either needs the
  // attribute cleared first.
  CommsFolder::setReadOnly(archived("OLD2"));
  CommsFolder::store(inboxFile("OBEC.REQ"), "request");
  CommsFolder::setReadOnly(inboxFile("OBEC.REQ"));
  Qel::rasArchive(String(inbox.c_str()), String("OBEC.REQ"), 1);
  EXPECT_FALSE(CommsFolder::exists(inboxFile("OBEC.REQ")));
  EXPECT_FALSE(CommsFolder::exists(archived("OLD1")));
  EXPECT_FALSE(CommsFolder::exists(archived("OLD2")));
  // With 1 the file itself is deleted outright and leaves no copy in the archive.
  EXPECT_FALSE(CommsFolder::exists(archived("OBEC.REQ")));
  EXPECT_TRUE(CommsFolder::isFolder(archived("NONQIRA")));
}

TEST_F(RasArchiveTest, PurgeStopsAtAFileThatCannotBeDeleted) {
  tree.makeFolder("RAS\\IN\\ARC");
  // A purge that deletes whatever the search finds first and then searches anew would meet this
  // file again each time.
  CommsFolder::store(archived("HELD"), "held");
  HANDLE held = hold(archived("HELD"));
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  CommsFolder::store(inboxFile("X"), "x");
  Qel::rasArchive(String(inbox.c_str()), String("X"), 1);  // returns instead of searching for ever
  CloseHandle(held);
  EXPECT_TRUE(CommsFolder::exists(archived("HELD")));
  // The inbox file goes even though the archive could not be emptied.
  EXPECT_FALSE(CommsFolder::exists(inboxFile("X")));
}

TEST_F(RasArchiveTest, RestoredFileIsReadOnlyAndFoundAsReady) {
  tree.makeFolder("RAS\\IN\\ARC");
  CommsFolder::store(archived("RA.002"), "paid");
  Qel::rasDeArchive(String((inbox + "\\").c_str()), String("RA.002"));
  EXPECT_FALSE(CommsFolder::exists(archived("RA.002")));
  EXPECT_EQ(CommsFolder::contents(inboxFile("RA.002")), "paid");
  EXPECT_TRUE(CommsFolder::isReadOnly(inboxFile("RA.002")));

  find_t search;
  String name;
  // Mode 0 accepts only read-only files, so this finds the file because the restore set that
  // attribute.
  EXPECT_EQ(Qel::rasFindFirst(search, String(inbox.c_str()), name, String(), 0, String()), 1);
  EXPECT_EQ(name, "RA.002");

  // A second restore of the same name replaces the read-only file.
  CommsFolder::store(archived("RA.002"), "paid again");
  Qel::rasDeArchive(String(inbox.c_str()), String("RA.002"));
  EXPECT_EQ(CommsFolder::contents(inboxFile("RA.002")), "paid again");
  EXPECT_FALSE(CommsFolder::exists(archived("RA.002")));
}

TEST_F(RasArchiveTest, RestoreOfMissingOrBlockedFileChangesNothing) {
  Qel::rasDeArchive(String(inbox.c_str()), String("NONE"));
  EXPECT_FALSE(CommsFolder::exists(inboxFile("NONE")));

  tree.makeFolder("RAS\\IN\\ARC");
  CommsFolder::store(archived("RA.003"), "kept");
  // The name does not exist in the inbox yet, so hold() creates it empty and locks it. The restore
  // cannot write there and must leave the archive copy, the only one with the data, where it is.
  HANDLE held = hold(inboxFile("RA.003"));
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  Qel::rasDeArchive(String(inbox.c_str()), String("RA.003"));
  CloseHandle(held);
  EXPECT_EQ(CommsFolder::contents(archived("RA.003")), "kept");
}

}  // namespace

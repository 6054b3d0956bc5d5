#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <string>

#include "app/comms/RasFolders.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/harness/RemoveTree.h"

using kvo::test::DocumentHarness;

namespace {

bool isFolder(const std::string& path) {
  const DWORD a = GetFileAttributesA(path.c_str());
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

// A data directory without its communications folder gets every level of a
// folder of the tree when a writer first writes there.
TEST(RasFolders, AFolderOfTheTreeIsMadeOnItsFirstWrite) {
  DocumentHarness d;
  const std::string data = d.dataDirectory();
  const kvo::comms::RasTreeNames n = rasfolders::names();
  const std::string folders[] = {
      kvo::comms::practiceFolder(n, n.in, n.msg),          kvo::comms::practiceFolder(n, n.in, n.code),
      kvo::comms::practiceFolder(n, n.in, n.obec),         kvo::comms::practiceFolder(n, n.out, n.obec),
      kvo::comms::accountFolder(n, "1234", n.in, n.moh),   kvo::comms::accountFolder(n, "1234", n.in, n.lab),
      kvo::comms::accountFolder(n, "1234", n.in, n.msg),   kvo::comms::accountFolder(n, "123456", n.out, n.moh),
      kvo::comms::accountFolder(n, "123456", n.out, n.lab), kvo::comms::accountFolder(n, "123456", n.out, n.msg),
  };
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    kvo::test::removeTree(data + "RAS");
    ASSERT_FALSE(isFolder(data + "RAS"));
    const std::string made = rasfolders::makeLocalFolder(data, folder);
    EXPECT_EQ(made, data + folder + "\\");
    EXPECT_EQ(made, rasfolders::localFolder(data, folder));
    std::ofstream(made + "00.001", std::ios::binary) << "X";
    EXPECT_NE(GetFileAttributesA((made + "00.001").c_str()), INVALID_FILE_ATTRIBUTES);
  }
}

// An existing folder is kept with its files; a folder outside the tree, or
// one that climbs out of it, is not made.
TEST(RasFolders, OnlyFoldersOfTheTreeAreMade) {
  DocumentHarness d;
  const std::string data = d.dataDirectory();
  const std::string outbox = rasfolders::makeLocalFolder(data, "RAS\\OUT\\OBEC");
  ASSERT_FALSE(outbox.empty());
  std::ofstream(outbox + "1234.001", std::ios::binary) << "request";
  EXPECT_EQ(rasfolders::makeLocalFolder(data, "RAS\\OUT\\OBEC"), outbox);
  EXPECT_NE(GetFileAttributesA((outbox + "1234.001").c_str()), INVALID_FILE_ATTRIBUTES);
  for (const char* outside : {"LOG\\RAS", "RASX\\IN", "RAS\\..\\LOG\\X", "RAS"}) {
    EXPECT_EQ(rasfolders::makeLocalFolder(data, outside), "") << outside;
  }
  EXPECT_FALSE(isFolder(data + "LOG\\X"));
}

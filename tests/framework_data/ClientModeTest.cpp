#include <string>

#include <gtest/gtest.h>

#include "DataChild.h"
#include "DataFixture.h"

namespace {

// Runs the client role in a copy of this program whose folder holds the
// given library as the client library (none when empty).
std::string runClient(const std::string& library, const std::string& dataDir, const std::string& table) {
  // Declared before the child, so it is destroyed after it, when the program in the folder has
  // ended.
  TempFolder bin;
  const std::string program = bin.file("test_framework_data.exe");
  EXPECT_TRUE(copyFile(ownProgram(), program));
  EXPECT_TRUE(copyFile(programFolder() + "\\KVOR1699.DLL", bin.file("KVOR1699.DLL")));
  if (!library.empty()) {
    // The copy takes the name under which the child looks for its client library, whatever the
    // source is called.
    EXPECT_TRUE(copyFile(programFolder() + "\\" + library, bin.file("KVOR6630.DLL")));
  }
  const std::string result = bin.file("result.txt");
  // The quotes keep a path with spaces together as one argument.
  ChildProcess child(program, "client \"" + result + "\" \"" + dataDir + "\" \"" + table + "\"");
  EXPECT_TRUE(child.started());
  EXPECT_EQ(child.wait(60000), 0u);
  return readFile(result);
}

}  // namespace

using ClientMode = DataLayerTest;

TEST_F(ClientMode, SetsTheClientUpConnectsAndKeepsReleasedTablesOpen) {
  const std::string path = createPeople();
  {
    auto table = open(path);
    appendRow(*table, {"0000000001", "Ann"});
  }
  // Writes the row out before another process reads the table.
  DataBase::flush();
  const std::string seen = runClient("test_client_engine.dll", data.path(), path);
  EXPECT_NE(seen.find("failure=0\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("name=Ann field=NAME\n"), std::string::npos) << "texts come by length and buffer\n" << seen;
  EXPECT_NE(seen.find("kept=1\nsame=1\n"), std::string::npos) << "a released table stays open for reuse\n" << seen;
  // The digits are two flush answers: 1 for the one table waiting, then 0 because nothing is left.
  EXPECT_NE(seen.find("flushed=10\n"), std::string::npos) << seen;
  EXPECT_NE(seen.find("closed=1\n"), std::string::npos) << seen;
  // Matched as one piece, so the order counts too: the settings follow initLow and come before the
  // connection.
  EXPECT_NE(seen.find("calls=initLow=KVOR7630.DLL/6300;autoOpen=1;hInst=1;readLock=0;safety=0;lockEnforce=1;"
                      "accessMode=0;lockAttempts=-1;connect=S4SERVER/23165/-/-/KVOR7630.DLL;"),
            std::string::npos)
      << seen;
  EXPECT_NE(seen.find("flush=1;"), std::string::npos) << "the client flushes instead of reopening\n" << seen;
}

TEST_F(ClientMode, DataDirectoryWithoutFilesRefusesBeforeConnecting) {
  TempFolder empty;
  const std::string seen = runClient("test_client_engine.dll", empty.path(), empty.file("PEOPLE"));
  // Comparing the whole text proves that no setting and no connection followed initLow.
  EXPECT_EQ(seen,
            "Installation/Environment Error\n"
            "ERROR: QIRA can NOT access report information.  Check network connections.\n"
            "failure=1\n"
            "calls=initLow=KVOR7630.DLL/6300;\n");
}

TEST_F(ClientMode, MissingClientLibraryIsReported) {
  const std::string seen = runClient("", data.path(), data.file("PEOPLE"));
  // No calls line follows, because the child finds no loaded library to ask.
  EXPECT_EQ(seen, "Installation/Environment Error\nERROR: Selected CodeBase DLL NOT properly installed\nfailure=1\n");
}

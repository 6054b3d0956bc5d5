#include <string>

#include <gtest/gtest.h>

#include "DataChild.h"
#include "DataFixture.h"
#include "framework/core/Qel.h"
#include "framework/data/CodeBase.h"
#include "framework/data/DataBase.h"
#include "framework/data/Question.h"

namespace {

const char* const kNotInstalled =
    "Installation/Environment Error\nERROR: Selected CodeBase DLL NOT properly installed\nfailure=1\n";

// Starts the data layer in a copy of this program whose folder holds the
// given engine library as KVOR2630.DLL (none when engine is empty) and
// answers what the child wrote: every message, then the failure flag.
std::string bindInFolderWith(const std::string& engine) {
  TempFolder bin;
  TempFolder dataDir;
  const std::string program = bin.file("test_framework_data.exe");
  EXPECT_TRUE(copyFile(ownProgram(), program));
  EXPECT_TRUE(copyFile(programFolder() + "\\KVOR1699.DLL", bin.file("KVOR1699.DLL")));
  if (!engine.empty()) {
    EXPECT_TRUE(copyFile(programFolder() + "\\" + engine, bin.file("KVOR2630.DLL")));
  }
  const std::string result = bin.file("result.txt");
  ChildProcess child(program, "bind \"" + result + "\" \"" + dataDir.path() + "\"");
  EXPECT_TRUE(child.started());
  EXPECT_EQ(child.wait(60000), 0u);
  return readFile(result);
}

}  // namespace

TEST(EngineBinding, BindsTheEngineLibraryByName) { EXPECT_EQ(bindInFolderWith("KVOR2630.DLL"), "failure=0\n"); }

TEST(EngineBinding, MissingLibraryIsReportedOnce) { EXPECT_EQ(bindInFolderWith(""), kNotInstalled); }

TEST(EngineBinding, LibraryLackingOneFunctionIsReportedOnce) {
  EXPECT_EQ(bindInFolderWith("test_incomplete_engine.dll"), kNotInstalled);
}

// A marker file keeps local-mode workstations out of a server's data.
TEST(EngineBinding, ServerMarkerRefusesLocalModeAndEveryTable) {
  TempFolder dataDir;
  writeFile(dataDir.file("S4SERVER.ERR"), "");
  Answerer answerer;
  String* previous = Qel::pStringData;
  Qel::pStringData = new String(dataDir.path().c_str());
  Qel::cbOpenFailure = 0;
  DataBase::initialize();
  EXPECT_EQ(Qel::cbOpenFailure, 1);
  ASSERT_EQ(answerer.asked.size(), 1u);
  EXPECT_EQ(answerer.asked[0].text, "ERROR: Run QIRA with /C client-server switch");
  EXPECT_EQ(answerer.asked[0].title, "Installation/Environment Error");
  EXPECT_EQ(answerer.asked[0].icon, Question::iconStop);

  String path((dataDir.path() + "\\PEOPLE").c_str());
  DataBase* table = DataBase::open(path);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->dataBaseId(), 0);
  EXPECT_EQ(answerer.asked.size(), 1u) << "a refused binding is reported once";
  delete table;

  DataBase::close();
  EXPECT_EQ(CodeBase::isLoaded(), 0);
  delete Qel::pStringData;
  Qel::pStringData = previous;
  Qel::cbOpenFailure = 0;
}

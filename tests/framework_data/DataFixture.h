#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/String.h"
#include "framework/data/DataBase.h"
#include "platform/xbase/TableCreator.h"
#include "tests/harness/TempFolder.h"
#include "tests/xbase_client/TestServer.h"

using kvo::test::TempFolder;

void writeFile(const std::string& path, const std::string& text);
std::string readFile(const std::string& path);
bool copyFile(const std::string& from, const std::string& to);
// The folder of the running test executable.
std::string programFolder();

// One question the data layer asked.
struct Asked {
  std::string text;
  std::string title;
  int buttons;
  int icon;
};

// Records every question and answers it through the script (OK/Cancel by
// default: the first button of the set).
class Answerer {
 public:
  Answerer();
  ~Answerer();
  Answerer(const Answerer&) = delete;
  Answerer& operator=(const Answerer&) = delete;

  std::vector<Asked> asked;
  std::function<int(const Asked&)> script;
};

// The engine the data layer's tests run on: the local engine, or with
// KVO_TEST_ENGINE=server the client library over the test server (the
// test run starts it). Children started by a test inherit the choice.
bool isServerEngine();
// Sets the engine up for DataBase::initialize: in server mode the
// client/server switch and the program's KVO.INI entry for the test server.
void prepareEngine();
// prepareEngine, then DataBase::initialize.
void initializeDataLayer();

// The data layer started on a fresh data directory; every table it opens
// lives there. The layer is closed again at the end of the test.
class DataLayerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Creates a table in the data directory; answers its path for open.
  std::string createTable(const std::string& name, std::initializer_list<xbase::FieldSpec> fields,
                          std::initializer_list<xbase::TagSpec> tags);
  std::unique_ptr<DataBase> open(const std::string& path);
  // Appends one record with the texts in field order (null: left blank).
  void appendRow(DataBase& table, std::initializer_list<const char*> texts);
  // The standard table PEOPLE: KEY (C 10), NAME (C 20), AMOUNT (N 10),
  // BORN (D), ACTIVE (L), NOTES (M); tags KEY on the key, NAME on the name.
  std::string createPeople();

  // What the engine keeps of a table, read past the data layer: whether a
  // row holds the text, and the number of rows stored (deleted ones too).
  bool storedRowsHold(const std::string& path, const std::string& text);
  // Marks the stored rows whose first field is key deleted, keeping their
  // fields, as another xBase tool leaves a deleted row.
  void markDeletedKeepingKey(const std::string& path, const std::string& key);
  unsigned storedRowCount(const std::string& path);

  TempFolder data;
  std::unique_ptr<ServerDatabase> server;
  std::unique_ptr<Answerer> answerer;
  String* previousData = nullptr;
};

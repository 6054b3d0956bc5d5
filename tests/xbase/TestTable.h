#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/xbase/EngineApi.h"
#include "platform/xbase/Result.h"
#include "platform/xbase/TableCreator.h"

// A fresh temporary folder per test, removed afterwards, and an engine block.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  std::string path(const std::string& name) const;
  const std::filesystem::path& folder() const { return root; }

 private:
  std::filesystem::path root;
};

struct Engine {
  xbase::EngineBlock block {};
  Engine();
  ~Engine();
};

// The usual test table: key, name, amount, date, flag and note.
int createPeople(const std::string& path, bool isKeyUnique = false, bool isNameDescending = false);
std::string text(xbase::Table* t, int j);  // field j (1-based), trailing blanks removed
void assign(xbase::Table* t, int j, const std::string& value);
int appendPerson(xbase::Table* t, const std::string& key, const std::string& name, long amount = 0,
                 const std::string& date = "", const std::string& note = "");
// Keys (field 1) in the order of the selected tag.
std::vector<std::string> walk(xbase::Table* t);
std::string fixturePath(const std::string& name);

// A test over the usual table in a fresh folder, opened through the engine
// functions.
class TableFixture : public ::testing::Test {
 protected:
  TempFolder folder;
  Engine engine;
  std::string path = folder.path("PEOPLE");
  xbase::Table* t = nullptr;

  void open();
  void reopen();
  void select(const char* tag) { d4tagSelect(t, d4tag(t, tag)); }
};

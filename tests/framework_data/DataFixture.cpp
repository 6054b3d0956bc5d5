#include "DataFixture.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "framework/core/Qel.h"
#include "framework/data/Question.h"
#include "tests/harness/RemoveTree.h"

namespace {

Answerer* current = nullptr;

int answerQuestion(const char* text, const char* title, int buttons, int icon) {
  if (!current) return Question::answerCancel;
  Asked asked{text ? text : "", title ? title : "", buttons, icon};
  current->asked.push_back(asked);
  if (current->script) return current->script(asked);
  return (buttons & Question::buttonOk) ? Question::answerOk : Question::answerCancel;
}

}  // namespace

TempFolder::TempFolder() {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  static int serial = 0;
  for (;;) {
    char name[MAX_PATH];
    std::snprintf(name, sizeof name, "%skvodata-%lu-%d", base, GetCurrentProcessId(), ++serial);
    if (CreateDirectoryA(name, nullptr)) {
      folder = name;
      return;
    }
  }
}

TempFolder::~TempFolder() { kvo::test::removeTree(folder); }

void writeFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

bool copyFile(const std::string& from, const std::string& to) {
  return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

std::string programFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  return folder.substr(0, folder.find_last_of('\\'));
}

Answerer::Answerer() {
  current = this;
  Question::setAnswerer(answerQuestion);
}

Answerer::~Answerer() {
  Question::setAnswerer(nullptr);
  current = nullptr;
}

void DataLayerTest::SetUp() {
  answerer = std::make_unique<Answerer>();
  previousData = Qel::pStringData;
  Qel::pStringData = new String(data.path().c_str());
  Qel::cbOpenFailure = 0;
  DataBase::initialize();
  ASSERT_EQ(Qel::cbOpenFailure, 0) << "the engine library did not bind";
}

void DataLayerTest::TearDown() {
  DataBase::close();
  delete Qel::pStringData;
  Qel::pStringData = previousData;
  answerer.reset();
}

std::string DataLayerTest::createTable(const std::string& name, std::initializer_list<xbase::FieldSpec> fields,
                                       std::initializer_list<xbase::TagSpec> tags) {
  const std::string path = data.file(name);
  const int code = xbase::createTable(path.c_str(), std::span<const xbase::FieldSpec>(fields.begin(), fields.size()),
                                      std::span<const xbase::TagSpec>(tags.begin(), tags.size()));
  EXPECT_EQ(code, 0) << "creating " << path;
  return path;
}

std::string DataLayerTest::createPeople() {
  return createTable("PEOPLE",
                     {{"KEY", 'C', 10, 0},
                      {"NAME", 'C', 20, 0},
                      {"AMOUNT", 'N', 10, 0},
                      {"BORN", 'D', 8, 0},
                      {"ACTIVE", 'L', 1, 0},
                      {"NOTES", 'M', 10, 0}},
                     {{"KEY", "KEY", false, false}, {"NAME", "UPPER(NAME)", false, false}});
}

std::unique_ptr<DataBase> DataLayerTest::open(const std::string& path) {
  String name(path.c_str());
  return std::unique_ptr<DataBase>(DataBase::open(name));
}

void DataLayerTest::appendRow(DataBase& table, std::initializer_list<const char*> texts) {
  table.goEof();
  ASSERT_EQ(table.appendStart(), 1);
  int n = 0;
  for (const char* text : texts) {
    if (text) {
      String value(text);
      table.setString(value, n);
    }
    ++n;
  }
  table.append();
  table.flushTable();
  table.unlock();
}

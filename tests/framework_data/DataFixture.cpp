/*
 * Provides the ground the data layer tests stand on: file helpers, an answerer for the framework's
 * questions, and a fixture that starts and stops the layer around each test. The same tests run on
 * table files or on a database server, chosen by an environment variable, and the fixture's
 * helpers hide the difference. SetUp changes global settings that TearDown puts back in an order
 * that matters, since open tables depend on the server and messages depend on the answerer.
 */
#include "DataFixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "framework/core/Qel.h"
#include "framework/data/Question.h"
#include "platform/xbase-client/ServerSchema.h"
#include "platform/xbase-client/ServerSql.h"
#include "tests/harness/DbfDeleteMark.h"

namespace {

// The framework calls a plain function, which reaches the test's object through this pointer; only
// one Answerer can be active at a time.
Answerer* current = nullptr;

int answerQuestion(const char* text, const char* title, int buttons, int icon) {
  if (!current) return Question::answerCancel;
  // Null texts become empty ones, since a std::string cannot be made from null.
  Asked asked{text ? text : "", title ? title : "", buttons, icon};
  // Stored before the script runs, so the script can count the present question too.
  current->asked.push_back(asked);
  if (current->script) return current->script(asked);
  // Without a script the answer is OK if that button is offered, and Cancel otherwise.
  return (buttons & Question::buttonOk) ? Question::answerOk : Question::answerCancel;
}

}  // namespace

void writeFile(const std::string& path, const std::string& text) {
  // Binary mode writes line ends as given, without turning "\n" into "\r\n".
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
  // FALSE lets the copy replace an existing file.
  return CopyFileA(from.c_str(), to.c_str(), FALSE) != 0;
}

std::string programFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder(path, n);
  // Cuts before the last backslash, so the folder comes without one: C:\t\x.exe gives C:\t.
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

bool isServerEngine() {
  const char* pEngine = std::getenv("KVO_TEST_ENGINE");
  return pEngine && std::string(pEngine) == "server";
}

void prepareEngine() {
  if (!isServerEngine()) return;
  Qel::cbVersion = 1;
  // The program's start sets the ids the client connects with; a test
  // process gives the same defaults.
  static String serverId("S4SERVER");
  static String processId("23165");
  // Ids that a child role has already set are kept.
  if (!Qel::pServerId) Qel::pServerId = &serverId;
  if (!Qel::pProcessId) Qel::pProcessId = &processId;
  std::string problem;
  const std::string connection = testConnection(problem);
  const std::string ini = programFolder() + "\\KVO.INI";
  // Stores the connection under the server's name in the settings file beside the program, before
  // the layer starts.
  WritePrivateProfileStringA("Servers", "S4SERVER", connection.c_str(), ini.c_str());
}

void initializeDataLayer() {
  prepareEngine();
  DataBase::initialize();
}

void DataLayerTest::SetUp() {
  answerer = std::make_unique<Answerer>();
  previousData = Qel::pStringData;
  // Replaced before the start, with the old pointer kept for TearDown.
  Qel::pStringData = new String(data.path().c_str());
  // Cleared so that a failure in an earlier test is not taken for one here.
  Qel::cbOpenFailure = 0;
  if (isServerEngine()) {
    server = std::make_unique<ServerDatabase>();
    std::string problem;
    ASSERT_TRUE(server->reset(problem)) << problem;
    // The client/server start looks for the data directory's report files.
    writeFile(data.file("REPORTS.TXT"), "reports\r\n");
  }
  initializeDataLayer();
  ASSERT_EQ(Qel::cbOpenFailure, 0) << "the engine library did not bind";
}

void DataLayerTest::TearDown() {
  // Comes first, while the server session, the data folder and the answerer still exist for
  // closing the tables.
  DataBase::close();
  Qel::cbVersion = 0;
  server.reset();
  // Frees the text that SetUp made, then the earlier pointer goes back.
  delete Qel::pStringData;
  Qel::pStringData = previousData;
  answerer.reset();
}

std::string DataLayerTest::createTable(const std::string& name, std::initializer_list<xbase::FieldSpec> fields,
                                       std::initializer_list<xbase::TagSpec> tags) {
  // The path has no extension. In server mode no file of that name is made, but callers still use
  // the path to name the table.
  const std::string path = data.file(name);
  if (server) {
    std::string problem;
    const int rc = xclient::createServerTable(server->session, name, std::span<const xbase::FieldSpec>(fields.begin(), fields.size()),
                                              std::span<const xbase::TagSpec>(tags.begin(), tags.size()), problem);
    EXPECT_EQ(rc, 0) << "creating " << name << " on the server: " << problem;
    return path;
  }
  const int code = xbase::createTable(path.c_str(), std::span<const xbase::FieldSpec>(fields.begin(), fields.size()),
                                      std::span<const xbase::TagSpec>(tags.begin(), tags.size()));
  EXPECT_EQ(code, 0) << "creating " << path;
  return path;
}

std::string DataLayerTest::createPeople() {
  // Tests use the positions: field 0 is KEY and field 1 NAME, index 0 goes by key and index 1 by
  // the name in capitals.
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
  // The caller owns the handle, and releasing it may close the table.
  return std::unique_ptr<DataBase>(DataBase::open(name));
}

void DataLayerTest::appendRow(DataBase& table, std::initializer_list<const char*> texts) {
  table.goEof();
  // On failure this leaves only appendRow; the calling test goes on with the failure recorded.
  ASSERT_EQ(table.appendStart(), 1);
  int n = 0;
  for (const char* text : texts) {
    // A null leaves its field blank but still counts: {"1", nullptr, "5"} fills fields 0 and 2.
    if (text) {
      String value(text);
      table.setString(value, n);
    }
    ++n;
  }
  table.append();
  // Written out before the lock goes, so that another user who gets the lock finds the finished
  // row.
  table.flushTable();
  table.unlock();
}

namespace {

std::string serverTableOf(const std::string& path) {
  return xclient::sqlName(xclient::bareTableName(path.c_str()));
}

}  // namespace

bool DataLayerTest::storedRowsHold(const std::string& path, const std::string& text) {
  // Searches the raw bytes of the file, so rows marked as deleted are found too.
  if (!server) return readFile(path + ".DBF").find(text) != std::string::npos;
  std::vector<xclient::SqlRow> rows;
  // Turns each whole row into text and counts those that contain the wanted piece; position()
  // gives 0 when it is absent.
  server->session.run("SELECT count(*) FROM " + serverTableOf(path) + " AS r WHERE position(? IN CAST(r AS text)) > 0",
                      {{text}}, &rows);
  return !rows.empty() && rows[0][0].text != "0";
}

void DataLayerTest::markDeletedKeepingKey(const std::string& path, const std::string& key) {
  if (server) {
    const std::string table = serverTableOf(path);
    ASSERT_EQ(server->session.run("UPDATE " + table + " SET deleted = true WHERE key = ?", {{key}}), 0)
        << server->session.lastError();
    return;
  }
  // The helper's answer must be above 0, so a key that matches no row fails the test here.
  ASSERT_GT(kvo::test::markDeletedInDbf(path + ".DBF", key), 0) << path;
}

unsigned DataLayerTest::storedRowCount(const std::string& path) {
  if (!server) {
    const std::string dbf = readFile(path + ".DBF");
    if (dbf.size() < 8) return 0;
    // The DBF header keeps its record count from byte 4 on, lowest byte first. Two bytes are read,
    // enough for 65535 rows: 0x2C and 0x01 give 44 + 256 = 300. A file too short for a header
    // counts as 0 rows.
    return static_cast<unsigned char>(dbf[4]) | static_cast<unsigned char>(dbf[5]) << 8;
  }
  std::vector<xclient::SqlRow> rows;
  // Counts all rows without a filter, including those whose deleted column is set.
  server->session.run("SELECT count(*) FROM " + serverTableOf(path), {}, &rows);
  return rows.empty() ? 0 : static_cast<unsigned>(std::stoul(rows[0][0].text));
}

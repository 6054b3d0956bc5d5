/*
 * Gives the xbase tests their temporary folder, engine block, sample table and short helpers for
 * fields and rows. A test creates the table with createPeople, and TableFixture::open then puts
 * its handle in t for text, assign, appendPerson and walk to work on. These helpers share the
 * handle's current row, so appending or walking moves it for the caller.
 */
#include "tests/xbase/TestTable.h"

#include <atomic>
#include <chrono>
#include <cstdlib>

#ifdef _WIN32
#include <process.h>
#define KVO_PID _getpid()
#else
#include <unistd.h>
#define KVO_PID getpid()
#endif

TempFolder::TempFolder() {
  // The process id keeps programs running at the same time apart, and the counter keeps folders
  // made within one process apart.
  static std::atomic<int> counter {0};
  auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  root = std::filesystem::temp_directory_path() /
         ("kvo-xbase-" + std::to_string(KVO_PID) + "-" + std::to_string(stamp) + "-" + std::to_string(counter++));
  std::filesystem::create_directories(root);
}

TempFolder::~TempFolder() {
  // With an error code remove_all reports a failure there instead of throwing out of the
  // destructor.
  std::error_code ec;
  std::filesystem::remove_all(root, ec);
}

std::string TempFolder::path(const std::string& name) const { return (root / name).string(); }

Engine::Engine() { code4initLow(&block, "", 6300); }
Engine::~Engine() { code4initUndo(&block); }

int createPeople(const std::string& path, bool isKeyUnique, bool isNameDescending) {
  const xbase::FieldSpec fields[] = {
      {"KEY", 'C', 10, 0}, {"NAME", 'C', 20, 0}, {"AMOUNT", 'N', 10, 0},
      {"BORN", 'D', 8, 0}, {"ACTIVE", 'L', 1, 0}, {"NOTE", 'M', 10, 0},
  };
  // KEY ends the BORN expression, so people born on the same day are ordered by key.
  const xbase::TagSpec tags[] = {
      {"KEY", "KEY", isKeyUnique, false},
      {"NAME", "UPPER(NAME)+DTOS(BORN)", false, isNameDescending},
      {"BORN", "DTOS(BORN)+KEY", false, false},
  };
  return xbase::createTable(path.c_str(), fields, tags);
}

std::string text(xbase::Table* t, int j) {
  std::string s = f4memoStr(d4fieldJ(t, j));
  // For a text of blanks alone the search gives npos, and adding 1 wraps it to 0, so the whole
  // text is erased.
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

void assign(xbase::Table* t, int j, const std::string& value) { f4memoAssign(d4fieldJ(t, j), value.c_str()); }

int appendPerson(xbase::Table* t, const std::string& key, const std::string& name, long amount,
                 const std::string& date, const std::string& note) {
  int rc = d4appendStart(t, 0);
  if (rc != 0) return rc;
  assign(t, 1, key);
  assign(t, 2, name);
  f4assignLong(d4fieldJ(t, 3), amount);
  assign(t, 4, date);
  f4assignChar(d4fieldJ(t, 5), 'T');
  // Without a note the memo field is not assigned at all.
  if (!note.empty()) assign(t, 6, note);
  return d4append(t);
}

std::vector<std::string> walk(xbase::Table* t) {
  std::vector<std::string> keys;
  // A code other than 0 ends the walk, so an error midway gives the keys read so far.
  for (int rc = d4top(t); rc == 0 && !d4eof(t); rc = d4skip(t, 1)) keys.push_back(text(t, 1));
  return keys;
}

// The folder may be named in the environment, for a checkout that does not
// lie beside it.
std::string fixturePath(const std::string& name) {
  // A variable that is set but empty counts as not set.
  const char* folder = std::getenv("KVO_XBASE_FIXTURES");
  return std::string(folder && *folder ? folder : KVO_XBASE_FIXTURES) + "/" + name;
}

void TableFixture::open() {
  t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr) << engine.block.errorCode;
}

void TableFixture::reopen() {
  d4close(t);
  open();
}

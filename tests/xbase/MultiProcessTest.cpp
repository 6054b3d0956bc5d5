#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <filesystem>
#include <set>

#include "tests/xbase/ChildProcess.h"
#include "tests/xbase/TestTable.h"

using xbase::Table;

namespace {

// Appends, waiting out another process's append lock as the framework does.
int appendWithRetries(Table* t, const std::string& key, const std::string& name, long amount,
                      const std::string& note) {
  for (int attempt = 0; attempt < 2000; ++attempt) {
    int rc = appendPerson(t, key, name, amount, "20240101", note);
    if (rc != xbase::rLocked) return rc;
    pauseMs(1);
  }
  return xbase::rLocked;
}

std::string keyOf(const std::string& prefix, int i) {
  char key[16];
  std::snprintf(key, sizeof key, "%s%06d", prefix.c_str(), i);
  return key;
}

// Appends `count` rows with keys prefix000000.. and adds one to the amount
// of every fifth row already written, under its record lock.
int appendRole(const std::vector<std::string>& args) {
  Engine engine;
  Table* t = d4open(&engine.block, args.at(0).c_str());
  if (!t) return 10;
  const std::string& prefix = args.at(1);
  int count = std::atoi(args.at(2).c_str());
  if (!waitSignal(args.at(3), "go")) return 11;
  d4tagSelect(t, d4tag(t, "KEY"));
  for (int i = 0; i < count; ++i) {
    std::string key = keyOf(prefix, i);
    if (appendWithRetries(t, key, "N" + key, 0, "memo of " + key) != 0) return 12;
    if (i % 5 != 0) continue;
    std::string earlier = keyOf(prefix, i / 2);
    if (d4seek(t, earlier.c_str()) != 0) return 13;
    int rc = xbase::rLocked;
    for (int attempt = 0; attempt < 2000 && rc == xbase::rLocked; ++attempt) {
      rc = d4lock(t, d4recNo(t));
      if (rc == xbase::rLocked) pauseMs(1);
    }
    if (rc != 0) return 14;
    f4assignLong(d4fieldJ(t, 3), f4long(d4fieldJ(t, 3)) + 1);
    if (d4unlock(t) != 0) return 15;
  }
  return d4close(t) == 0 ? 0 : 16;
}

// Holds record 1 and the append lock after renaming record 1, until told.
int holdRole(const std::vector<std::string>& args) {
  Engine engine;
  Table* t = d4open(&engine.block, args.at(0).c_str());
  if (!t) return 10;
  if (d4top(t) != 0 || d4lock(t, 1) != 0 || d4lockAppend(t) != 0) return 11;
  assign(t, 2, "Changed elsewhere");
  if (d4flush(t) != 0) return 12;
  raiseSignal(args.at(1), "held");
  if (!waitSignal(args.at(1), "release")) return 13;
  d4unlock(t);
  return d4close(t) == 0 ? 0 : 14;
}

// Appends and changes rows until it is killed.
int writeForeverRole(const std::vector<std::string>& args) {
  Engine engine;
  Table* t = d4open(&engine.block, args.at(0).c_str());
  if (!t) return 10;
  d4tagSelect(t, d4tag(t, "KEY"));
  std::string prefix = args.at(2);
  for (int i = 0;; ++i) {
    std::string key = keyOf(prefix, i);
    if (appendWithRetries(t, key, "N" + key, i, std::string(200 + i % 300, 'm') + key) != 0) return 11;
    if (i == 30) raiseSignal(args.at(1), "started" + prefix);
    if (i > 2 && d4seek(t, keyOf(prefix, i - 2).c_str()) == 0 && d4lock(t, d4recNo(t)) == 0) {
      assign(t, 2, "U" + key);
      d4unlock(t);
    }
  }
}

// Appends rows until it is killed, waiting out an append lock held
// elsewhere; says when it has started. A steady writer appends a row about
// every millisecond with names in no order and a memo each, so that its
// latch is always in use and nobody waits for it.
int appendUntilKilled(const std::vector<std::string>& args, bool isSteady) {
  Engine engine;
  Table* t = d4open(&engine.block, args.at(0).c_str());
  if (!t) return 10;
  for (int i = 0;; ++i) {
    std::string key = keyOf("A", i);
    std::string name = isSteady ? "N" + std::to_string((i * 7919) % 10007) : "N" + key;
    if (appendWithRetries(t, key, name, i, isSteady ? "memo " + key : "") != 0) return 11;
    if (i == 30) raiseSignal(args.at(1), "started");
    if (isSteady) pauseMs(1);
  }
}

// Appends one row, once; answers the engine's code.
int appendOnceRole(const std::vector<std::string>& args) {
  Engine engine;
  Table* t = d4open(&engine.block, args.at(0).c_str());
  if (!t) return 10;
  int rc = appendPerson(t, args.at(1), "once");
  d4close(t);
  return rc;
}

// Appends rows in one batch until it is killed.
int appendBatchForeverRole(const std::vector<std::string>& args) {
  Engine engine;
  Table* t = d4open(&engine.block, args.at(0).c_str());
  if (!t || t->beginBulk() != 0) return 10;
  for (int i = 0;; ++i) {
    std::string key = keyOf("K", i);
    if (appendPerson(t, key, "N" + key, i, "20240101", std::string(100 + i % 400, 'm') + key) != 0) return 11;
    if (i == 3000) raiseSignal(args.at(1), "started");
  }
}

// Walks the table in key order again and again until told to stop.
int walkRole(const std::vector<std::string>& args) {
  Engine engine;
  Table* t = d4open(&engine.block, args.at(0).c_str());
  if (!t) return 10;
  d4tagSelect(t, d4tag(t, "KEY"));
  raiseSignal(args.at(1), "walking");
  while (!waitSignal(args.at(1), "stop", 0)) {
    for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) f4memoStr(d4fieldJ(t, 2));
  }
  return d4close(t) == 0 ? 0 : 11;
}

// Packs, compresses the memos of or re-indexes the table once, between two
// signals.
int maintainRole(const std::vector<std::string>& args) {
  Engine engine;
  Table* t = d4open(&engine.block, args.at(0).c_str());
  if (!t) return 10;
  raiseSignal(args.at(1), "ready");
  const std::string& operation = args.at(2);
  int rc = operation == "pack" ? d4pack(t) : operation == "compress" ? d4memoCompress(t) : t->reindex();
  if (rc != 0) return 11;
  raiseSignal(args.at(1), "done");
  return d4close(t) == 0 ? 0 : 12;
}

// Holds the lock of one record until told.
int holdRecordRole(const std::vector<std::string>& args) {
  Engine engine;
  Table* t = d4open(&engine.block, args.at(0).c_str());
  if (!t) return 10;
  if (d4lock(t, std::atoi(args.at(2).c_str())) != 0) return 11;
  raiseSignal(args.at(1), "holding");
  if (!waitSignal(args.at(1), "release")) return 12;
  d4unlock(t);
  return d4close(t) == 0 ? 0 : 13;
}

// Tries for record 1 and the append lock until told to stop; answers 3
// when it ever got one of them.
int waitForRecordRole(const std::vector<std::string>& args) {
  Engine engine;
  Table* t = d4open(&engine.block, args.at(0).c_str());
  if (!t) return 10;
  bool isFirst = true;
  while (!waitSignal(args.at(1), "stop", 0)) {
    if (d4lock(t, 1) == 0 || d4lockAppend(t) == 0) return 3;
    if (isFirst) raiseSignal(args.at(1), "waiting");
    isFirst = false;
  }
  return d4close(t) == 0 ? 0 : 11;
}

// Rewrites the name of every row in turn until it is killed, each write
// locked by the engine alone (no lock of its own), waiting out a record
// lock held elsewhere; says when it has started.
int rewriteForeverRole(const std::vector<std::string>& args) {
  Engine engine;
  Table* t = d4open(&engine.block, args.at(0).c_str());
  if (!t) return 10;
  const std::uint32_t rows = t->recordCount();
  for (int i = 0;; ++i) {
    if (t->go(1 + static_cast<std::uint32_t>(i) % rows) != 0) return 11;
    assign(t, 2, "W" + std::to_string(i));
    int rc = d4flush(t);
    for (int attempt = 0; rc == xbase::rLocked && attempt < 20000; ++attempt) {
      pauseMs(1);
      rc = d4flush(t);
    }
    if (rc != 0) return 12;
    if (i == 30) raiseSignal(args.at(1), "started");
  }
}

// Asks once for the lock of one record; answers the engine's code.
int lockOnceRole(const std::vector<std::string>& args) {
  Engine engine;
  Table* t = d4open(&engine.block, args.at(0).c_str());
  if (!t) return 10;
  int rc = d4lock(t, std::atoi(args.at(2).c_str()));
  d4unlock(t);
  d4close(t);
  return rc;
}

int runChild() {
  std::vector<std::string> args;
  std::string role = childRole(args);
  if (role == "append") return appendRole(args);
  if (role == "hold") return holdRole(args);
  if (role == "forever") return writeForeverRole(args);
  if (role == "walk") return walkRole(args);
  if (role == "batch") return appendBatchForeverRole(args);
  if (role == "once") return appendOnceRole(args);
  if (role == "appendForever") return appendUntilKilled(args, false);
  if (role == "maintain") return maintainRole(args);
  if (role == "holdRecord") return holdRecordRole(args);
  if (role == "appendSteadily") return appendUntilKilled(args, true);
  if (role == "waitForRecord") return waitForRecordRole(args);
  if (role == "rewriteForever") return rewriteForeverRole(args);
  if (role == "lockOnce") return lockOnceRole(args);
  return 2;
}

// A child process runs its role before the tests would start.
const int childExit = [] {
  std::vector<std::string> args;
  if (!childRole(args).empty()) std::exit(runChild());
  return 0;
}();

class MultiProcess : public ::testing::Test {
 protected:
  TempFolder folder;
  Engine engine;
  std::string path = folder.path("PEOPLE");
  std::string token = folder.folder().string();

  void SetUp() override { ASSERT_EQ(createPeople(path, true), 0); }
};

TEST_F(MultiProcess, TwoProcessesAppendAndUpdateWithoutLosingRows) {
  const int count = 150;
  Child a, b;
  ASSERT_TRUE(startChild("append", {path, "A", std::to_string(count), token}, a));
  ASSERT_TRUE(startChild("append", {path, "B", std::to_string(count), token}, b));
  raiseSignal(token, "go");
  EXPECT_EQ(waitChild(a), 0);
  EXPECT_EQ(waitChild(b), 0);
  Table* t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr);
  std::vector<std::string> expected;
  for (const char* prefix : {"A", "B"}) {
    for (int i = 0; i < count; ++i) expected.push_back(keyOf(prefix, i));
  }
  d4tagSelect(t, d4tag(t, "KEY"));
  EXPECT_EQ(walk(t), expected);
  d4tagSelect(t, nullptr);
  std::vector<std::string> physical = walk(t);
  EXPECT_EQ(physical.size(), expected.size());
  std::sort(physical.begin(), physical.end());
  EXPECT_EQ(physical, expected);
  long updates = 0;
  for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) {
    EXPECT_EQ(text(t, 6), "memo of " + text(t, 1));
    updates += f4long(d4fieldJ(t, 3));
  }
  EXPECT_EQ(updates, 2 * ((count + 4) / 5));
  d4tagSelect(t, d4tag(t, "NAME"));
  EXPECT_EQ(walk(t).size(), expected.size());
}

TEST_F(MultiProcess, LocksHeldElsewhereAnswer50AndChangesShowAtTheNextMove) {
  Table* t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(appendPerson(t, "K1", "First"), 0);
  ASSERT_EQ(appendPerson(t, "K2", "Second"), 0);
  d4tagSelect(t, d4tag(t, "KEY"));
  ASSERT_EQ(d4seek(t, "K1"), 0);
  EXPECT_EQ(text(t, 2), "First");
  Child holder;
  ASSERT_TRUE(startChild("hold", {path, token}, holder));
  ASSERT_TRUE(waitSignal(token, "held"));
  EXPECT_EQ(d4lock(t, 1), 50);
  EXPECT_EQ(d4lockAppend(t), 50);
  EXPECT_EQ(appendPerson(t, "K3", "Third"), 50);
  EXPECT_EQ(d4lock(t, 2), 0);
  ASSERT_EQ(d4seek(t, "K1"), 0);
  EXPECT_EQ(text(t, 2), "Changed elsewhere");
  raiseSignal(token, "release");
  EXPECT_EQ(waitChild(holder), 0);
  EXPECT_EQ(d4lock(t, 1), 0);
  EXPECT_EQ(d4unlock(t), 0);
  EXPECT_EQ(appendPerson(t, "K3", "Third"), 0);
  EXPECT_EQ(walk(t), (std::vector<std::string> {"K1", "K2", "K3"}));
}

// A process that keeps appending keeps the append byte with its latch; a
// lock of the append byte or of the file here is still had at the first
// try, and while it is held the other process appends nothing.
TEST_F(MultiProcess, AnAppendOrFileLockGetsInWhileAnotherProcessKeepsAppending) {
  Child writer;
  ASSERT_TRUE(startChild("appendForever", {path, token}, writer));
  ASSERT_TRUE(waitSignal(token, "started"));
  Table* t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr);
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(round == 1 ? t->lockFile() : d4lockAppend(t), 0) << round;
    const std::uint32_t held = t->recordCount();
    pauseMs(50);
    EXPECT_EQ(t->recordCount(), held) << round;
    ASSERT_EQ(appendPerson(t, keyOf("P", round), "here"), 0);
    ASSERT_EQ(d4unlock(t), 0);
    for (int look = 0; look < 3000 && t->recordCount() <= held + 1; ++look) pauseMs(10);
    EXPECT_GT(t->recordCount(), held + 1) << "the other process appends again";
  }
  killChild(writer);
  d4tagSelect(t, d4tag(t, "KEY"));
  std::vector<std::string> keys = walk(t);
  EXPECT_EQ(std::count_if(keys.begin(), keys.end(), [](const std::string& k) { return k[0] == 'P'; }), 3);
  d4close(t);
}

TEST_F(MultiProcess, AWriterGetsInWhileAnotherProcessKeepsReading) {
  Table* t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr);
  for (int i = 0; i < 200; ++i) ASSERT_EQ(appendPerson(t, keyOf("K", i), "x"), 0);
  Child reader;
  ASSERT_TRUE(startChild("walk", {path, token}, reader));
  ASSERT_TRUE(waitSignal(token, "walking"));
  d4tagSelect(t, d4tag(t, "KEY"));
  for (int i = 0; i < 60; ++i) {
    ASSERT_EQ(d4seek(t, keyOf("K", i * 3).c_str()), 0);
    ASSERT_EQ(d4lock(t, d4recNo(t)), 0);
    assign(t, 2, "written " + std::to_string(i));
    EXPECT_EQ(d4unlock(t), 0) << i;
  }
  raiseSignal(token, "stop");
  EXPECT_EQ(waitChild(reader), 0);
  ASSERT_EQ(d4seek(t, keyOf("K", 177).c_str()), 0);
  EXPECT_EQ(text(t, 2), "written 59");
}

// A process that keeps rewriting rows keeps every record's byte with its
// latch; a record lock here still gets in, and while it is held the other
// process writes nothing to that record (and waits for it), but a write
// here under the lock goes in.
TEST_F(MultiProcess, ARecordLockGetsInWhileAnotherProcessKeepsRewritingRows) {
  Table* t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr);
  for (int i = 0; i < 5; ++i) ASSERT_EQ(appendPerson(t, keyOf("K", i), "x"), 0);
  Child writer;
  ASSERT_TRUE(startChild("rewriteForever", {path, token}, writer));
  ASSERT_TRUE(waitSignal(token, "started"));
  for (int round = 0; round < 3; ++round) {
    ASSERT_EQ(d4lock(t, 3), 0) << round;
    ASSERT_EQ(t->go(3), 0);
    const std::string held = text(t, 2);
    pauseMs(50);
    ASSERT_EQ(t->go(3), 0);
    EXPECT_EQ(text(t, 2), held) << round;
    assign(t, 2, "Mine " + std::to_string(round));
    ASSERT_EQ(d4flush(t), 0) << round;
    ASSERT_EQ(d4unlock(t), 0) << round;
    std::string now = "Mine " + std::to_string(round);
    for (int look = 0; look < 3000 && now == "Mine " + std::to_string(round); ++look) {
      pauseMs(10);
      ASSERT_EQ(t->go(3), 0);
      now = text(t, 2);
    }
    EXPECT_NE(now, "Mine " + std::to_string(round)) << "the other process writes the record again";
  }
  killChild(writer);
  d4close(t);
}

// A record locked here while this handle keeps every record's byte with
// its latch (right after its writes) needs no lock call then, but stays
// locked once the latch goes: another process is refused it and gets the
// others, and gets it once it is unlocked here.
TEST_F(MultiProcess, ARecordLockedWhileTheWriterKeepsItsLatchStaysLockedAfterIt) {
  Table* t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(appendPerson(t, keyOf("K", i), "x"), 0);
  ASSERT_EQ(d4lock(t, 2), 0);
  for (const auto& [record, code] : std::vector<std::pair<std::string, int>> {{"2", 50}, {"3", 0}, {"2", 50}}) {
    Child other;
    ASSERT_TRUE(startChild("lockOnce", {path, token, record}, other));
    EXPECT_EQ(waitChild(other), code) << record;
  }
  ASSERT_EQ(t->go(2), 0);
  assign(t, 2, "Mine");
  EXPECT_EQ(d4unlock(t), 0);
  Child other;
  ASSERT_TRUE(startChild("lockOnce", {path, token, "2"}, other));
  EXPECT_EQ(waitChild(other), 0);
  ASSERT_EQ(t->go(2), 0);
  EXPECT_EQ(text(t, 2), "Mine");
  d4close(t);
}

// A writer that goes on writing keeps the latch between its writes only
// while nobody waits: reads here get in, and see its new rows.
TEST_F(MultiProcess, AReaderGetsInWhileAnotherProcessKeepsWriting) {
  Child writer;
  ASSERT_TRUE(startChild("forever", {path, token, "W"}, writer));
  ASSERT_TRUE(waitSignal(token, "startedW"));
  Table* t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr);
  d4tagSelect(t, d4tag(t, "KEY"));
  std::size_t first = 0, last = 0;
  // Ten reads at least, and on until one sees a row the first did not.
  for (int i = 0; i < 10 || (last <= first && i < 3000); ++i) {
    pauseMs(10);
    ASSERT_EQ(d4seek(t, keyOf("W", 5).c_str()), 0) << i;
    EXPECT_EQ(text(t, 1), keyOf("W", 5));
    ASSERT_EQ(d4bottom(t), 0) << i;
    last = static_cast<std::size_t>(d4recNo(t));
    if (i == 0) first = last;
  }
  killChild(writer);
  EXPECT_GT(last, first);
}

// The shared latch a read keeps for the next one is given back while this
// process does nothing more, so another process's write goes in at once.
TEST_F(MultiProcess, AReaderThatFallsIdleLetsAWriterIn) {
  Table* t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(appendPerson(t, "K1", "First"), 0);
  d4tagSelect(t, d4tag(t, "KEY"));
  for (const char* key : {"K2", "K3"}) {
    // Long enough for the keeper to fall asleep, so that the lease taken
    // next has to wake it.
    pauseMs(300);
    ASSERT_EQ(d4seek(t, "K1"), 0);
    Child writer;
    ASSERT_TRUE(startChild("once", {path, key}, writer));
    EXPECT_EQ(waitChild(writer), 0) << key;
  }
  EXPECT_EQ(walk(t), (std::vector<std::string> {"K1", "K2", "K3"}));
}

// Bytes of a file from `at`, read without the engine's locks, up to its end
// as the last read found it: a length taken first misses what a writer
// added meanwhile, nodes that the rest of the index read after it points to.
std::vector<unsigned char> rawBytes(const xbase::OsFile& f, std::size_t limit = SIZE_MAX) {
  constexpr std::size_t block = 64u << 10;
  std::vector<unsigned char> bytes;
  while (bytes.size() < limit) {
    const std::size_t at = bytes.size();
    const std::size_t want = std::min(block, limit - at);
    bytes.resize(at + want);
    const long long n = f.read(at, bytes.data() + at, want);
    bytes.resize(at + static_cast<std::size_t>(std::max(0ll, n)));
    if (n < static_cast<long long>(want)) break;
  }
  return bytes;
}

std::uint32_t le32At(const std::vector<unsigned char>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

// The index header's change counter, when its change mark is clear.
bool clearIndexCounter(const std::vector<unsigned char>& cdx, std::uint32_t& counter) {
  if (cdx.size() < 20 || le32At(cdx, 16) != 0) return false;
  counter = le32At(cdx, 8);
  return true;
}

// What a program reading the files as another xBase tool does (no locks)
// may take as the index: the file read to its end while its change mark is
// clear and its counter the same before and after.
bool consistentIndex(const xbase::OsFile& cdx, std::vector<unsigned char>& bytes) {
  std::uint32_t before = 0, after = 0;
  if (!clearIndexCounter(rawBytes(cdx, 20), before)) return false;
  bytes = rawBytes(cdx);
  return clearIndexCounter(rawBytes(cdx, 20), after) && after == before;
}

void writeCopy(const std::string& file, const std::vector<unsigned char>& bytes) {
  xbase::OsFile f;
  ASSERT_TRUE(f.create(file.c_str(), true));
  ASSERT_TRUE(f.write(0, bytes.data(), bytes.size()));
}

// The engine opens such a copy with the rows read after it: each tag holds
// the first rows exactly, `indexed` of them.
void expectIndexOfTheFirstRows(const std::string& copy, std::size_t& indexed) {
  Engine engine;
  Table* t = d4open(&engine.block, copy.c_str());
  ASSERT_NE(t, nullptr);
  d4tagSelect(t, d4tag(t, "KEY"));
  std::vector<std::string> keys = walk(t);
  indexed = keys.size();
  EXPECT_LE(keys.size(), t->recordCount());
  for (std::size_t i = 0; i < keys.size(); ++i) ASSERT_EQ(keys[i], keyOf("A", static_cast<int>(i)));
  for (const char* tag : {"NAME", "BORN"}) {
    d4tagSelect(t, d4tag(t, tag));
    std::vector<std::string> ordered = walk(t);
    std::sort(ordered.begin(), ordered.end());
    EXPECT_EQ(ordered, keys) << tag;
  }
  d4close(t);
}

// A writer that keeps its latch because nobody waits still brings the
// index on disk up to its rows and clears the change mark, again and again:
// every index another program finds is consistent, and before long one
// holds every row counted in the table before it looked. How stale the
// index gets is measured in the benchmarks.
TEST_F(MultiProcess, AnotherProgramReadingTheFilesFindsAConsistentIndexOfTheRowsCountedBefore) {
  Child writer;
  ASSERT_TRUE(startChild("appendSteadily", {path, token}, writer));
  ASSERT_TRUE(waitSignal(token, "started"));
  xbase::OsFile dbf, cdx, fpt;
  ASSERT_TRUE(dbf.openReadOnly((path + ".DBF").c_str()));
  ASSERT_TRUE(cdx.openReadOnly((path + ".CDX").c_str()));
  ASSERT_TRUE(fpt.openReadOnly((path + ".FPT").c_str()));
  int copies = 0;
  for (int round = 0; round < 4 && !::testing::Test::HasFailure(); ++round) {
    const std::vector<unsigned char> header = rawBytes(dbf, 8);
    ASSERT_EQ(header.size(), 8u);
    const std::uint32_t counted = le32At(header, 4);
    std::size_t indexed = 0;
    // Up to a minute or so of looking; the writer brings the index up to
    // date many times a second.
    for (int look = 0; look < 6000 && indexed < counted && !::testing::Test::HasFailure(); ++look) {
      std::vector<unsigned char> index;
      if (!consistentIndex(cdx, index)) {
        pauseMs(10);
        continue;
      }
      const std::string copy = folder.path("COPY" + std::to_string(copies++));
      writeCopy(copy + ".CDX", index);
      writeCopy(copy + ".DBF", rawBytes(dbf));
      writeCopy(copy + ".FPT", rawBytes(fpt));
      expectIndexOfTheFirstRows(copy, indexed);
      for (const char* ext : {".CDX", ".DBF", ".FPT"}) std::filesystem::remove(copy + ext);
    }
    EXPECT_GE(indexed, counted) << "round " << round << ": no index found that holds the rows counted before";
  }
  killChild(writer);
}

TEST_F(MultiProcess, AReadLockHeldElsewhereKeepsTheRecordFromAnotherReader) {
  Table* t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(appendPerson(t, "K1", "First"), 0);
  Child holder;
  ASSERT_TRUE(startChild("hold", {path, token}, holder));
  ASSERT_TRUE(waitSignal(token, "held"));
  engine.block.readLock = 1;
  d4tagSelect(t, d4tag(t, "KEY"));
  ASSERT_EQ(d4goEof(t), 3);
  EXPECT_EQ(d4top(t), 50);
  EXPECT_TRUE(d4eof(t));
  raiseSignal(token, "release");
  EXPECT_EQ(waitChild(holder), 0);
  EXPECT_EQ(d4top(t), 0);
  EXPECT_EQ(text(t, 1), "K1");
  engine.block.readLock = 0;
  EXPECT_EQ(d4unlock(t), 0);
}

TEST_F(MultiProcess, AWriterKilledInTheMiddleLeavesTheTableReadable) {
  for (int round = 0; round < 3; ++round) {
    Child writer;
    std::string prefix = std::string(1, static_cast<char>('A' + round));
    ASSERT_TRUE(startChild("forever", {path, token, prefix}, writer));
    ASSERT_TRUE(waitSignal(token, "started" + prefix));
    pauseMs(5 + 7 * round);
    killChild(writer);
    Table* t = d4open(&engine.block, path.c_str());
    ASSERT_NE(t, nullptr) << engine.block.errorCode;
    d4tagSelect(t, nullptr);
    std::vector<std::string> physical = walk(t);
    ASSERT_GE(physical.size(), 31u);
    for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) {
      std::string note = text(t, 6);
      ASSERT_GE(note.size(), 200u) << text(t, 1);
      EXPECT_EQ(note.substr(note.size() - 7), text(t, 1));
    }
    std::sort(physical.begin(), physical.end());
    for (auto* tag = d4tagDefault(t); tag; tag = d4tagNext(t, tag)) {
      d4tagSelect(t, tag);
      std::vector<std::string> ordered = walk(t);
      std::sort(ordered.begin(), ordered.end());
      EXPECT_EQ(ordered, physical) << tag->name;
    }
    d4close(t);
  }
}

// A batch cut off loses the rows not yet written, and only those: what is
// in the table is a run of whole rows from the first, with their memos,
// and every tag holds exactly those rows.
TEST_F(MultiProcess, ABatchWriterKilledInTheMiddleLeavesWholeRowsFromTheFirst) {
  Child writer;
  ASSERT_TRUE(startChild("batch", {path, token}, writer));
  ASSERT_TRUE(waitSignal(token, "started"));
  killChild(writer);
  Table* t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr) << engine.block.errorCode;
  d4tagSelect(t, nullptr);
  int n = 0;
  for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1), ++n) {
    ASSERT_EQ(text(t, 1), keyOf("K", n));
    std::string note = text(t, 6);
    ASSERT_EQ(note.size(), 100 + n % 400 + 7u) << n;
    EXPECT_EQ(note.substr(note.size() - 7), text(t, 1));
  }
  EXPECT_GT(n, 0);
  std::vector<std::string> physical;
  for (int i = 0; i < n; ++i) physical.push_back(keyOf("K", i));
  d4tagSelect(t, d4tag(t, "KEY"));
  EXPECT_EQ(walk(t), physical);
  d4tagSelect(t, d4tag(t, "BORN"));
  EXPECT_EQ(walk(t), physical);
  EXPECT_EQ(appendPerson(t, "AFTER", "x"), 0);
  d4close(t);
}

// Every operation that takes the file lock, as a caller holding record 1
// and the append lock calls it.
int underFileLock(Table* t, const std::string& operation) {
  if (operation == "bulk") return t->beginBulk();
  if (operation == "reindex") return t->reindex();
  if (operation == "pack") return d4pack(t);
  return d4memoCompress(t);
}

class RefusedFileLock : public MultiProcess, public ::testing::WithParamInterface<const char*> {};

// Another process holds record 2, so the file lock is refused again and
// again; a third one that keeps trying for record 1 and the append lock
// never gets either from this handle, which holds them throughout. Once
// record 2 is free the operation goes ahead with them still held.
TEST_P(RefusedFileLock, LeavesTheLocksHeldBeforeAsTheyWere) {
  Table* t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(appendPerson(t, keyOf("K", i), "x", i, "", "memo"), 0);
  ASSERT_EQ(d4lock(t, 1), 0);
  ASSERT_EQ(d4lockAppend(t), 0);
  Child holder, waiter;
  ASSERT_TRUE(startChild("holdRecord", {path, token, "2"}, holder));
  ASSERT_TRUE(waitSignal(token, "holding"));
  ASSERT_TRUE(startChild("waitForRecord", {path, token}, waiter));
  ASSERT_TRUE(waitSignal(token, "waiting"));
  for (int round = 0; round < 1000; ++round) ASSERT_EQ(underFileLock(t, GetParam()), 50) << round;
  raiseSignal(token, "release");
  EXPECT_EQ(waitChild(holder), 0);
  EXPECT_EQ(underFileLock(t, GetParam()), 0);
  raiseSignal(token, "stop");
  EXPECT_EQ(waitChild(waiter), 0) << "the other process got a lock this handle held";
  EXPECT_EQ(d4unlock(t), 0);
  d4close(t);
}

INSTANTIATE_TEST_SUITE_P(BulkReindexPackCompress, RefusedFileLock,
                         ::testing::Values("bulk", "reindex", "pack", "compress"));

// A large table for the kills: rows with memos of many lengths, every
// other row deleted and every third memo replaced, so that a pack and a
// compress both move most of the files.
void buildLargeTable(const std::string& path, int rows) {
  Engine engine;
  Table* t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(t->beginBulk(), 0);
  for (int i = 0; i < rows; ++i) {
    std::string key = keyOf("K", i);
    ASSERT_EQ(appendPerson(t, key, "N" + key, i, "20240101", std::string(20 + i % 300, 'm') + key), 0);
  }
  for (int r = 1; r <= rows; ++r) {
    ASSERT_EQ(t->go(static_cast<std::uint32_t>(r)), 0);
    if (r % 2 == 0) d4delete(t);
    if (r % 3 == 0) assign(t, 6, std::string(40 + r % 200, 'r') + text(t, 1));
  }
  ASSERT_EQ(d4unlock(t), 0);
  ASSERT_EQ(d4close(t), 0);
}

// Key, name and note of the rows in record order; deleted rows apart.
struct Contents {
  std::vector<std::string> live;
  std::vector<std::string> deleted;
};

Contents contentsOf(Table* t) {
  Contents c;
  d4tagSelect(t, nullptr);
  for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) {
    std::string row = text(t, 1) + "|" + text(t, 2) + "|" + text(t, 6);
    (d4deleted(t) ? c.deleted : c.live).push_back(row);
  }
  return c;
}

// The table opens; its live rows read as they did; it is either packed
// or not at all; no key twice; every tag walks each row once.
void expectWhole(Engine& engine, const std::string& path, const Contents& before, const std::string& what) {
  Table* t = d4open(&engine.block, path.c_str());
  ASSERT_NE(t, nullptr) << what << " " << engine.block.errorCode;
  Contents after = contentsOf(t);
  EXPECT_EQ(after.live, before.live) << what;
  EXPECT_TRUE(after.deleted.empty() || after.deleted == before.deleted) << what;
  std::vector<std::string> physical;
  for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) physical.push_back(text(t, 1));
  std::sort(physical.begin(), physical.end());
  EXPECT_EQ(std::adjacent_find(physical.begin(), physical.end()), physical.end()) << what << ": a key twice";
  for (auto* tag = d4tagDefault(t); tag; tag = d4tagNext(t, tag)) {
    d4tagSelect(t, tag);
    std::vector<std::string> ordered = walk(t);
    std::sort(ordered.begin(), ordered.end());
    EXPECT_EQ(ordered, physical) << what << " " << tag->name;
  }
  std::vector<xbase::Tag*> wrong;
  EXPECT_EQ(t->checkTags(wrong), 0) << what;
  d4close(t);
}

class KilledMaintenance : public MultiProcess, public ::testing::WithParamInterface<const char*> {
 protected:
  // Starts the operation on a fresh copy of the table; waits until it runs.
  void start(const std::string& table, const std::string& signals, Child& child) {
    std::filesystem::create_directories(signals);
    for (const char* ext : {".DBF", ".CDX", ".FPT"}) {
      std::filesystem::copy_file(path + ext, table + ext, std::filesystem::copy_options::overwrite_existing);
    }
    ASSERT_TRUE(startChild("maintain", {table, signals, GetParam()}, child));
    ASSERT_TRUE(waitSignal(signals, "ready"));
  }
};

// Killed at several moments of a pack, a memo compress or a re-index of
// 8,000 rows, the table is afterwards the old one or the new one, whole.
// The moments are spread over the time the whole operation takes here.
TEST_P(KilledMaintenance, LeavesTheOldTableOrTheNewOneWhole) {
  const std::string operation = GetParam();
  buildLargeTable(path, 8000);
  Contents before;
  {
    Table* t = d4open(&engine.block, path.c_str());
    ASSERT_NE(t, nullptr);
    before = contentsOf(t);
    d4close(t);
  }
  Child whole;
  start(folder.path("WHOLE"), folder.path("whole"), whole);
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(waitChild(whole), 0);
  auto took = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
  expectWhole(engine, folder.path("WHOLE"), before, operation + " not killed");
  for (int percent : {5, 25, 45, 65, 85, 100}) {
    const std::string round = std::to_string(percent);
    Child child;
    start(folder.path("T" + round), folder.path("signals" + round), child);
    pauseMs(static_cast<int>(took.count() * percent / 100));
    killChild(child);
    expectWhole(engine, folder.path("T" + round), before, operation + " killed at " + round + "% of its time");
  }
}

INSTANTIATE_TEST_SUITE_P(PackCompressReindex, KilledMaintenance, ::testing::Values("pack", "compress", "reindex"));

}  // namespace

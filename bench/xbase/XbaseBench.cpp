// Measures the engine and SQLite on the same table: appends, random key
// seeks, a walk in index order and updates of an indexed field. The two run
// in turn, each in a fresh folder, engine, SQLite, SQLite, engine (and so
// on for more pairs), so that a change of the machine's load between them
// cannot flip a ratio. Prints per pair one line per measure (name, engine
// ops/s, SQLite ops/s, engine/SQLite), then the medians of the pairs.
// The walk is also set against the same visits over the table file read
// into memory: the record of each entry in tag order, its key and name.
// Where SQLite is not at hand (the Windows build), only the engine runs.
//
//   bench_xbase [rows] [pairs]      (pairs 0: the engine alone, once, for a profiler)
#ifdef KVO_BENCH_SQLITE
#include <sqlite3.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/xbase/BenchTable.h"
#include "platform/xbase/EngineApi.h"

#ifdef _WIN32
#include <process.h>
#define KVO_PID _getpid()
#else
#include <unistd.h>
#define KVO_PID getpid()
#endif

namespace {

using Clock = std::chrono::steady_clock;

struct Row {
  std::string key, name, city, day, group;
};

// The fixed seed gives a rerun of the same program the same rows. Each text fits its field in
// createBenchTable, so nothing depends on how the engine treats text that is too long.
std::vector<Row> makeRows(int n) {
  std::mt19937 random(42);
  std::vector<Row> rows;
  static const char* cities[] = {"TORONTO", "OTTAWA", "KINGSTON", "SUDBURY", "WINDSOR", "LONDON", "BARRIE"};
  for (int i = 0; i < n; ++i) {
    char key[16], name[32], day[16], group[8];
    // The multiplier shares no factor with 4000000000, so keys never repeat and a seek has one
    // possible row. They come out scattered, not ascending: i = 0, 1, 2 give 0000000000,
    // 2654435761 and 1308871522. The product needs 64 bits.
    std::snprintf(key, sizeof key, "%010u", static_cast<unsigned>((static_cast<unsigned long long>(i) * 2654435761u) % 4000000000u));
    // 18 characters, such as "PATIENT ABC 000123"; the 8 that the updates put in front make 26,
    // still within the 30 of NAME.
    std::snprintf(name, sizeof name, "PATIENT %c%c%c %06u", 'A' + static_cast<int>(random() % 26),
                  'A' + static_cast<int>(random() % 26), 'A' + static_cast<int>(random() % 26),
                  static_cast<unsigned>(random() % 1000000));
    // Years run from 1930 to 2019, and days stop at 28 so that every month has them.
    std::snprintf(day, sizeof day, "%04d%02d%02d", 1930 + static_cast<int>(random() % 90),
                  1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28));
    std::snprintf(group, sizeof group, "G%02d", static_cast<int>(random() % 40));
    rows.push_back({key, name, cities[random() % 7], day, group});
  }
  return rows;
}

double seconds(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "bench_xbase: %s failed\n", what);
  std::exit(1);
}

struct Results {
  // Operations per second. A zero stands for a side that did not run, which printLine shows as a
  // dash.
  double appends, seeks, walk, updates;
  // This and indexKb are filled in by runEngine alone and stay 0 in SQLite's results.
  double memoryWalk;  // the walk's visits over the file in memory
  double indexKb;     // the index file's size after the appends
};

// The walk's visits again, over the table file read into memory: the
// record of each entry in tag order, its key and name copied out.
double walkInMemory(const std::string& path, const std::vector<std::uint32_t>& order, std::size_t& length) {
  std::FILE* f = std::fopen((path + ".DBF").c_str(), "rb");
  check(f != nullptr, "reading the table file");
  std::vector<char> bytes;
  char block[65536];
  for (std::size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) bytes.insert(bytes.end(), block, block + n);
  std::fclose(f);
  // The header bytes up to h[11] are read next, so a shorter file must stop here.
  check(bytes.size() > 12, "table header");
  const unsigned char* h = reinterpret_cast<const unsigned char*>(bytes.data());
  // Both sizes are stored low byte first. The fields take 10+30+20+8+3+10 = 81 bytes and the flag
  // byte before them one more, so h[10] = 82 and h[11] = 0 give 82.
  const std::size_t headerBytes = h[8] | (h[9] << 8), recordBytes = h[10] | (h[11] << 8);
  // The clock starts once the file is in memory, so the rate covers the visits and not the
  // reading.
  auto start = Clock::now();
  for (std::uint32_t record : order) {
    // Record numbers start at 1: record 3 lies 2 * 82 = 164 bytes behind the header.
    const char* p = bytes.data() + headerBytes + (record - 1) * recordBytes;
    char key[11], name[31];
    // Byte 0 of a record is its deletion flag, so KEY takes bytes 1 to 10 and NAME 11 to 40. These
    // offsets must follow any change to the fields in createBenchTable.
    std::memcpy(key, p + 1, 10);
    std::memcpy(name, p + 11, 30);
    // Fields are padded with blanks. Trimming takes an 18-character name from n = 30 down to 18;
    // the buffers have one byte more than the fields for the terminator.
    std::size_t k = 10, n = 30;
    while (k > 0 && key[k - 1] == ' ') --k;
    while (n > 0 && name[n - 1] == ' ') --n;
    key[k] = name[n] = '\0';
    length += std::strlen(key) + std::strlen(name);
  }
  return static_cast<double>(order.size()) / seconds(start);
}

// A function of its own, so that a profiler can take the updates apart.
[[gnu::noinline]] double runEngineUpdates(xbase::Table* t, xbase::Field* pName, const std::vector<Row>& rows,
                        const std::vector<int>& probes, int updates) {
  d4tagSelect(t, d4tag(t, "KEY"));
  auto start = Clock::now();
  for (int i = 0; i < updates; ++i) {
    const Row& row = rows[static_cast<std::size_t>(probes[static_cast<std::size_t>(i)])];
    // Probes can repeat a row, and the seek still finds it because an update leaves KEY alone.
    check(d4seek(t, row.key.c_str()) == 0, "update seek");
    check(d4lock(t, d4recNo(t)) == 0, "lock");
    // Built from the generated name and not from the field, so a row updated twice does not
    // collect a second "RENAMED ".
    f4memoAssign(pName, ("RENAMED " + row.name).c_str());
    // No write call stands between the assignment and the unlock, so this result is where a failed
    // update has to show.
    check(d4unlock(t) == 0, "update");
  }
  return updates / seconds(start);
}

// The order of the measures matters: seeks and walk need the appended rows, and the updates come
// last because they change NAME, by which the walk is ordered and which walkInMemory reads back
// from the file.
Results runEngine(const std::string& folder, const std::vector<Row>& rows, const std::vector<int>& probes,
                  int updates) {
  std::string path = folder + "/BENCH";
  check(createBenchTable(path) == 0, "create");
  xbase::EngineBlock block {};
  code4initLow(&block, "", 6300);
  xbase::Table* t = d4open(&block, path.c_str());
  check(t != nullptr, "open");
  xbase::Field* f[6];
  // d4fieldJ counts from 1, so f[0] is KEY, f[1] NAME and f[5] AMOUNT.
  for (int j = 0; j < 6; ++j) f[j] = d4fieldJ(t, j + 1);
  Results r {};

  auto start = Clock::now();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    d4appendStart(t, 0);
    f4memoAssign(f[0], row.key.c_str());
    f4memoAssign(f[1], row.name.c_str());
    f4memoAssign(f[2], row.city.c_str());
    f4memoAssign(f[3], row.day.c_str());
    f4memoAssign(f[4], row.group.c_str());
    f4assignLong(f[5], static_cast<long>(i));
    check(d4append(t) == 0, "append");
  }
  r.appends = static_cast<double>(rows.size()) / seconds(start);
  // Flushed after the rate is taken, so its time does not count, but before the index file is
  // measured and walkInMemory reads the table through a handle of its own.
  d4flush(t);
  r.indexKb = static_cast<double>(std::filesystem::file_size(path + ".CDX")) / 1024;

  d4tagSelect(t, d4tag(t, "KEY"));
  start = Clock::now();
  // Collects the lengths of what is read and is tested at the end, so the compiler cannot drop the
  // reads as unused.
  std::size_t length = 0;
  for (int p : probes) {
    check(d4seek(t, rows[static_cast<std::size_t>(p)].key.c_str()) == 0, "seek");
    length += std::string(f4memoStr(f[1])).size();
  }
  r.seeks = static_cast<double>(probes.size()) / seconds(start);

  d4tagSelect(t, d4tag(t, "NAME"));
  start = Clock::now();
  std::vector<std::uint32_t> order;
  order.reserve(rows.size());
  // Any nonzero code ends the loop, an error as well as the end of the tag; the count checked
  // below tells a full walk from one cut short.
  for (int rc = d4top(t); rc == 0; rc = d4skip(t, 1)) {
    length += std::strlen(f4memoStr(f[0])) + std::strlen(f4memoStr(f[1]));
    order.push_back(static_cast<std::uint32_t>(d4recNo(t)));
  }
  r.walk = static_cast<double>(order.size()) / seconds(start);
  check(order.size() == rows.size(), "walk");
  r.memoryWalk = walkInMemory(path, order, length);

  r.updates = runEngineUpdates(t, f[1], rows, probes, updates);
  d4close(t);
  code4initUndo(&block);
  if (length == 0) std::printf("\n");
  return r;
}

#ifdef KVO_BENCH_SQLITE
// Runs the same four measures in the same order as runEngine, on the same rows and probes, so that
// the figures can be divided by each other.
Results runSqlite(const std::string& folder, const std::vector<Row>& rows, const std::vector<int>& probes,
                  int updates) {
  sqlite3* db = nullptr;
  check(sqlite3_open((folder + "/bench.sqlite").c_str(), &db) == SQLITE_OK, "sqlite open");
  auto exec = [&](const char* sql) { check(sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK, sql); };
  exec("PRAGMA journal_mode=WAL");
  // SQLite does not wait for the disk to sync. With no BEGIN anywhere, each insert and update is a
  // transaction of its own, as the engine's side appends and updates row by row.
  exec("PRAGMA synchronous=OFF");
  // uname holds the upper-case name, the counterpart of UPPER(NAME) in the engine's NAME tag; the
  // five indexes below follow the five tags.
  exec("CREATE TABLE t (key TEXT, name TEXT, uname TEXT, city TEXT, day TEXT, grp TEXT, amount INTEGER)");
  exec("CREATE INDEX t_key ON t(key)");
  exec("CREATE INDEX t_name ON t(uname, key)");
  exec("CREATE INDEX t_city ON t(city, day)");
  exec("CREATE INDEX t_day ON t(day, key)");
  exec("CREATE INDEX t_grp ON t(grp, key)");
  auto prepare = [&](const char* sql) {
    sqlite3_stmt* s = nullptr;
    check(sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK, sql);
    return s;
  };
  // SQLITE_TRANSIENT makes SQLite copy the text. The updates bind a temporary string that is gone
  // before the statement is stepped.
  auto bind = [](sqlite3_stmt* s, int i, const std::string& v) {
    sqlite3_bind_text(s, i, v.c_str(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
  };
  Results r {};

  // `?2` uses the name a second time, and a plain `?` after it takes the next number, so seven
  // columns need only parameters 1 to 6.
  sqlite3_stmt* insert = prepare("INSERT INTO t VALUES (?, ?, upper(?2), ?, ?, ?, ?)");
  auto start = Clock::now();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    bind(insert, 1, row.key);
    bind(insert, 2, row.name);
    bind(insert, 3, row.city);
    bind(insert, 4, row.day);
    bind(insert, 5, row.group);
    sqlite3_bind_int64(insert, 6, static_cast<sqlite3_int64>(i));
    check(sqlite3_step(insert) == SQLITE_DONE, "insert");
    // A statement must be reset before its parameters can be bound again.
    sqlite3_reset(insert);
  }
  r.appends = static_cast<double>(rows.size()) / seconds(start);

  sqlite3_stmt* select = prepare("SELECT name FROM t WHERE key = ?");
  std::size_t length = 0;
  start = Clock::now();
  for (int p : probes) {
    bind(select, 1, rows[static_cast<std::size_t>(p)].key);
    check(sqlite3_step(select) == SQLITE_ROW, "select");
    length += static_cast<std::size_t>(sqlite3_column_bytes(select, 0));
    sqlite3_reset(select);
  }
  r.seeks = static_cast<double>(probes.size()) / seconds(start);

  // The walk reads the key and the name, so both sides visit every row.
  sqlite3_stmt* walk = prepare("SELECT key, name FROM t ORDER BY uname, key");
  start = Clock::now();
  std::size_t walked = 0;
  while (sqlite3_step(walk) == SQLITE_ROW) {
    length += static_cast<std::size_t>(sqlite3_column_bytes(walk, 0) + sqlite3_column_bytes(walk, 1));
    ++walked;
  }
  check(walked == rows.size(), "sqlite walk");
  r.walk = static_cast<double>(walked) / seconds(start);

  sqlite3_stmt* update = prepare("UPDATE t SET name = ?, uname = upper(?1) WHERE key = ?");
  start = Clock::now();
  for (int i = 0; i < updates; ++i) {
    const Row& row = rows[static_cast<std::size_t>(probes[static_cast<std::size_t>(i)])];
    bind(update, 1, "RENAMED " + row.name);
    bind(update, 2, row.key);
    check(sqlite3_step(update) == SQLITE_DONE, "update");
    sqlite3_reset(update);
  }
  r.updates = updates / seconds(start);
  // sqlite3_close refuses to close a connection that still has unfinalized statements.
  for (sqlite3_stmt* s : {insert, select, walk, update}) sqlite3_finalize(s);
  sqlite3_close(db);
  if (length == 0) std::printf("\n");
  return r;
}
#endif

// A folder of this run's own, named by the process and a serial, so that
// runs at the same time never share one.
std::filesystem::path makeRunFolder() {
  const std::filesystem::path base = std::filesystem::temp_directory_path();
  for (int serial = 0;; ++serial) {
    std::filesystem::path folder = base / ("kvo-xbase-bench-" + std::to_string(KVO_PID) + "-" + std::to_string(serial));
    std::error_code ec;
    // False without an error means the folder exists already, so the next serial is tried; a real
    // error ends the program instead of looping forever.
    if (std::filesystem::create_directory(folder, ec)) return folder;
    check(!ec, "temporary folder");
  }
}

// Takes a copy, so sorting leaves the caller's order alone. An even count averages the middle two:
// 2, 4, 6, 10 give 5. No values give 0.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  if (v.empty()) return 0;
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

void printLine(const char* name, double e, double s) {
  if (s > 0) {
    std::printf("%-26s %14.0f %14.0f %8.2f\n", name, e, s, e / s);
  } else {
    std::printf("%-26s %14.0f %14s %8s\n", name, e, "-", "-");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
  const int pairs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 2;
  // A fifth of the rows: 100000 rows make 20000 updates, which use the first 20000 probes.
  const int updates = rows / 5;
  std::vector<Row> data = makeRows(rows);
  std::mt19937 random(7);
  std::vector<int> probes;
  // Drawn with repetition, so some rows are probed several times and others not at all. Both sides
  // get the same list.
  for (int i = 0; i < rows; ++i) probes.push_back(static_cast<int>(random() % static_cast<unsigned>(rows)));
  auto runOne = [&](bool isEngine) {
    const std::filesystem::path folder = makeRunFolder();
    // Stays all zero when SQLite is asked for in a build without it, which printLine and the
    // ratios below take as no figure.
    Results r {};
    if (isEngine) r = runEngine(folder.string(), data, probes, updates);
#ifdef KVO_BENCH_SQLITE
    else r = runSqlite(folder.string(), data, probes, updates);
#endif
    std::filesystem::remove_all(folder);
    return r;
  };
  if (pairs == 0) {
    Results e = runOne(true);
    printLine("appends", e.appends, 0);
    printLine("random key seeks", e.seeks, 0);
    printLine("walk in tag order", e.walk, 0);
    printLine("indexed field updates", e.updates, 0);
    std::printf("%-26s %14.0f KB\n", "index file after appends", e.indexKb);
    return 0;
  }
  std::vector<Results> engine(static_cast<std::size_t>(pairs)), sqlite(static_cast<std::size_t>(pairs));
  for (int p = 0; p < pairs; ++p) {
    // Engine first in even pairs, SQLite first in odd ones.
    const std::size_t i = static_cast<std::size_t>(p);
    if (p % 2 == 0) {
      engine[i] = runOne(true);
      sqlite[i] = runOne(false);
    } else {
      sqlite[i] = runOne(false);
      engine[i] = runOne(true);
    }
  }
  std::vector<double> ratios[4], engineFigures[4], sqliteFigures[4], walkShares;
  for (int p = 0; p < pairs; ++p) {
    const Results& e = engine[static_cast<std::size_t>(p)];
    const Results& s = sqlite[static_cast<std::size_t>(p)];
    std::printf("pair %d (%s first)\n", p + 1, p % 2 == 0 ? "engine" : "SQLite");
    std::printf("%-26s %14s %14s %8s\n", "measure", "engine ops/s", "SQLite ops/s", "ratio");
    const double ef[4] = {e.appends, e.seeks, e.walk, e.updates}, sf[4] = {s.appends, s.seeks, s.walk, s.updates};
    static const char* names[4] = {"appends", "random key seeks", "walk in tag order", "indexed field updates"};
    for (int m = 0; m < 4; ++m) {
      printLine(names[m], ef[m], sf[m]);
      engineFigures[m].push_back(ef[m]);
      sqliteFigures[m].push_back(sf[m]);
      // Without a SQLite figure no ratio is kept, which also avoids dividing by zero; the median
      // of the empty list then prints as 0.00.
      if (sf[m] > 0) ratios[m].push_back(ef[m] / sf[m]);
    }
    std::printf("%-26s %14.0f %14s %8.2f (in memory / engine)\n", "walk's visits in memory", e.memoryWalk, "",
                e.memoryWalk / e.walk);
    // Above 1 the visits in memory are the faster: 8000000 against the engine's 2000000 per second
    // gives 4.00.
    walkShares.push_back(e.memoryWalk / e.walk);
  }
  std::printf("medians of %d pairs\n", pairs);
  std::printf("%-26s %14s %14s %8s\n", "measure", "engine ops/s", "SQLite ops/s", "ratio");
  static const char* names[4] = {"appends", "random key seeks", "walk in tag order", "indexed field updates"};
  // The last column is the median of the pairs' ratios, not the ratio of the two medians beside
  // it. Engine 100 and 200 against SQLite 50 and 200 gives ratios 2 and 1, so 1.50, while the
  // medians 150 and 125 would give 1.20.
  for (int m = 0; m < 4; ++m) {
    std::printf("%-26s %14.0f %14.0f %8.2f\n", names[m], median(engineFigures[m]), median(sqliteFigures[m]),
                median(ratios[m]));
  }
  std::printf("%-26s %14s %14s %8.2f (in memory / engine)\n", "walk's visits in memory", "", "", median(walkShares));
  return 0;
}

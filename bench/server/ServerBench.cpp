// The same work on the local engine and through the client library over
// the database server: one process's appends, seeks, walk and updates, then
// eight processes appending to and updating one table at once. Prints one
// line per measure: operations per second on each side and the ratio
// server / local.
//
//   bench_server CONNECTION [rows]        (bench/server/run.sh starts a server)
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/TableCreator.h"
#include "platform/xbase-client/ServerSchema.h"
#include "platform/xbase-client/ServerSql.h"
#include "platform/xbase-client/ServerTable.h"

namespace {

// Runs one set of templates over two table types, LocalTable and ServerTable, so both engines do
// identical work and line() can compare their times. main rebuilds the tables on both sides,
// measures one process, then starts this same program again as writer processes. Those open their
// table, wait on a named event and are released together, so their start-up stays out of the time.
// Each kind of measure has its own table, and the grid pages read what the bulk appends have just
// written.
const xbase::FieldSpec fields[] = {{"KEY", 'C', 10, 0}, {"NAME", 'C', 25, 0}, {"CITY", 'C', 20, 0},
                                   {"DAY", 'D', 8, 0}, {"AMOUNT", 'N', 10, 2}, {"GRP", 'C', 4, 0}};
// The measures pick tags by position: tagAt(0), the key, for seeks and updates, and tagAt(1), the
// name, for the walk. Changing the order changes what is measured.
const xbase::TagSpec tags[] = {{"KEY", "KEY", false, false},
                               {"NAME", "UPPER(NAME)+KEY", false, false},
                               {"CITYDAY", "CITY+DTOS(DAY)", false, false},
                               {"DAYKEY", "DTOS(DAY)+KEY", false, false},
                               {"GRP", "GRP+KEY", false, false}};
// Kept within 64, the most handles WaitForMultipleObjects takes in one call.
constexpr int writers = 8;

double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Ten digits to fill the KEY field, so text order is number order. substr(6) on the result gives
// the last four digits.
std::string keyOf(long n) {
  char text[16];
  std::snprintf(text, sizeof text, "%010ld", n);
  return text;
}

// Fills the fields by their position in the array above, from n alone, so both engines get equal
// rows. Answers -1 if the row cannot be started, else what append() gave; rLocked comes back only
// after 10000 tries.
template <class T>
int appendRow(T& table, long n) {
  if (table.appendStart(false) != 0) return -1;
  static const char* const cities[] = {"Ottawa", "Toronto", "Kingston", "Sudbury", "London"};
  table.assignText(0, keyOf(n));
  table.assignText(1, "Name " + std::to_string((n * 7919) % 100003));
  table.assignText(2, cities[n % 5]);
  // Month 1 to 12 and day 1 to 28, so every date exists. For n = 30: 101 + 600 + 2 = 703, last
  // four digits "0703", giving "20240703".
  table.assignText(3, "2024" + keyOf(101 + n % 12 * 100 + n % 28).substr(6));
  table.assignText(4, std::to_string(n % 1000) + ".25");
  table.assignText(5, keyOf(n % 50).substr(6));
  // Only append() is repeated: the row is already filled in, and Sleep(0) gives way to a process
  // that may hold the lock.
  for (int attempt = 0; attempt < 10000; ++attempt) {
    const int rc = table.append();
    if (rc != xbase::rLocked) return rc;
    Sleep(0);
  }
  return xbase::rLocked;
}

// Needs the key tag selected, as it seeks by key, and answers -1 when the key is not found. The
// change is ended by unlock(), whose code is the result. A new name also moves the row in the NAME
// tag, so index work is part of the cost.
template <class T>
int updateRow(T& table, long n) {
  if (table.seek(keyOf(n).c_str()) != 0) return -1;
  for (int attempt = 0; attempt < 10000; ++attempt) {
    const int rc = table.lockRecord(table.recordNumber());
    if (rc == 0) break;
    if (rc != xbase::rLocked) return rc;
    Sleep(0);
  }
  table.assignText(1, "Changed " + std::to_string(n));
  return table.unlock();
}

// Elapsed seconds, not rates; line() divides the counts by them.
struct Measures {
  double append = 0, seek = 0, walk = 0, update = 0;
};

// The order matters: the seeks, the walk and the updates use the rows appended first. rows must be
// at least 1, since it is a divisor below.
template <class T>
Measures run(T& table, long rows) {
  Measures m;
  m.append = seconds([&] {
    for (long i = 1; i <= rows; ++i) appendRow(table, i);
    // Inside the timed part, so work left until the unlock is counted with the appends.
    table.unlock();
  });
  table.selectTag(table.tagAt(0));
  // A fixed seed, so both engines seek the same keys in the same order.
  std::mt19937 random(42);
  m.seek = seconds([&] {
    for (long i = 0; i < rows; ++i) {
      // Keys fall within 1 to rows, so each seek is for a row appended above. Reading a field
      // makes the measure cover fetching the row as well as finding its key.
      table.seek(keyOf(1 + static_cast<long>(random() % rows)).c_str());
      (void)table.fieldText(1);
    }
  });
  table.selectTag(table.tagAt(1));
  m.walk = seconds([&] {
    for (int rc = table.top(); rc == 0 && !table.isEof(); rc = table.skip(1)) (void)table.fieldText(0);
  });
  table.selectTag(table.tagAt(0));
  m.update = seconds([&] {
    // A fifth of the rows, seven keys apart and wrapping round. With 5000 rows the 1000 updates
    // start at key 8 and end at 7000 % 5000 + 1 = 2001, without repeating one.
    for (long i = 1; i <= rows / 5; ++i) updateRow(table, 1 + (i * 7) % rows);
  });
  return m;
}

// The local engine's table with the same surface as the server's.
class LocalTable {
 public:
  // Takes ownership. Every method goes straight through the pointer, so it must hold an open
  // table.
  explicit LocalTable(std::unique_ptr<xbase::Table> t) : table(std::move(t)) {}
  int appendStart(bool memo) { return table->appendStart(memo); }
  int assignText(int j, const std::string& text) { return table->assignText(j, text); }
  int append() { return table->append(); }
  int beginBulk() { return table->beginBulk(); }
  int unlock() { return table->unlock(); }
  int seek(const char* key) { return table->seek(key); }
  int lockRecord(long r) { return table->lockRecord(static_cast<std::uint32_t>(r)); }
  long recordNumber() const { return static_cast<long>(table->recordNumber()); }
  std::string fieldText(int j) { return table->fieldText(j); }
  // A position past the last tag gives nullptr instead of reading beyond the list.
  xbase::Tag* tagAt(std::size_t i) { return i < table->tags().size() ? table->tags()[i] : nullptr; }
  void selectTag(xbase::Tag* t) { table->selectTag(t); }
  int top() { return table->top(); }
  int skip(long n) { return table->skip(n); }
  bool isEof() const { return table->isEof(); }

 private:
  std::unique_ptr<xbase::Table> table;
};

// Appends in bulk mode, as the data directory tool and the long passes
// make them: one batch until the unlock.
template <class T>
double bulkAppends(T& table, long rows) {
  return seconds([&] {
    table.beginBulk();
    for (long i = 1; i <= rows; ++i) appendRow(table, i);
    // The unlock ends the batch, so the time would be incomplete without it.
    table.unlock();
  });
}

constexpr long gridPages = 200;
constexpr int gridRows = 25;

// A grid's page: a seek to a random key, then the rows below it.
template <class T>
double gridPagesOf(T& table, long rows) {
  table.selectTag(table.tagAt(0));
  std::mt19937 random(7);
  return seconds([&] {
    for (long page = 0; page < gridPages; ++page) {
      table.seek(keyOf(1 + static_cast<long>(random() % rows)).c_str());
      // A page that starts near the end is shorter: with 5000 rows, key 4990 gives 11. The equal
      // seeds make both engines read the same short pages.
      for (int r = 0; r < gridRows && !table.isEof(); ++r) {
        (void)table.fieldText(1);
        table.skip(1);
      }
    }
  });
}

// Takes seconds and prints rates. The ratio of rates is the inverse of the ratio of times: 5000
// rows in 1 s locally and 2 s on the server print 5000, 2500 and 0.500.
void line(const char* name, double count, double local, double server) {
  std::printf("%-28s %12.0f %12.0f %8.3f\n", name, count / local, count / server, local / server);
}

// GetTempPathA ends its path with a backslash, so the name follows directly. The process id keeps
// runs apart, which is why writers are told the folder instead of working it out.
std::string tempFolder() {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  std::string folder = std::string(base) + "kvobench-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  return folder;
}

// Rows a writer writes in one block of writes on the server, as the
// program's passes write a step.
constexpr long writerBlockRows = 50;

// A writer: its own range of keys, appended and then each updated; on the
// server, with `isInBlocks`, in blocks of writes. An append another
// writer's block keeps out (answered as locked) is tried again.
int writerRole(const std::string& where, const std::string& connection, int id, long rows, bool isInBlocks) {
  HANDLE start = OpenEventA(SYNCHRONIZE, FALSE, "kvobench-start");
  // Shared by both engines; cutBlock is what differs. The caller has opened its table before this
  // waits, so connecting is not timed. A failed append ends the writer with 3, a failed update
  // with 4.
  auto work = [&](auto& table, auto cutBlock) {
    WaitForSingleObject(start, INFINITE);
    // Writer 0 starts at 1000000 and writer 7 at 8000000, so ranges do not overlap up to a million
    // rows each.
    const long first = 1000000L * (id + 1);
    long written = 0;
    // Counts appends and updates in one sequence and cuts a block at every 50th. With 500 rows a
    // writer makes 1000 writes and 20 cuts.
    auto next = [&] { return ++written % writerBlockRows == 0 ? cutBlock() : 0; };
    for (long i = 0; i < rows; ++i) {
      int rc = appendRow(table, first + i);
      while (rc == xbase::rLocked) {
        Sleep(1);
        rc = appendRow(table, first + i);
      }
      if (rc != 0 || next() != 0) return 3;
    }
    table.unlock();
    table.selectTag(table.tagAt(0));
    for (long i = 0; i < rows; ++i) {
      if (updateRow(table, first + i) != 0 || next() != 0) return 4;
    }
    // Ends the block holding the writes since the last cut, which would otherwise be left open
    // when the process exits.
    return cutBlock();
  };
  // Both runs use the same key ranges, so the run in blocks has a table of its own.
  const std::string name = isInBlocks ? "BLOCKS" : "WRITERS";
  if (connection.empty()) {
    std::unique_ptr<xbase::Table> t;
    if (xbase::Table::open((where + "\\" + name).c_str(), nullptr, t) != 0) return 2;
    LocalTable table(std::move(t));
    return work(table, [] { return 0; });
  }
  xclient::OdbcSession session;
  std::unique_ptr<xclient::ServerTable> table;
  if (session.connect(connection) != 0 || xclient::ServerTable::open(session, name.c_str(), nullptr, table) != 0) return 2;
  // The first block is open before the start signal; later ones are opened by the cut.
  if (isInBlocks && session.beginBlock() != 0) return 2;
  return work(*table, [&] {
    if (!isInBlocks) return 0;
    // The table closes its part before the session ends the block, and a new block begins at once
    // for the next writes.
    table->closeBlock();
    if (session.endBlock() != 0) return 5;
    return session.beginBlock();
  });
}

double runWriters(const std::string& where, const std::string& connection, long rows, bool isInBlocks = false) {
  // Manual reset and not yet signalled: one SetEvent lets every writer through, where an
  // auto-reset event would release just one. It must exist before the writers start, as they only
  // open it by name.
  HANDLE start = CreateEventA(nullptr, TRUE, FALSE, "kvobench-start");
  char self[MAX_PATH];
  GetModuleFileNameA(nullptr, self, MAX_PATH);
  std::vector<HANDLE> processes;
  for (int id = 0; id < writers; ++id) {
    // The quotes keep an empty connection as an argument of its own, so id and rows stay at
    // argv[4] and argv[5]. The trailing word makes argc 7, which main reads as isInBlocks.
    std::string command = "\"" + std::string(self) + "\" --writer \"" + where + "\" \"" + connection + "\" " +
                          std::to_string(id) + " " + std::to_string(rows) + (isInBlocks ? " blocks" : "");
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION info{};
    if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &info)) continue;
    // Only the process handle is needed, for the wait and the exit code.
    CloseHandle(info.hThread);
    processes.push_back(info.hProcess);
  }
  Sleep(3000);  // every writer connected and waiting
  const double elapsed = seconds([&] {
    SetEvent(start);
    // Waits for all of them, so the time runs until the slowest writer has exited.
    WaitForMultipleObjects(static_cast<DWORD>(processes.size()), processes.data(), TRUE, INFINITE);
  });
  for (HANDLE p : processes) {
    DWORD code = 0;
    GetExitCodeProcess(p, &code);
    if (code != 0) std::fprintf(stderr, "a writer ended with %lu\n", code);
    CloseHandle(p);
  }
  CloseHandle(start);
  return elapsed;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 6 && std::string(argv[1]) == "--writer") {
    return writerRole(argv[2], argv[3], std::atoi(argv[4]), std::atol(argv[5]), argc > 6);
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: bench_server CONNECTION [rows]\n");
    return 2;
  }
  const std::string connection = argv[1];
  const long rows = argc > 2 ? std::atol(argv[2]) : 5000;
  const std::string folder = tempFolder();

  xclient::OdbcSession session;
  std::string error;
  // Drops the public schema with everything in it, so CONNECTION must name a database kept for
  // this bench. The steps run left to right and stop at the first failure.
  if (session.connect(connection) != 0 || session.run("DROP SCHEMA public CASCADE") != 0 ||
      session.run("CREATE SCHEMA public") != 0 || xclient::createServerFunctions(session) != 0 ||
      xclient::createServerTable(session, "BENCH", fields, tags, error) != 0 ||
      xclient::createServerTable(session, "WRITERS", fields, tags, error) != 0 ||
      xclient::createServerTable(session, "BLOCKS", fields, tags, error) != 0 ||
      xclient::createServerTable(session, "BULK", fields, tags, error) != 0) {
    std::fprintf(stderr, "the server: %s %s\n", session.lastError().c_str(), error.c_str());
    return 1;
  }
  const std::string benchPath = folder + "\\BENCH";
  const std::string writersPath = folder + "\\WRITERS";
  const std::string bulkPath = folder + "\\BULK";
  // BLOCKS has no local table: the run in blocks is made on the server only and compared with the
  // local writers' earlier time.
  if (xbase::createTable(benchPath.c_str(), fields, tags) != 0 || xbase::createTable(writersPath.c_str(), fields, tags) != 0 ||
      xbase::createTable(bulkPath.c_str(), fields, tags) != 0) {
    std::fprintf(stderr, "could not create the local tables in %s\n", folder.c_str());
    return 1;
  }
  std::unique_ptr<xbase::Table> localTable;
  xbase::Table::open(benchPath.c_str(), nullptr, localTable);
  LocalTable local(std::move(localTable));
  std::unique_ptr<xclient::ServerTable> server;
  xclient::ServerTable::open(session, "BENCH", nullptr, server);

  std::printf("%ld rows, five tags; operations per second\n", rows);
  std::printf("%-28s %12s %12s %8s\n", "measure", "local", "server", "ratio");
  const Measures l = run(local, rows);
  const Measures s = run(*server, rows);
  line("appends", rows, l.append, s.append);
  line("random key seeks", rows, l.seek, s.seek);
  line("walk in tag order", rows, l.walk, s.walk);
  line("locked updates", rows / 5.0, l.update, s.update);
  {
    std::unique_ptr<xbase::Table> localBulk;
    xbase::Table::open(bulkPath.c_str(), nullptr, localBulk);
    LocalTable localBulkTable(std::move(localBulk));
    std::unique_ptr<xclient::ServerTable> serverBulk;
    xclient::ServerTable::open(session, "BULK", nullptr, serverBulk);
    // Each call times itself, so the order in which the two arguments are evaluated does not
    // matter.
    line("appends in bulk mode", rows, bulkAppends(localBulkTable, rows), bulkAppends(*serverBulk, rows));
    line("grid pages of 25 rows", gridPages, gridPagesOf(localBulkTable, rows), gridPagesOf(*serverBulk, rows));
  }

  // 500 rows each by default. Every row is appended and then updated, so eight writers make 2 * 8
  // * 500 = 8000 operations.
  const long perWriter = rows / 10;
  const double localWriters = runWriters(folder, "", perWriter);
  const double serverWriters = runWriters(folder, connection, perWriter);
  line("8 writers: append+update", 2.0 * writers * perWriter, localWriters, serverWriters);
  // The local engine writes every row at once: its writers are the same.
  const double serverBlocks = runWriters(folder, connection, perWriter, true);
  line("8 writers in blocks of 50", 2.0 * writers * perWriter, localWriters, serverBlocks);
  return 0;
}

// How far behind its rows the index on disk is for another program that
// reads the files without the engine's locks. One or four writer processes
// append rows to the five-tag table as fast as the engine lets them, each
// noting when every append was acknowledged; meanwhile this process opens
// the index afresh again and again, walks every tag, and notes which rows
// counted in the table header before the read no tag holds. A row missing
// from a read is as stale as the time since it was acknowledged.
//
// Prints per run the reads, those that could not read the index or found a
// tag out of order while a write of nodes was under way (the index's change
// counter moved meanwhile) and those that did without one (after either the
// reader still has only the last whole index it read),
// and the longest and 99th-percentile staleness over the reads; then the
// medians of the runs for one writer and for four.
//
//   bench_xbase_staleness [seconds per run] [runs]
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "bench/xbase/BenchTable.h"
#include "platform/xbase/EngineApi.h"
#include "platform/xbase/IndexFile.h"
#include "platform/xbase/Result.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

long long nowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "bench_xbase_staleness: %s failed\n", what);
  std::exit(1);
}

// A writer: appends for `seconds`, then writes its log of (record,
// acknowledged at) pairs.
int writeRows(const std::string& path, double seconds, const std::string& log, int writer) {
  xbase::EngineBlock block {};
  code4initLow(&block, "", 6300);
  xbase::Table* t = d4open(&block, path.c_str());
  if (!t) return 10;
  xbase::Field* f[6];
  for (int j = 0; j < 6; ++j) f[j] = d4fieldJ(t, j + 1);
  static const char* cities[] = {"TORONTO", "OTTAWA", "KINGSTON", "SUDBURY", "WINDSOR", "LONDON", "BARRIE"};
  std::vector<long long> acknowledged;  // record, time, record, time, ...
  const long long end = nowNs() + static_cast<long long>(seconds * 1e9);
  unsigned state = 2654435761u * static_cast<unsigned>(writer + 1);
  for (long i = 0; nowNs() < end; ++i) {
    state = state * 1664525u + 1013904223u;
    char key[32], name[32], day[16], group[8];
    std::snprintf(key, sizeof key, "%d%09ld", writer % 10, i % 1000000000);
    std::snprintf(name, sizeof name, "PATIENT %c%c %08u", 'A' + static_cast<int>(state % 26),
                  'A' + static_cast<int>((state >> 8) % 26), state >> 4);
    std::snprintf(day, sizeof day, "%04u%02u%02u", 1930 + (state >> 3) % 90, 1 + (state >> 9) % 12,
                  1 + (state >> 13) % 28);
    std::snprintf(group, sizeof group, "G%02u", (state >> 17) % 40);
    int rc = xbase::rLocked;
    for (int attempt = 0; attempt < 5000 && rc == xbase::rLocked; ++attempt) {
      d4appendStart(t, 0);
      f4memoAssign(f[0], key);
      f4memoAssign(f[1], name);
      f4memoAssign(f[2], cities[state % 7]);
      f4memoAssign(f[3], day);
      f4memoAssign(f[4], group);
      f4assignLong(f[5], i);
      rc = d4append(t);
    }
    if (rc != 0) return 11;
    acknowledged.push_back(d4recNo(t));
    acknowledged.push_back(nowNs());
  }
  d4close(t);
  code4initUndo(&block);
  std::ofstream out(log, std::ios::binary);
  out.write(reinterpret_cast<const char*>(acknowledged.data()),
            static_cast<std::streamsize>(acknowledged.size() * sizeof(long long)));
  return out ? 0 : 12;
}

struct Read {
  long long at = 0;
  bool isWhole = false;
  std::vector<std::uint32_t> missing;  // records counted before the read that some tag lacks
};

std::uint32_t countInHeader(const std::string& path) {
  xbase::OsFile dbf;
  unsigned char h[8] = {};
  if (!dbf.openReadOnly((path + ".DBF").c_str()) || dbf.read(0, h, sizeof h) != 8) return 0;
  return h[4] | (h[5] << 8) | (h[6] << 16) | (static_cast<std::uint32_t>(h[7]) << 24);
}

std::uint32_t indexCounter(const std::string& path) {
  xbase::OsFile cdx;
  unsigned char h[12] = {};
  if (!cdx.openReadOnly((path + ".CDX").c_str()) || cdx.read(0, h, sizeof h) != 12) return 0;
  return h[8] | (h[9] << 8) | (h[10] << 16) | (static_cast<std::uint32_t>(h[11]) << 24);
}

enum class Outcome { whole, tornByAWrite, unreadable };

bool walkIndex(const std::string& path, std::uint32_t counted, Read& read);

// One read of the whole index as another program makes it, at any moment.
// One that cannot read the index or finds a tag out of order was torn by a
// write of nodes when the index's change counter moved meanwhile.
Outcome readIndex(const std::string& path, Read& read) {
  read.at = nowNs();
  const std::uint32_t counted = countInHeader(path);
  const std::uint32_t counter = indexCounter(path);
  if (walkIndex(path, counted, read)) return Outcome::whole;
  return indexCounter(path) != counter ? Outcome::tornByAWrite : Outcome::unreadable;
}

bool walkIndex(const std::string& path, std::uint32_t counted, Read& read) {
  xbase::IndexFile index;
  if (!index.open((path + ".CDX").c_str())) return false;
  std::vector<unsigned char> held(counted + 1u, 0);
  std::size_t tags = 0;
  for (auto& pTag : index.tags()) {
    ++tags;
    xbase::IndexCursor cursor;
    int rc = index.first(*pTag, cursor);
    for (; rc == xbase::rSuccess; rc = index.next(*pTag, cursor)) {
      if (cursor.record <= counted) ++held[cursor.record];
    }
    if (rc != xbase::rEof) return false;
  }
  for (std::uint32_t r = 1; r <= counted; ++r) {
    if (held[r] < tags) read.missing.push_back(r);
  }
  return true;
}

struct Run {
  int reads = 0, torn = 0, unreadable = 0;
  double longestMs = 0, p99Ms = 0;
  long long rows = 0;
};

pid_t spawnWriter(const char* self, const std::string& path, double seconds, const std::string& log, int writer) {
  std::string secondsText = std::to_string(seconds), writerText = std::to_string(writer);
  const char* argv[] = {self, "--writer", path.c_str(), secondsText.c_str(), log.c_str(), writerText.c_str(), nullptr};
  pid_t pid = -1;
  check(posix_spawn(&pid, self, nullptr, nullptr, const_cast<char**>(argv), environ) == 0, "starting a writer");
  return pid;
}

Run measure(const char* self, const std::filesystem::path& folder, int writers, double seconds) {
  const std::string path = (folder / "BENCH").string();
  check(createBenchTable(path) == 0, "create");
  std::vector<pid_t> children;
  for (int w = 0; w < writers; ++w) {
    children.push_back(spawnWriter(self, path, seconds, (folder / ("W" + std::to_string(w) + ".LOG")).string(), w));
  }
  std::vector<Read> reads;
  Run run;
  for (std::size_t alive = children.size(); alive > 0;) {
    Read read;
    Outcome outcome = readIndex(path, read);
    read.isWhole = outcome == Outcome::whole;
    if (outcome == Outcome::tornByAWrite) ++run.torn;
    if (outcome == Outcome::unreadable) ++run.unreadable;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    reads.push_back(std::move(read));
    ++run.reads;
    alive = 0;
    for (pid_t& pid : children) {
      int status = 0;
      if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
        check(WIFEXITED(status) && WEXITSTATUS(status) == 0, "a writer");
        pid = -1;
      }
      if (pid > 0) ++alive;
    }
  }
  std::vector<long long> acknowledgedAt;
  for (int w = 0; w < writers; ++w) {
    const std::filesystem::path log = folder / ("W" + std::to_string(w) + ".LOG");
    std::vector<long long> pairs(std::filesystem::file_size(log) / sizeof(long long));
    std::ifstream in(log, std::ios::binary);
    in.read(reinterpret_cast<char*>(pairs.data()), static_cast<std::streamsize>(pairs.size() * sizeof(long long)));
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
      std::size_t record = static_cast<std::size_t>(pairs[i]);
      if (acknowledgedAt.size() <= record) acknowledgedAt.resize(record + 1, 0);
      acknowledgedAt[record] = pairs[i + 1];
      ++run.rows;
    }
  }
  // A read that finds no whole index leaves the reader with the last one it
  // found: as stale as the oldest row that one lacked, or its own time.
  std::vector<double> staleness;
  long long lastOldest = reads.empty() ? 0 : reads.front().at;
  for (const Read& read : reads) {
    if (read.isWhole) {
      lastOldest = read.at;
      for (std::uint32_t r : read.missing) {
        if (r < acknowledgedAt.size() && acknowledgedAt[r] != 0) lastOldest = std::min(lastOldest, acknowledgedAt[r]);
      }
    }
    staleness.push_back(static_cast<double>(read.at - lastOldest) / 1e6);
  }
  std::sort(staleness.begin(), staleness.end());
  if (!staleness.empty()) {
    run.longestMs = staleness.back();
    run.p99Ms = staleness[staleness.size() * 99 / 100];
  }
  return run;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 6 && std::string(argv[1]) == "--writer") {
    return writeRows(argv[2], std::atof(argv[3]), argv[4], std::atoi(argv[5]));
  }
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  const int runs = argc > 2 ? std::atoi(argv[2]) : 3;
  const std::string self = std::filesystem::canonical("/proc/self/exe").string();
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("kvo-xbase-staleness-" + std::to_string(getpid()));
  std::printf("%-8s %4s %8s %7s %11s %11s %11s %8s\n", "writers", "run", "rows", "reads", "torn", "unreadable",
              "longest ms", "p99 ms");
  for (int writers : {1, 4}) {
    std::vector<double> longest, p99, torn, unreadable;
    for (int r = 0; r < runs; ++r) {
      const std::filesystem::path folder = base / (std::to_string(writers) + "-" + std::to_string(r));
      std::filesystem::create_directories(folder);
      Run run = measure(self.c_str(), folder, writers, seconds);
      std::filesystem::remove_all(folder);
      std::printf("%-8d %4d %8lld %7d %11d %11d %11.1f %8.1f\n", writers, r + 1, run.rows, run.reads, run.torn,
                  run.unreadable, run.longestMs, run.p99Ms);
      longest.push_back(run.longestMs);
      p99.push_back(run.p99Ms);
      torn.push_back(run.torn);
      unreadable.push_back(run.unreadable);
    }
    std::printf("%-8d %4s %8s %7s %11.0f %11.0f %11.1f %8.1f\n", writers, "med", "", "", median(torn), median(unreadable),
                median(longest), median(p99));
  }
  std::filesystem::remove_all(base);
  return 0;
}

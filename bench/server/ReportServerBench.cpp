// Times the report of one doctor's month to PDF on a folder and on the
// database server side by side: the practice (25,000 patients by default,
// about 100,000 claims) is written on a folder, copied to the server with
// KVODATA --server --copy, and the report run three times over the folder
// and three times through the client library, as a workstation started
// with /C prints it.
//
//   bench_report_server [patients] [folder] --server CONNECTION
//
// bench/server/practice.sh bench_report_server [patients] starts a
// throwaway server for it.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/report/DoctorMonth.h"
#include "platform/report/core/XbaseRowSource.h"
#include "platform/report/server/ServerRowSource.h"
#include "tests/xbase_client/ClientLibrary.h"

using namespace kvo::report;
namespace fs = std::filesystem;

namespace {

// The text after `--server`, taken out of the arguments with what follows it.
std::string connectionArgument(int& argc, char** argv) {
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::string(argv[i]) != "--server") continue;
    argc = i;
    return argv[i + 1];
  }
  return {};
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  const std::string connection = connectionArgument(argc, argv);
  if (connection.empty()) {
    std::fprintf(stderr, "usage: bench_report_server [patients] [folder] --server CONNECTION\n");
    return 2;
  }
  const int patients = argc > 1 ? std::atoi(argv[1]) : 25000;
  const bool isOwnFolder = argc <= 2;
  const std::string folder = isOwnFolder ? (fs::temp_directory_path() / "kvo-bench-report-server").string() : argv[2];
  if (isOwnFolder && !bench::removePractice(folder)) return 1;
  if (!bench::makePractice(folder, patients)) return 1;
  if (runKvodata("\"" + folder + "\" --server \"" + connection + "\" --copy") != 0) {
    std::fprintf(stderr, "KVODATA could not copy %s to the server\n", folder.c_str());
    return 1;
  }
  ClientLibrary client;
  std::string problem;
  if (!client.connect(connection, problem)) {
    std::fprintf(stderr, "%s\n", problem.c_str());
    return 1;
  }
  const std::string doctor = bench::firstDoctor(folder);
  const RowSourceFactory onServer = reportTableSources();
  const RowSourceFactory onFolder = XbaseRowSource::openLocation;
  int status = 0;
  std::vector<double> seconds[2];
  std::vector<std::string> pages[2];
  for (int side = 0; side < 2; ++side) {
    for (int run = 0; run < 3; ++run) {
      bench::Timing timing;
      if (!bench::runDoctorMonth(folder, doctor, side == 0 ? onFolder : onServer, timing)) return 1;
      std::printf("%-6s run %d: %.3f s, %d claims read, %d printed on %zu pages, PDF %zu bytes\n",
                  side == 0 ? "folder" : "server", run + 1, timing.seconds, timing.report.recordsRead,
                  timing.report.recordsSelected, timing.report.pages.size(), timing.pdfBytes);
      seconds[side].push_back(timing.seconds);
      pages[side].clear();
      for (const auto& page : timing.report.pages) pages[side].insert(pages[side].end(), page.begin(), page.end());
    }
  }
  if (pages[0] != pages[1]) {
    std::printf("the server's pages differ from the folder's\n");
    status = 1;
  }
  std::printf("median: folder %.3f s, server %.3f s (goal on the server: under 3 s)\n", median(seconds[0]),
              median(seconds[1]));
  if (isOwnFolder && !bench::removePractice(folder)) status = 1;
  return status;
}

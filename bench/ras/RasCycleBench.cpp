// Times one transmission cycle of the dial-up session against a central
// server that is a folder of the same disk, as the demo practice's station
// reaches it (Network=Folder): a few files received (an error report, a
// laboratory result file, a mail message) and a few sent (a claim file, an
// eligibility request, a requisition batch), each through the copy
// utility. It prints the time of each stage (from the start to the log-on,
// the connection test, the transfers, the end of the account) and the
// progress lines the status bar showed, the last of which is the session's
// closing message.
//   bench_ras [cycles]      (default 3)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/comms/MakeRasTree.h"
#include "app/comms/RasSession.h"
#include "app/documents/FormWindow.h"
#include "framework/core/Clock.h"
#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/harness/TempFolder.h"

using kvo::test::DocumentHarness;

namespace {

constexpr double kGoalSeconds = 5.0;
constexpr const char* kAccount = "1234";

double now() {
  static LARGE_INTEGER frequency{};
  if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void writeFile(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

void makeFolders(const std::string& base, const std::vector<std::string>& folders) {
  for (const std::string& f : folders) {
    std::size_t at = 0;
    while (at != std::string::npos) {
      at = f.find('\\', at + 1);
      CreateDirectoryA((base + "\\" + f.substr(0, at)).c_str(), nullptr);
    }
  }
}

class ProgressLines : public FormWindow {
 public:
  ProgressLines() : FormWindow(0, Rect(0, 0, 0, 0)) {}
  void showText(String& text) override {
    const std::string line = text.pText() ? text.pText() : "";
    if (!line.empty()) lines.push_back({now(), line});
  }
  std::vector<std::pair<double, std::string>> lines;
};

class Owner : public Object {
 public:
  void done(Event&) { isDone = 1; }
  void failed(Event&) { isFailed = 1; }
  int isDone = 0;
  int isFailed = 0;
};

// One cycle on a fresh practice and server folder; the seconds it took, or
// a negative number when it did not end.
double cycle(int run) {
  DocumentHarness d;
  kvo::test::TempFolder server{"kvobench-srv-"};
  const std::string share = server.path() + "\\KVODR00$";
  CreateDirectoryA(share.c_str(), nullptr);
  makeFolders(share, {"OUT\\NT", "OUT\\MSG", "OUT\\CODE", "DRS\\1234\\OUT\\MOH", "DRS\\1234\\OUT\\LAB",
                      "DRS\\1234\\OUT\\OBEC", "DRS\\1234\\OUT\\MSG", "DRS\\1234\\OUT\\CODE", "IN\\MOH", "IN\\LAB",
                      "IN\\OBEC", "IN\\MSG"});
  writeFile(share + "\\OUT\\NT\\ONLINE.TXT", "up");
  const std::string data = d.dataDirectory();
  const std::string ini = data + "KVO.INI";
  std::ofstream(ini, std::ios::binary) << "[RAS]\r\nEnableServer=1\r\nDialler=Network\r\nNetwork=Folder\r\n"
                                       << "ShareDrive=" << share << "\r\nOsFlavour=NT\r\n";
  IniFile::setPath(String(ini.c_str()));
  makeFolders(data, {"RAS\\DRS\\1234\\OUT\\MOH", "RAS\\DRS\\1234\\OUT\\LAB", "RAS\\OUT\\OBEC"});
  writeFile(share + "\\DRS\\1234\\OUT\\MOH\\E1234567.001", std::string(4000, 'E'));
  writeFile(share + "\\DRS\\1234\\OUT\\LAB\\L0000001.001", std::string(12000, 'L'));
  writeFile(share + "\\OUT\\MSG\\M0000001.001", std::string(800, 'M'));
  writeFile(data + "RAS\\DRS\\1234\\OUT\\MOH\\H1234567.001", std::string(6000, 'H'));
  writeFile(data + "RAS\\DRS\\1234\\OUT\\LAB\\R0000001.001", std::string(900, 'R'));
  writeFile(data + "RAS\\OUT\\OBEC\\A0000001.001", std::string(1500, 'A'));

  Clock::useSystem();
  auto* progress = new ProgressLines;
  auto session = std::make_unique<RasSession>(progress);
  Owner owner;
  CallBack done(&Owner::done, &owner, evTransferDone);
  CallBack failed(&Owner::failed, &owner, evTransferFailed);
  session->addListener(done);
  session->addListener(failed);
  session->setUser(String(kAccount));
  session->setPassword(String("secret"));
  makeRasTree(*session, 0, 4, 0);

  const double begin = now();
  double loggedOn = 0, tested = 0, transferred = 0;
  session->start(1, 0);
  d.gui().pumpUntil(
      [&] {
        const double t = now() - begin;
        if (!loggedOn && session->connected) loggedOn = t;
        if (!tested && session->state == RasSession::kTransfer) tested = t;
        if (!transferred && owner.isDone) transferred = t;
        return (owner.isDone || owner.isFailed) && !session->isBusy();
      },
      120000);
  const double total = now() - begin;
  const bool ended = owner.isDone && !session->isBusy();
  std::printf("cycle %d: %s\n", run, ended ? "done" : "did not end");
  std::printf("  dial and log-on        %6.2f s\n", loggedOn);
  std::printf("  connection test        %6.2f s\n", tested - loggedOn);
  std::printf("  transfers (6 files)    %6.2f s\n", transferred - tested);
  std::printf("  end of the account     %6.2f s\n", total - transferred);
  std::printf("  whole cycle            %6.2f s\n", total);
  for (const auto& [at, line] : progress->lines) std::printf("    %6.2f  %s\n", at - begin, line.c_str());
  int completed = 0;
  for (Record& row : d.rows(tbl::kRaslog))
    completed += DocumentHarness::str(row, col::raslog::kStatus) == "Completed" ? 1 : 0;
  std::printf("  communication log: %d rows completed (a session and 6 files)\n", completed);
  session.reset();
  IniFile::setPath(String());
  return ended ? total : -1.0;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::atoi(argv[1]) : 3;
  double worst = 0;
  for (int run = 1; run <= runs; ++run) {
    const double seconds = cycle(run);
    if (seconds < 0) return 1;
    if (seconds > worst) worst = seconds;
  }
  std::printf("slowest of %d cycles: %.2f s (goal under %.1f s): %s\n", runs, worst, kGoalSeconds,
              worst < kGoalSeconds ? "met" : "NOT met");
  return worst < kGoalSeconds ? 0 : 1;
}

// Queues every private and insured account of a large practice and lets the
// payment applier work them off at idle time, as the program does after the
// support operation that re-applies every payment. Prints the longest idle
// step, how many steps took longer than the goal, and the items applied per
// second.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/accounts/PaymentApplier.h"
#include "app/claims/ClaimLayout.h"
#include "framework/core/Clock.h"
#include "framework/core/Qel.h"
#include "bench/server/ServerPractice.h"
#include "framework/data/DataBase.h"
#include "schema/Catalogue.h"
#include "schema/Columns.h"
#include "tests/harness/DataFolder.h"
#include "tests/harness/GuiHarness.h"
#include "tests/harness/TestApplic.h"
#include "tools/mkdata/Calendar.h"
#include "tools/mkdata/DataDirectory.h"
#include "tools/mkdata/EngineStore.h"

namespace {

constexpr double kGoalMilliseconds = 5.0;
// Wine's server writes the registry out every 30 s when it changed.
constexpr double kRegistrySaveMilliseconds = 31000.0;

class BenchFrame : public kvo::test::TestApplic {
 public:
  BenchFrame() : TestApplic("KVO payments benchmark") {}
  String tablePath(int tableId, int) override {
    const schema::Table* table = schema::tableById(tableId);
    return table ? String((folder + "\\" + table->pName).c_str()) : String();
  }
  std::string folder;
};

double now() {
  static LARGE_INTEGER frequency{};
  if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER counter;
  QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::unique_ptr<DataBase> openTable(const std::string& folder, const char* name) {
  String path((folder + "\\" + name).c_str());
  std::unique_ptr<DataBase> table(DataBase::open(path));
  table->selectIndex(0);
  table->goTop();
  return table;
}

void next(DataBase& table) {
  String key = table.getString(0);
  int one = 1;
  table.skip(key, one, 0);
  if (one != 1) table.goEof();
}

// Every claim of program 3 or 4, as the re-application queues them; answers
// the claims queued and counts their service items.
int queueAccounts(const std::string& folder, PaymentApplier& applier, long& items) {
  std::map<std::string, std::string> providers;
  for (auto doctors = openTable(folder, "DOCTOR"); !doctors->isEof(); next(*doctors)) {
    providers[doctors->getString(col::doctor::kKey).pText()] = doctors->getString(col::doctor::kProvider).pText();
  }
  int claims = 0;
  for (auto table = openTable(folder, "CLAIM"); !table->isEof(); next(*table)) {
    const long program = table->getLong(col::claim::kPayprog);
    if (program != payprogram::kPrivate && program != payprogram::kInsured) continue;
    Record rec;
    rec.setString(table->getString(col::claim::kClaimkey), claimrec::kClaimKey);
    rec.setString(table->getString(col::claim::kPatkey), claimrec::kClaimPatient);
    rec.setString(table->getString(col::claim::kPayer), claimrec::kPayer);
    rec.setString(table->getString(col::claim::kAccount), claimrec::kAccount);
    rec.setLong(program, claimrec::kPayProgram);
    rec.setString(String(providers[table->getString(col::claim::kDoctor).pText()].c_str()), claimrec::kDoctorProvider);
    Record none;
    applier.queueClaimChange(none, rec);
    ++claims;
  }
  for (auto table = openTable(folder, "SERVICE"); !table->isEof(); next(*table)) {
    const long program = table->getLong(col::service::kPayprog);
    if (program == payprogram::kPrivate || program == payprogram::kInsured) ++items;
  }
  return claims;
}

int settledClaims(const std::string& folder) {
  int settled = 0;
  for (auto table = openTable(folder, "CLAIM"); !table->isEof(); next(*table)) {
    const long program = table->getLong(col::claim::kPayprog);
    if ((program == payprogram::kPrivate || program == payprogram::kInsured) &&
        table->getString(col::claim::kStatus) == "A")
      ++settled;
  }
  return settled;
}

bool isWine() {
  HMODULE ntdll = GetModuleHandleA("ntdll.dll");
  return ntdll && GetProcAddress(ntdll, "wine_get_version");
}

// Every program that starts under Wine changes a few registry keys (its
// display driver's, the font list), and Wine's server writes them out at
// its next periodic save, holding every request of the program for the 25
// to 30 ms that takes. The pass starts after that save, so that it times
// the applier and not Wine's start-up.
void awaitRegistrySave(double programStarted) {
  const double wait = kRegistrySaveMilliseconds - (now() - programStarted);
  if (!isWine() || wait <= 0) return;
  std::printf("waiting %.1f s for Wine's registry save\n", wait / 1000.0);
  Sleep(static_cast<DWORD>(wait));
}

// Under Wine the system's load average shows through drive Z:; it tells
// whether the run had the machine to itself.
void printLoadAverage(const char* when) {
  if (!isWine()) return;
  std::ifstream file("Z:\\proc\\loadavg");
  double one = 0, five = 0, fifteen = 0;
  if (file >> one >> five >> fifteen) std::printf("load average %s: %.2f %.2f %.2f\n", when, one, five, fifteen);
}

int argument(int argc, char** argv, int n, int fallback) { return argc > n ? std::atoi(argv[n]) : fallback; }

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const std::string connection = serverArgument(argc, argv);
  const int patients = argument(argc, argv, 1, 20000);
  const int claims = argument(argc, argv, 2, 100000);
  const int payments = argument(argc, argv, 3, 50000);

  kvo::test::GuiHarness harness([] { return static_cast<Applic*>(new BenchFrame); });
  const double programStarted = now();
  kvo::test::DataFolder data("kvopay-");
  static_cast<BenchFrame*>(harness.window())->folder = data.folder;

  mkdata::DataDirectoryOptions options;
  options.isDemo = true;
  options.demo.today = mkdata::dayNumber({2024, 3, 15});
  options.demo.patients = patients;
  options.demo.accountClaims = claims;
  options.demo.accountPayments = payments;
  mkdata::EngineStore store;
  mkdata::DataDirectoryReport report;
  double started = now();
  if (!mkdata::createDataDirectory(data.folder, options, store, report)) {
    std::printf("the practice could not be made: %s\n", report.error.c_str());
    return 1;
  }
  std::printf("practice: %d patients, %d private and insured claims, %d payments, made in %.1f s\n", patients, claims,
              payments, (now() - started) / 1000.0);
  ServerPractice practice;
  if (!practice.start(data.folder, connection)) return 1;

  Clock::useSystem();
  PaymentApplier applier;
  long items = 0;
  started = now();
  const int queued = queueAccounts(data.folder, applier, items);
  std::printf("queued %d claims in %d accounts in %.1f s; %ld service items\n", queued, applier.queuedChanges(),
              (now() - started) / 1000.0, items);

  awaitRegistrySave(programStarted);
  printLoadAverage("at the start of the pass");
  std::vector<double> steps;
  steps.reserve(static_cast<std::size_t>(items) * 2 + 100000);
  started = now();
  MSG message;
  while (applier.isBusy()) {
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
    const double before = now();
    Qel::idle();
    steps.push_back(now() - before);
  }
  const double elapsed = (now() - started) / 1000.0;
  printLoadAverage("at its end");

  std::vector<double> sorted = steps;
  std::sort(sorted.begin(), sorted.end());
  const auto over = std::count_if(steps.begin(), steps.end(), [](double ms) { return ms > kGoalMilliseconds; });
  auto percentile = [&](double p) { return sorted.empty() ? 0.0 : sorted[static_cast<std::size_t>(p * (sorted.size() - 1))]; };
  std::printf("idle steps: %zu in %.1f s; %.0f items applied per second\n", steps.size(), elapsed,
              elapsed > 0 ? static_cast<double>(items) / elapsed : 0.0);
  std::printf("step: median %.3f ms, 99th %.3f ms, 99.9th %.3f ms, longest %.3f ms; %lld over %.0f ms\n",
              percentile(0.5), percentile(0.99), percentile(0.999), sorted.empty() ? 0.0 : sorted.back(),
              static_cast<long long>(over), kGoalMilliseconds);
  std::printf("settled claims: %d; accounts left to retry: %d\n", settledClaims(data.folder), applier.failedAccounts());
  return applier.failedAccounts() == 0 ? 0 : 1;
}

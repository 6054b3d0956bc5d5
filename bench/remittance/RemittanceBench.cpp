// Times the remittance pass over a remittance of 50,000 items paying the
// claims of one doctor's practice: every claim header matched by its claim
// number, every item posted, the remittance tables written. Prints the
// items per second and the longest step (each step works for about 20 ms).
//   bench_remittance [claims]      (default 25000, about 50,000 items)
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/ministry/ClaimBatchEngine.h"
#include "app/ministry/RemittanceRun.h"
#include "framework/core/Clock.h"
#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"
#include "bench/server/ServerPractice.h"
#include "tests/harness/DataFolder.h"
#include "tests/harness/GuiHarness.h"
#include "tools/mkdata/Calendar.h"
#include "tools/mkdata/DataDirectory.h"
#include "tools/mkdata/EngineStore.h"

namespace {

// Milliseconds from the performance counter. The frequency is fixed while the system runs, so it
// is read on the first call and kept. Only differences between two calls mean anything.
double now() {
  static LARGE_INTEGER frequency{};
  if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

// Takes the run's callbacks without a window: a message is printed and answered at once, so no
// dialog waits for a user while the pass is timed.
class CountingHost : public BatchEngineHost {
 public:
  void appendProgressLine(const String&) override { ++lines; }
  int showMessage(const String& text, const String& title, int, int) override {
    std::printf("message: %s / %s\n", title.pText(), text.pText());
    return 8;
  }
  void callAttention() override {}
  void engineStopped() override {}
  void endOfRun() override {}
  long lines = 0;
};

// A column's text by name. fieldNumber counts from 1 and fieldText from 0, hence the 1 taken off.
// Trailing blanks go, so that padded keys of the two tables compare equal.
std::string field(xbase::Table& t, const char* name) {
  std::string text = t.fieldText(t.fieldNumber(name) - 1);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// One record of 79 characters plus CR LF. Columns count from 1, so {4, "V03"} lands at offset 3,
// right behind "HR1". The kind must be a single character and each text must end by column 79, or
// the record grows longer.
std::string line(const std::string& kind, const std::vector<std::pair<std::size_t, std::string>>& texts) {
  std::string s(79, ' ');
  s.replace(0, 3, "HR" + kind);
  for (const auto& [column, text] : texts) s.replace(column - 1, text.size(), text);
  return s + "\r\n";
}

// Pads with zeros on the left: digits(42, 8) gives "00000042". The width is a minimum, so a larger
// value comes out wider than its field.
std::string digits(long long value, int width) {
  char text[32];
  std::snprintf(text, sizeof text, "%0*lld", width, value);
  return text;
}

// Drops everything but the digits, so "33.70" becomes 3370. This holds only for amounts written
// with two decimals; an empty text gives 0.
long long cents(const std::string& amount) {
  long long value = 0;
  for (char c : amount)
    if (c >= '0' && c <= '9') value = value * 10 + (c - '0');
  return value;
}

// The remittance paying every item of every claim in the data directory.
int writeRemittance(const std::string& data, const std::string& path) {
  std::unique_ptr<xbase::Table> claims, items;
  if (xbase::Table::open((data + "CLAIM").c_str(), nullptr, claims) != xbase::rSuccess) return -1;
  if (xbase::Table::open((data + "SERVICE").c_str(), nullptr, items) != xbase::rSuccess) return -1;
  // Items are gathered by claim key first, because the file needs each claim's items directly
  // behind its header while SERVICE is read in record order.
  std::map<std::string, std::vector<std::string>> lines;
  int count = 0;
  for (std::uint32_t r = 1; r <= items->recordCount(); ++r) {
    if (items->go(r) != xbase::rSuccess) break;
    const std::string date = field(*items, "SERVDATE");
    // The same fee goes in twice, so each item is paid in full: 33.70 becomes "003370" in columns
    // 32 to 37 and "0003370" in columns 38 to 44. A fee of 10,000.00 or more would run into column
    // 38 and lose its last digit to the second amount.
    lines[field(*items, "CLAIMKEY")].push_back(line("5", {{16, date}, {24, "01"}, {26, field(*items, "FEECODE")},
                                                          {30, "A"}, {32, digits(cents(field(*items, "FEESUB")), 6)},
                                                          {38, digits(cents(field(*items, "FEESUB")), 7)}}));
  }
  std::ofstream out(path, std::ios::binary);
  out << line("1", {{4, "V03"}, {22, "20240331"}, {70, "CHQ00001"}});
  for (std::uint32_t r = 1; r <= claims->recordCount(); ++r) {
    if (claims->go(r) != xbase::rSuccess) break;
    // The record number makes the first reference unique: record 12 gives "MOH00000012". The claim
    // number in column 24 is what the pass matches on.
    out << line("4", {{4, "MOH" + digits(r, 8)}, {16, "012345"}, {24, field(*claims, "CLAIMNO")}, {51, "ON"}});
    // A claim without items gets an empty list here and so a header alone. Only items written
    // under a claim are counted.
    for (const std::string& item : lines[field(*claims, "CLAIMKEY")]) {
      out << item;
      ++count;
    }
  }
  return count;
}

}  // namespace

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IONBF, 0);
  const std::string connection = serverArgument(argc, argv);
  const int claims = argc > 1 ? std::atoi(argv[1]) : 25000;
  kvo::test::GuiHarness harness;
  Clock::useSystem();
  kvo::test::DataFolder folder("kvorabench-");
  mkdata::DataDirectoryOptions options;
  options.demo.today = mkdata::dayNumber({2024, 3, 15});
  options.batchClaims = claims;
  mkdata::EngineStore store;
  mkdata::DataDirectoryReport report;
  if (!mkdata::createDataDirectory(folder.folder, options, store, report)) {
    std::printf("no data directory: %s\n", report.error.c_str());
    return 1;
  }
  const std::string data = folder.folder + "\\";
  std::string inbox = data;
  // CreateDirectoryA makes one level at a time, so the path grows part by part.
  for (const char* part : {"RAS\\", "DRS\\", "1234\\", "IN\\", "MOH\\"}) {
    inbox += part;
    CreateDirectoryA(inbox.c_str(), nullptr);
  }
  const std::string path = inbox + "PC1234.001";
  const int items = writeRemittance(data, path);
  // The stream was closed when writeRemittance returned; a file already read-only could not be
  // opened for writing.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  std::printf("remittance of %d items for %d claims\n", items, claims);
  ServerPractice practice;
  if (!practice.start(folder.folder, connection)) return 1;

  CountingHost host;
  RemittanceRun run(host);
  // Provider 012345 repeats column 16 of the claim headers, and group 1234 the inbox folder and
  // the file name. Change them together.
  Record doctor;
  doctor.setString(String("3000000000"), ClaimBatchEngine::DoctorField::kKey);
  doctor.setString(String("HARTLEY"), ClaimBatchEngine::DoctorField::kSurname);
  doctor.setString(String("SUSAN"), ClaimBatchEngine::DoctorField::kFirstName);
  doctor.setString(String("012345"), ClaimBatchEngine::DoctorField::kProvider);
  doctor.setString(String("1234"), ClaimBatchEngine::DoctorField::kGroup);
  run.beginRun(String("3000000001"), String(data.c_str()));
  const double start = now();
  double longest = 0;
  int result = 0;
  long steps = 0;
  // Each call does one slice of the work and answers 0 while more remains, so the longest call is
  // the longest time the program would be held up.
  while (result == 0) {
    const double before = now();
    result = run.processRaFiles(doctor, 0, String());
    longest = std::max(longest, now() - before);
    ++steps;
  }
  const double seconds = (now() - start) / 1000.0;
  std::printf("processed in %.1f s: %.0f items/s, %ld steps, longest step %.1f ms, %d writes failed, %d lines refused\n",
              seconds, items / seconds, steps, longest, run.failedWrites(), run.rejectedLines);
  // Only a result of 1 with no failed write counts as success. Refused lines are printed but leave
  // the exit code alone.
  return result == 1 && run.failedWrites() == 0 ? 0 : 1;
}

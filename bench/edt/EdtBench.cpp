// Times the error-report pass over one received report of a given size in
// the inbox of a doctor with 2,000 batched claims: every claim header looked
// up by its claim number and marked, every item explained. The pass runs
// one record per idle turn, as the communications station's sweep reads it;
// the program prints the time, the number of calls and the longest call.
//   bench_edt [megabytes...]      (default 2 5 10)
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/ministry/EdtResponseProcessor.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

constexpr int kClaims = 2000;

double now() {
  static LARGE_INTEGER frequency{};
  if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::string record(const std::string& start, const std::vector<std::pair<std::size_t, std::string>>& texts) {
  std::string s(79, ' ');
  s.replace(0, start.size(), start);
  for (const auto& [column, text] : texts) s.replace(column - 1, text.size(), text);
  return s + "\r\n";
}

std::string claimNumber(int n) {
  char text[16];
  std::snprintf(text, sizeof text, "%08d", n);
  return text;
}

// A claims error report of about megabytes MB: claim headers in turn over
// the practice's claims, each with two explained items.
std::string errorReport(int megabytes) {
  const std::size_t size = static_cast<std::size_t>(megabytes) * 1024 * 1024;
  std::string bytes = record("HX1V03", {{39, "20240318"}});
  bytes.reserve(size + 1024);
  for (int n = 0; bytes.size() < size; ++n) {
    bytes += record("HXH9876543225AB", {{24, claimNumber(n % kClaims + 1)}, {65, "EH1"}});
    bytes += record("HXTA007A", {{19, "20240301"}, {63, "30AC4"}});
    bytes += record("HXTE079A", {{19, "20240301"}, {65, "EF5EF6"}});
  }
  return bytes + record("HX9TRAILER", {});
}

void run(int megabytes) {
  DocumentHarness d;
  const std::string doctor = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "HARTLEY"}, {col::doctor::kGroupno, "1234"}});
  const std::string patient =
      d.addRow(tbl::kPatient, {{col::patient::kSurname, "BROWN"}, {col::patient::kHealthno, "9876543225"}});
  for (int n = 1; n <= kClaims; ++n) {
    const std::string key = d.addRow(tbl::kClaim, {{col::claim::kDoctor, doctor},
                                                   {col::claim::kPatkey, patient},
                                                   {col::claim::kClaimno, claimNumber(n)},
                                                   {col::claim::kStatus, "T"}});
    for (const char* fee : {"A007", "E079"}) {
      d.addRow(tbl::kService, {{col::service::kClaimkey, key}, {col::service::kFeecode, fee},
                               {col::service::kSuffix, "A"}, {col::service::kServdate, "20240301"}});
    }
  }
  const std::string data = d.frame().dataDirectory;
  for (const char* part : {"RAS", "RAS\\DRS", "RAS\\DRS\\1234", "RAS\\DRS\\1234\\IN", "RAS\\DRS\\1234\\IN\\MOH"}) {
    CreateDirectoryA((data + part).c_str(), nullptr);
  }
  const std::string path = data + "RAS\\DRS\\1234\\IN\\MOH\\EA1234.001";
  const std::string bytes = errorReport(megabytes);
  std::ofstream(path, std::ios::binary) << bytes;
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);

  EdtResponseProcessor p;
  p.openErrorFile = [](const std::string&) {};
  p.setUp();
  for (int i = 0; i < 4; ++i) d.answer(Message::kAnswerOk);
  const double start = now();
  p.beginPass();
  long calls = 0;
  double longest = 0;
  long longestCall = 0;
  bool longestReading = false;
  double longestRecord = 0;  // the longest turn that read a record
  while (!p.isDone()) {
    // What one idle turn does: a record of the open report, else the
    // sweep's next step (the next file, the summary at the end).
    const double before = now();
    const bool reading = p.isReading();
    if (reading) {
      p.readResponseRecord();
    } else {
      p.continueWork();
    }
    const double took = now() - before;
    if (reading) longestRecord = std::max(longestRecord, took);
    if (took > longest) {
      longest = took;
      longestCall = calls;
      longestReading = reading;
    }
    ++calls;
  }
  const double seconds = (now() - start) / 1000.0;
  std::printf("%2d MB (%zu records): %.1f s, %ld calls, longest %.1f ms (call %ld, %s), longest record %.1f ms, "
              "%d claims marked\n",
              megabytes, bytes.size() / 81, seconds, calls, longest, longestCall,
              longestReading ? "reading" : "between files", longestRecord, p.claimErrors);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {2, 5, 10};
  for (int megabytes : sizes) {
    if (megabytes > 0) run(megabytes);
  }
  return 0;
}

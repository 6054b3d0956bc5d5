// Times the incoming laboratory results pass over a number of received
// laboratory 0 result files in one doctor's laboratory inbox: half of them
// for patients of the practice, each answering a sent requisition of two
// tests, half for patients the practice does not have yet. The processor
// is stepped as the communications station's timer steps it; the program
// prints the time, the number of calls and the longest call.
//   bench_labresults [files...]      (default 250 500 1000)
// With KVO_BENCH_STEPS set it takes one step a call and prints the opening
// and the reading steps apart.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/clinical/LabResultProcessor.h"
#include "framework/core/Clock.h"
#include "framework/core/Qel.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

double now() {
  static LARGE_INTEGER frequency{};
  if (frequency.QuadPart == 0) QueryPerformanceFrequency(&frequency);
  LARGE_INTEGER t;
  QueryPerformanceCounter(&t);
  return static_cast<double>(t.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::string digits(int n, int width) {
  char text[16];
  std::snprintf(text, sizeof text, "%0*d", width, n);
  return text;
}

std::string healthNumber(int n) { return "9" + digits(n, 9); }

// Laboratory 0's result file for patient n answering requisition n.
std::string resultFile(int n) {
  std::string text = "LAB.0000000123456\r\n";
  text += std::string(16, ' ') + "PATIENT" + digits(n, 5) + "      GIVEN        F    70/05/20\r\n";
  text += "CITYLAB MEDICAL LABORATORIES\r\n\r\n";
  text += std::string(66, ' ') + digits(n, 8) + "\r\n\r\n";
  text += std::string(67, ' ') + "24/03/14\r\n\r\n";
  text += std::string(66, ' ') + healthNumber(n) + "\r\n\r\n\r\n";
  for (int line = 0; line < 30; ++line) text += "GLUCOSE FASTING          5.2               3.6-6.0       mmol/L\r\n";
  return text + "\x1a";
}

void run(int files) {
  DocumentHarness d;
  namespace pc = col::patient;
  namespace q = col::labreq;
  const std::string doctor = d.addRow(tbl::kDoctor, {{col::doctor::kSurname, "HARTLEY"},
                                                     {col::doctor::kProvider, "123456"},
                                                     {col::doctor::kGroupno, "0000"}});
  for (int n = 0; n < files; n += 2) {
    const std::string patient = d.addRow(tbl::kPatient, {{pc::kSurname, "PATIENT" + digits(n, 5)},
                                                         {pc::kHealthno, healthNumber(n)}});
    const std::string requisition =
        d.addRow(tbl::kLabreq, {{q::kPatient, patient}, {q::kDoctor, doctor}, {q::kStatus, "T"},
                                {q::kReqno, digits(n, 8)}, {q::kProvider, "123456"}, {q::kPlugin, "KVOL0"}});
    for (const char* code : {"GLU", "CREA"}) {
      d.addRow(tbl::kLabreqte, {{col::labreqte::kReqkey, requisition}, {col::labreqte::kTestcode, code}});
    }
  }
  const std::string data = d.dataDirectory();
  const std::string inbox = data + "RAS\\DRS\\123456\\IN\\LAB";
  Qel::rasMakeDir(String(inbox.c_str()));
  for (int n = 0; n < files; ++n) {
    const std::string path = inbox + "\\R" + digits(n, 7) + ".LAB";
    std::ofstream(path, std::ios::binary) << resultFile(n);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
  }
  // The timer's steps measure their slices by the real clock.
  Clock::useSystem();
  LabResultProcessor p;
  p.dataDirectory = [data] { return data; };
  p.setUp();
  // One step a call: the time of the steps that open a file apart from
  // those that read and store it.
  const bool isByStep = std::getenv("KVO_BENCH_STEPS") != nullptr;
  if (isByStep) p.sliceMs = 0;
  double openLongest = 0, readLongest = 0, openTime = 0, readTime = 0;
  const double start = now();
  p.beginPass();
  long calls = 0;
  double longest = 0;
  while (!p.isDone()) {
    const double before = now();
    const bool wasReading = p.isReading();
    p.continueWork();
    const double took = now() - before;
    double& sum = wasReading ? readTime : openTime;
    double& most = wasReading ? readLongest : openLongest;
    sum += took;
    if (took > most) most = took;
    if (took > longest) longest = took;
    ++calls;
  }
  const double seconds = (now() - start) / 1000.0;
  if (isByStep) {
    std::printf("opening %.0f ms (longest %.1f ms), reading and storing %.0f ms (longest %.1f ms)\n", openTime,
                openLongest, readTime, readLongest);
  }
  std::printf("%5d files: %.1f s, %.2f ms a file, %ld calls, longest %.1f ms, %zu reports\n", files, seconds,
              seconds * 1000.0 / files, calls, longest, d.rows(tbl::kLabrepor).size());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {250, 500, 1000};
  for (int files : counts) {
    if (files > 0) run(files);
  }
  return 0;
}

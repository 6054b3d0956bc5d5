// Fuzzes formulas that use each other: every line of the input becomes the formula f<n>,
// which may use the ones before or after it, and the last one prints in the detail band
// of a run over the demo tables. Any input must give a result or a message, quickly.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "platform/report/core/ReportExport.h"
#include "platform/report/core/ReportRunner.h"
#include "platform/report/core/Template.h"
#include "tests/report/DemoPractice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream input(std::string(reinterpret_cast<const char*>(data), size));
  std::string text = "TABLE CLAIM LOCATION \"CLAIM\"\nTABLE PATIENT LOCATION \"PATIENT\"\n"
                     "LINK {CLAIM.PATKEY} TO {PATIENT.PATKEY}\n";
  int count = 0;
  for (std::string line; std::getline(input, line);)
    text += "FORMULA f" + std::to_string(count++) + " = " + line + "\n";
  if (count == 0) return 0;
  std::string last = "{@f" + std::to_string(count - 1) + "}";
  text += "BAND DETAIL\nLINE AT 1 " + last + "\nEND\nBAND REPORTFOOTER\nLINE AT 1 Count(IsBlank(" + last + "))\nEND\n";
  kvo::report::Template t;
  std::string error;
  if (!kvo::report::parseTemplate(text, t, error)) return 0;
  kvo::report::RenderedReport r;
  kvo::report::RunOptions options;
  if (kvo::report::runReport(t, demo::memoryFactory(), options, r, error) == kvo::report::RunResult::Done)
    kvo::report::csvExport(r);
  return 0;
}

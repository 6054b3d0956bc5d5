// Fuzzes the template reader and, for templates it accepts, a run over the demo tables:
// any input must give a result or a message, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/report/core/ReportExport.h"
#include "platform/report/core/ReportRunner.h"
#include "platform/report/core/Template.h"
#include "tests/report/DemoPractice.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  kvo::report::Template t;
  std::string error;
  std::unique_ptr<kvo::report::Node> formula;
  kvo::report::parseFormula(text, formula, error);
  if (!kvo::report::parseTemplate(text, t, error)) return 0;
  if (t.pageLength * t.pageWidth > 20000) return 0;  // large pages only cost time
  kvo::report::RenderedReport r;
  kvo::report::RunOptions options;
  if (kvo::report::runReport(t, demo::memoryFactory(), options, r, error) == kvo::report::RunResult::Done) {
    kvo::report::textExport(r);
    kvo::report::csvExport(r);
    kvo::report::pdfExport(r, t.title);
  }
  return 0;
}

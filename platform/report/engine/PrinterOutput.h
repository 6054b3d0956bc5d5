#pragma once
// Prints a rendered report through GDI on a named printer or the default printer.
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/report/core/ReportRunner.h"

namespace kvo::report {

struct PrinterChoice {
  std::string printerName;  // empty: the default printer
  std::string portName;
  std::vector<char> devMode;  // the driver's settings, or empty
};

// Answers false with a message (and prints nothing further) when the printer cannot be opened or fails.
bool printReport(const RenderedReport& report, const PrinterChoice& printer, int copies, const std::string& title,
                 const std::function<bool()>& isCancelled, std::string& error);

}  // namespace kvo::report

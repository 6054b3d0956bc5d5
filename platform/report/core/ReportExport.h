#pragma once
// The file forms of a rendered report: plain text, comma-separated values and PDF.
#include <string>

#include "platform/report/core/ReportRunner.h"

namespace kvo::report {

enum class ExportFormat { Text, Csv, Pdf };

// Lines without their trailing blanks, CR LF after each, a form feed before every page after the first.
std::string textExport(const RenderedReport& report);
// A title row, then one row per detail record; fields quoted where they hold a comma, a quote, a line break or edge blanks.
std::string csvExport(const RenderedReport& report);
// Letter-size pages in the standard Courier font, one PDF page per report page.
std::string pdfExport(const RenderedReport& report, const std::string& title);

std::string exportReport(const RenderedReport& report, ExportFormat format, const std::string& title);

// Writes the whole text to a temporary file beside the target and then puts it in the
// target's place, so that a failed export never leaves a half-written file.
bool writeFileWhole(const std::string& path, const std::string& content, std::string& error);

// The format a file name asks for by its extension (.CSV, .PDF; anything else is text).
ExportFormat formatForFile(const std::string& path);

}  // namespace kvo::report

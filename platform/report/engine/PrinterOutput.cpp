/*
 * Sends the pages of a report to a printer as one GDI document. It picks the printer, opens a DC,
 * fits the report's columns and rows to the printable area, then draws page after page with
 * drawPageLines. Once StartDocA has succeeded, a cancel or page failure goes through AbortDoc, and
 * a full run ends with EndDoc.
 */
#include "platform/report/engine/PrinterOutput.h"

#include <winspool.h>

#include "platform/report/engine/PageDrawing.h"

namespace kvo::report {

namespace {

struct DcCloser {
  HDC dc;
  ~DcCloser() {
    if (dc) DeleteDC(dc);
  }
};

struct FontHolder {
  HFONT font;
  ~FontHolder() {
    if (font) DeleteObject(font);
  }
};

// The first call only asks for the size, which includes the ending null: a 5-letter name needs 6.
// The resize then drops that null from the string.
std::string defaultPrinter() {
  DWORD size = 0;
  GetDefaultPrinterA(nullptr, &size);
  if (size == 0) return "";
  std::string name(size, '\0');
  if (!GetDefaultPrinterA(name.data(), &size)) return "";
  name.resize(lstrlenA(name.c_str()));
  return name;
}

}  // namespace

bool printReport(const RenderedReport& report, const PrinterChoice& printer, int copies, const std::string& title,
                 const std::function<bool()>& isCancelled, std::string& error) {
  std::string name = printer.printerName.empty() ? defaultPrinter() : printer.printerName;
  if (name.empty()) {
    error = "No printer is installed (there is no default printer)";
    return false;
  }
  // Settings shorter than a DEVMODEA are ignored, and the null pointer then selects the driver's
  // defaults.
  const DEVMODEA* mode = printer.devMode.size() >= sizeof(DEVMODEA) ? reinterpret_cast<const DEVMODEA*>(printer.devMode.data()) : nullptr;
  DcCloser dc{CreateDCA("WINSPOOL", name.c_str(), nullptr, mode)};
  if (!dc.dc) {
    error = "Cannot open the printer " + name + " (system error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  int width = GetDeviceCaps(dc.dc, HORZRES), height = GetDeviceCaps(dc.dc, VERTRES);
  int columns = report.width > 0 ? report.width : 80, rows = report.length > 0 ? report.length : 60;
  // An area of 4800 by 6000 dots with 80 columns and 60 rows gives cells of 60 by 100. Division
  // rounds down, so the grid never exceeds the area.
  int cellWidth = width / columns, cellHeight = height / rows;
  if (cellWidth < 1 || cellHeight < 1) {
    error = "The printer " + name + " has no printable area";
    return false;
  }
  // The font takes nine tenths of the line height, 90 of 100 dots, which leaves space between
  // lines. Declared after dc, it is destroyed before it.
  FontHolder font{createPageFont(cellWidth, cellHeight * 9 / 10)};
  DOCINFOA doc{sizeof doc, title.c_str(), nullptr, nullptr, 0};
  if (StartDocA(dc.dc, &doc) <= 0) {
    error = "The printer " + name + " refused the report (system error " + std::to_string(GetLastError()) + ")";
    return false;
  }
  HGDIOBJ oldFont = SelectObject(dc.dc, font.font);
  // Copies are made by sending the pages again, so 2 pages in 2 copies come out as 1, 2, 1, 2. A
  // count below 1 prints one copy.
  for (int copy = 0; copy < (copies > 0 ? copies : 1); ++copy) {
    for (const auto& page : report.pages) {
      if (isCancelled && isCancelled()) {
        SelectObject(dc.dc, oldFont);
        AbortDoc(dc.dc);
        error = "The report was cancelled";
        return false;
      }
      if (StartPage(dc.dc) <= 0) {
        SelectObject(dc.dc, oldFont);
        AbortDoc(dc.dc);
        error = "The printer " + name + " failed to start a page";
        return false;
      }
      // Selected anew for each page, since StartPage resets the DC's attributes on old Windows
      // versions.
      SelectObject(dc.dc, font.font);
      drawPageLines(dc.dc, page, 0, 0, cellHeight);
      if (EndPage(dc.dc) <= 0) {
        SelectObject(dc.dc, oldFont);
        AbortDoc(dc.dc);
        error = "The printer " + name + " failed to finish a page";
        return false;
      }
    }
  }
  SelectObject(dc.dc, oldFont);
  if (EndDoc(dc.dc) <= 0) {
    error = "The printer " + name + " failed to finish the report";
    return false;
  }
  return true;
}

}  // namespace kvo::report

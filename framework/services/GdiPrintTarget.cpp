/*
 * Prints through a Win32 device context measured in twips. setup obtains the printer's settings,
 * from the dialog or by changing the paper, and builds a new context from them; the font, page and
 * text calls work on that context and do nothing without one. Settings are remembered with the
 * printer's name, so a later paper change starts from them only for the same printer.
 */
#include "framework/services/GdiPrintTarget.h"

#include <winspool.h>

#include <vector>

namespace {

// The printer's settings with the set-up asked for applied; false when the
// user cancelled the dialog. Settings confirmed in the dialog (kept) are the
// base of a later paper change, so the user's choices stay.
bool printerSettings(const char* printer, PrintTarget::Setup what, int paperLength, std::vector<char>& buffer,
                     const std::vector<char>& kept) {
  HANDLE hPrinter = nullptr;
  if (!printer || !*printer || !OpenPrinterA(const_cast<char*>(printer), &hPrinter, nullptr)) {
    // A printer that cannot be opened is not a cancelled dialog: the empty buffer lets setup go on
    // without settings of its own.
    buffer.clear();
    return true;
  }
  HWND owner = GetActiveWindow();
  char* name = const_cast<char*>(printer);
  // Asks for the size first, since drivers append private data and the block is usually larger
  // than DEVMODEA.
  LONG size = DocumentPropertiesA(owner, hPrinter, name, nullptr, nullptr, 0);
  bool confirmed = true;
  std::vector<char> fresh;
  if (size > 0) {
    fresh.assign(static_cast<std::size_t>(size), ' ');
    auto* dm = reinterpret_cast<DEVMODEA*>(fresh.data());
    if (what == PrintTarget::prompt) {
      confirmed = DocumentPropertiesA(owner, hPrinter, name, dm, nullptr, DM_IN_PROMPT | DM_OUT_BUFFER) == IDOK;
    } else {
      // Kept settings are reused only when their size matches what the driver wants now; empty
      // ones never match, as size is above 0 here.
      bool copied = kept.size() == fresh.size();
      if (copied) {
        fresh = kept;
        dm = reinterpret_cast<DEVMODEA*>(fresh.data());
      } else {
        copied = DocumentPropertiesA(owner, hPrinter, name, dm, nullptr, DM_OUT_BUFFER) == IDOK;
      }
      if (copied) {
        PrintTarget::setPaper(*dm, paperLength);
        // Passing the block in and out lets the driver check the new paper and adjust the fields
        // that depend on it.
        DocumentPropertiesA(owner, hPrinter, name, dm, dm, DM_IN_BUFFER | DM_OUT_BUFFER);
      } else {
        fresh.clear();
      }
    }
  }
  ClosePrinter(hPrinter);
  if (confirmed) buffer.swap(fresh);
  return confirmed;
}

}  // namespace

GdiPrintTarget::~GdiPrintTarget() { deleteDc(); }

int GdiPrintTarget::setup(const char* printer, const char*, const char*, Setup what, int paperLength) {
  std::vector<char> settings;
  const std::vector<char> none;
  bool samePrinter = printer && settingsPrinter == printer;
  // A cancelled dialog returns before anything is replaced, so the previous context and settings
  // stay in use.
  if (!printerSettings(printer, what, paperLength, settings, samePrinter ? kept : none)) return 0;
  kept = settings;
  settingsPrinter = printer ? printer : "";
  deleteDc();
  if (printer && *printer) {
    const auto* dm = settings.empty() ? nullptr : reinterpret_cast<const DEVMODEA*>(settings.data());
    hDc = CreateDCA("WINSPOOL", printer, nullptr, dm);
  }
  if (hDc) SetMapMode(hDc, MM_TWIPS);
  // Says only that the user did not cancel; hDc is still null if no context could be made.
  return 1;
}

void GdiPrintTarget::deleteFont() {
  if (!hFont) return;
  // GDI does not delete a font properly while it is selected, so a stock font takes its place
  // first.
  if (hDc) SelectObject(hDc, GetStockObject(SYSTEM_FONT));
  DeleteObject(hFont);
  hFont = nullptr;
}

void GdiPrintTarget::deleteDc() {
  deleteFont();
  if (hDc) DeleteDC(hDc);
  hDc = nullptr;
}

int GdiPrintTarget::selectFont(const LOGFONTA& font) {
  if (!hDc) return 0;
  deleteFont();
  hFont = CreateFontIndirectA(&font);
  if (hFont) SelectObject(hDc, hFont);
  TEXTMETRICA tm{};
  if (!GetTextMetricsA(hDc, &tm)) return 0;
  // The step from one line to the next in twips: a height of 240 with a leading of 10 gives 250.
  return tm.tmHeight + tm.tmExternalLeading;
}

// VERTSIZE is in millimetres, unlike the twips of selectFont, so callers must convert before
// comparing them.
int GdiPrintTarget::pageHeight() { return hDc ? GetDeviceCaps(hDc, VERTSIZE) : 0; }

int GdiPrintTarget::startDoc(const char* documentName) {
  if (!hDc) return 0;
  DOCINFOA info{};
  info.cbSize = sizeof(info);
  info.lpszDocName = documentName;
  // StartDocA answers a job number above 0, or zero or less on failure, so test for greater than
  // 0.
  return StartDocA(hDc, &info);
}

void GdiPrintTarget::startPage() {
  if (!hDc) return;
  StartPage(hDc);
  // Some drivers reset the device context at a new page.
  SetMapMode(hDc, MM_TWIPS);
  if (hFont) SelectObject(hDc, hFont);
}

void GdiPrintTarget::endPage() {
  if (hDc) EndPage(hDc);
}

void GdiPrintTarget::endDoc() {
  if (hDc) EndDoc(hDc);
}

void GdiPrintTarget::textOut(int x, int y, const char* text, int count) {
  if (hDc) TextOutA(hDc, x, y, text, count);
}

/*
 * Plays a printer in memory: setup opens a pretend device context, and the font, page and text
 * calls fill public vectors and counters for a test to inspect. While no context is open those
 * calls record nothing.
 */
#include "framework/services/CapturePrintTarget.h"

#include <cstdlib>

int CapturePrintTarget::setup(const char* p, const char* d, const char* o, Setup what, int paperLength) {
  setups.push_back(std::string(what == prompt ? "prompt " : "paper ") + std::to_string(paperLength));
  // A missing printer still answers 1 but leaves the context as it was, so callers must ask hasDc.
  if (!printerExists) return 1;
  if (what == prompt && cancelDialog) return 0;
  deleteDc();
  printer = p;
  driver = d;
  port = o;
  dcOpen = true;
  return 1;
}

void CapturePrintTarget::deleteDc() {
  deleteFont();
  dcOpen = false;
}

int CapturePrintTarget::selectFont(const LOGFONTA& font) {
  if (!dcOpen) return 0;
  fonts.push_back(font);
  face = font.lfFaceName;
  return std::abs(font.lfHeight);
}

void CapturePrintTarget::deleteFont() { face.clear(); }

int CapturePrintTarget::startDoc(const char* documentName) {
  if (!dcOpen || failStartDoc) return 0;
  documents.push_back(documentName);
  return 1;
}

void CapturePrintTarget::startPage() {
  if (dcOpen) pages.emplace_back();
}

void CapturePrintTarget::endPage() {
  if (dcOpen) ++pagesEnded;
}

void CapturePrintTarget::endDoc() {
  if (dcOpen) ++docsEnded;
}

void CapturePrintTarget::textOut(int, int y, const char* text, int count) {
  if (!dcOpen) return;
  // Text drawn before startPage gets a page of its own rather than being lost.
  if (pages.empty()) pages.emplace_back();
  pages.back().push_back(Line{y, std::string(text, static_cast<std::size_t>(count)), face});
}

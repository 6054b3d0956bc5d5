#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/core/Api.h"
#include "framework/services/PrintTarget.h"

// A printer for tests: records documents, pages, the lines drawn with the
// font they were drawn in, and every font switch. A line is as high as its
// font's height in twips.
class KVO_API CapturePrintTarget : public PrintTarget {
 public:
  struct Line {
    int y;
    std::string text;
    std::string face;
  };

  int setup(const char* printer, const char* driver, const char* port, Setup what,
            int paperLength) override;
  bool hasDc() const override { return dcOpen; }
  void deleteDc() override;
  int selectFont(const LOGFONTA& font) override;
  void deleteFont() override;
  int pageHeight() override { return dcOpen ? pageHeightMm : 0; }
  int startDoc(const char* documentName) override;
  void startPage() override;
  void endPage() override;
  void endDoc() override;
  void textOut(int x, int y, const char* text, int count) override;

  // Script.
  bool printerExists = true;
  bool cancelDialog = false;
  bool failStartDoc = false;
  int pageHeightMm = 279;

  // Record.
  bool dcOpen = false;
  std::string printer, driver, port;
  std::vector<std::string> setups;
  std::vector<std::string> documents;
  std::vector<std::vector<Line>> pages;
  std::vector<LOGFONTA> fonts;
  std::string face;
  int docsEnded = 0;
  int pagesEnded = 0;
};

#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/core/Api.h"
#include "framework/services/PrintTarget.h"

// A Windows printer through the spooler: settings by DocumentPropertiesA,
// drawing on a device context from CreateDCA in twips.
class KVO_API GdiPrintTarget : public PrintTarget {
 public:
  GdiPrintTarget() = default;
  ~GdiPrintTarget() override;

  int setup(const char* printer, const char* driver, const char* port, Setup what,
            int paperLength) override;
  bool hasDc() const override { return hDc != nullptr; }
  void deleteDc() override;
  int selectFont(const LOGFONTA& font) override;
  void deleteFont() override;
  int pageHeight() override;
  int startDoc(const char* documentName) override;
  void startPage() override;
  void endPage() override;
  void endDoc() override;
  void textOut(int x, int y, const char* text, int count) override;

 private:
  HDC hDc = nullptr;
  HFONT hFont = nullptr;
  // The last settings made for settingsPrinter.
  std::string settingsPrinter;
  std::vector<char> kept;
};

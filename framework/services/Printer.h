#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>

#include "framework/services/PrintTarget.h"
#include "framework/services/Stream.h"

// Prints the plain text written through a channel: CR ends a line, FF a
// page, LF is ignored, SI switches to the compressed font and DC2 back to
// the normal one. Fonts and the page divisor come from the sections
// "Kvo Font Normal" and "Kvo Font Compress" of KVO.INI.
class KVO_API Printer : public Stream {
 public:
  using TargetFactory = PrintTarget* (*)();

  Printer(const String& name, const String& mode, int blockSize = 200);
  ~Printer() override;

  int setOption(int option, LONG_PTR value) override;
  long getOption(int option) override;
  int open(int poll) override;
  int write(const char* p, int count) override;
  void close() override;
  int errorText() override;

  // Where new printer streams draw; null restores the Windows printer.
  static void setTargetFactory(TargetFactory factory);
  // The font record of the section of the normal flag, and its divisor.
  static LOGFONTA fontFromIni(bool normal, int& pageAdjust);

  String deviceText;
  std::int16_t normal = 1;
  std::int16_t line = 0;
  std::int16_t linesPerPage = 0;
  std::string lineBuffer;
  std::int16_t lineHeight = 0;
  std::int16_t docOpen = 0;
  std::unique_ptr<PrintTarget> target;

 private:
  int prepare(PrintTarget::Setup what, int paperLength);
  void selectFont();
  void drawLine();
  void newPage();
  void endDocument();
};

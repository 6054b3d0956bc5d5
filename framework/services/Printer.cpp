/*
 * Turns a stream of characters into positioned lines on a print target. write gathers text in
 * lineBuffer, a carriage return draws it and moves down one line, and a form feed or a full page
 * starts the next page. open refuses without a device context, so prepare, reached through
 * setOption, has to come first. selectFont sets lineHeight and linesPerPage together, and both
 * drawing and paging depend on them.
 */
#include "framework/services/Printer.h"

#include <cstring>
#include <new>

#include "framework/core/IniFile.h"
#include "framework/services/GdiPrintTarget.h"
#include "framework/services/PageLayout.h"

namespace {

// A failed allocation gives a null target instead of an exception, which is why the methods below
// test target before using it.
PrintTarget* windowsPrinter() { return new (std::nothrow) GdiPrintTarget(); }

Printer::TargetFactory targetFactory = &windowsPrinter;

// The part of a "printer,driver,port" text at index.
std::string part(const std::string& text, int index) {
  // Steps past one comma for each index: for "Laser,winspool,LPT1:" and index 1, start becomes 6
  // and the result is "winspool". A text with too few commas gives an empty part.
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    std::size_t comma = text.find(',', start);
    if (comma == std::string::npos) return std::string();
    start = comma + 1;
  }
  std::size_t end = text.find(',', start);
  return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

void Printer::setTargetFactory(TargetFactory factory) { targetFactory = factory ? factory : &windowsPrinter; }

Printer::Printer(const String& streamName, const String& mode, int size)
    : Stream(streamName, mode, size), target(targetFactory()) {}

Printer::~Printer() { Printer::close(); }

LOGFONTA Printer::fontFromIni(bool isNormal, int& pageAdjust) {
  const char* section = isNormal ? "Kvo Font Normal" : "Kvo Font Compress";
  String ini = IniFile::path();
  const char* file = ini.pText();
  auto number = [&](const char* key, int fallback) { return String::getProfileInt(section, key, fallback, file); };
  auto byte = [&](const char* key, int fallback) { return static_cast<BYTE>(number(key, fallback)); };
  LOGFONTA f;
  std::memset(&f, 0, sizeof(f));
  // The default of -12 becomes -144, which in twips is 7.2 points; a negative height means
  // character height without internal leading.
  f.lfHeight = number("Height", -12) * 12;
  f.lfWidth = number("Width", 0);
  f.lfEscapement = number("Escapement", 0);
  f.lfOrientation = number("Orientation", 0);
  f.lfWeight = number("Weight", 400);
  f.lfItalic = byte("Italic", 0);
  f.lfUnderline = byte("Underline", 0);
  f.lfStrikeOut = byte("StrikeOut", 0);
  f.lfCharSet = byte("CharSet", 0);
  f.lfOutPrecision = byte("OutPrecision", 2);
  f.lfClipPrecision = byte("ClipPrecision", 1);
  f.lfQuality = byte("Quality", 0);
  f.lfPitchAndFamily = byte("PitchAndFamily", 49);
  String face(section, "FaceName", "Courier 20cpi", file);
  // Copies at most 31 characters, so the last byte, zeroed above, still ends the name.
  std::strncpy(f.lfFaceName, face.pText(), LF_FACESIZE - 1);
  pageAdjust = number("PageAdjust", 180);
  return f;
}

int Printer::setOption(int option, LONG_PTR value) {
  switch (option) {
    case 117:
      deviceText = String(reinterpret_cast<const char*>(value));
      return 1;
    case 113:
      return prepare(PrintTarget::prompt, 0);
    case 114:
      prepare(PrintTarget::paper, static_cast<int>(value));
      return 1;
    default:
      return 1;
  }
}

long Printer::getOption(int option) {
  if (option == 111) return linesPerPage;
  if (option == 114) return target && target->hasDc() ? target->pageHeight() : 0;
  return 0;
}

int Printer::prepare(PrintTarget::Setup what, int paperLength) {
  if (!target) return 1;
  std::string device = deviceText.length() ? deviceText.pText() : String("windows", "device", ",,,", nullptr).pText();
  std::string printer = part(device, 0);
  std::string driver = part(device, 1);
  std::string port = part(device, 2);
  // A print job still open ends before its device context is replaced.
  drawLine();
  endDocument();
  if (!target->setup(printer.c_str(), driver.c_str(), port.c_str(), what, paperLength)) return 0;
  selectFont();
  return 1;
}

void Printer::selectFont() {
  // Both measures start at zero, so they stay zero when there is no device context or the font
  // reports no height.
  linesPerPage = 0;
  lineHeight = 0;
  if (!target || !target->hasDc()) return;
  int pageAdjust = 0;
  LOGFONTA font = fontFromIni(normal != 0, pageAdjust);
  lineHeight = static_cast<std::int16_t>(target->selectFont(font));
  if (lineHeight != 0) linesPerPage = PageLayout::linesPerPage(target->pageHeight(), lineHeight, pageAdjust);
}

int Printer::open(int) {
  lineBuffer.clear();
  line = 0;
  if (!target || !target->hasDc()) return 0;
  if (target->startDoc("KVO Report: Untitled") <= 0) return 0;
  docOpen = 1;
  target->startPage();
  armIdlePoll();
  return 1;
}

void Printer::drawLine() {
  if (target && target->hasDc() && !lineBuffer.empty()) {
    target->textOut(0, -(lineHeight * line), lineBuffer.data(), static_cast<int>(lineBuffer.size()));
  }
  lineBuffer.clear();
}

void Printer::newPage() {
  line = 0;
  if (!target) return;
  target->endPage();
  selectFont();
  target->startPage();
}

int Printer::write(const char* p, int count) {
  for (int i = 0; i < count; ++i) {
    switch (p[i]) {
      case '\n':
        break;
      case '\r':
        drawLine();
        ++line;
        // With linesPerPage 60, rows 0 to 60 are drawn and the page turns when line reaches 61.
        if (line > linesPerPage) newPage();
        break;
      case '\f':
        drawLine();
        newPage();
        break;
      // The pending text is not drawn before the switch, so a whole line appears in the font
      // selected last before its carriage return.
      case '\x0F':
        normal = 0;
        selectFont();
        break;
      case '\x12':
        normal = 1;
        selectFont();
        break;
      default:
        lineBuffer += p[i];
        break;
    }
  }
  return count;
}

void Printer::close() {
  // A last line without a carriage return is still printed. The device context goes last because
  // drawing and ending the document need it.
  drawLine();
  if (!target) return;
  endDocument();
  target->deleteDc();
}

void Printer::endDocument() {
  if (!target) return;
  target->deleteFont();
  // Only a document that open started is ended, and clearing docOpen keeps a later call from
  // ending it twice.
  if (docOpen && target->hasDc()) {
    target->endPage();
    target->endDoc();
  }
  docOpen = 0;
}

int Printer::errorText() { return 302; }

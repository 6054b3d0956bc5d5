#pragma once

#include <windows.h>

#include "framework/core/Api.h"

// Where a printer stream draws: a Windows printer (GdiPrintTarget, the
// default) or, in tests, a capture of pages, lines and fonts.
class KVO_API PrintTarget {
 public:
  // What the printer set-up is asked to do.
  enum Setup { paper = 0, prompt = 1 };

  PrintTarget() = default;
  PrintTarget(const PrintTarget&) = delete;
  PrintTarget& operator=(const PrintTarget&) = delete;
  virtual ~PrintTarget() = default;

  // Prepares the named printer: shows its set-up dialog (prompt) or sets the
  // paper length in millimetres (paper), then opens a device context for it
  // in twips. Answers 0 when the user cancelled the dialog, else 1, also
  // when the printer does not exist (then no device context is open).
  virtual int setup(const char* printer, const char* driver, const char* port, Setup what,
                    int paperLength) = 0;
  virtual bool hasDc() const = 0;
  virtual void deleteDc() = 0;
  // Selects a font made from the record (deleting the previous one) and
  // answers the height of a line: character height plus external leading.
  virtual int selectFont(const LOGFONTA& font) = 0;
  virtual void deleteFont() = 0;
  // Height of the page in millimetres.
  virtual int pageHeight() = 0;
  virtual int startDoc(const char* documentName) = 0;
  virtual void startPage() = 0;
  virtual void endPage() = 0;
  virtual void endDoc() = 0;
  virtual void textOut(int x, int y, const char* text, int count) = 0;

  // The paper fields of a printer's settings: a length from 1 to 250 mm
  // gives a user-defined paper of that length and 215.0 mm width, any other
  // value US Letter.
  static void setPaper(DEVMODEA& dm, int lengthMm);
};

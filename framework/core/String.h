#pragma once

#include <windows.h>

#include "framework/core/OcfRep.h"
#include "framework/core/StringRep.h"

class Window;

// The 8-bit text value of the system (ANSI code page, NUL-terminated) over a
// shared body. No body means the empty text. Every changing operation builds
// a new body and releases the old one, so copies sharing the old body never
// see the change.
class KVO_API String : public OcfRep {
 public:
  String() = default;
  String(const String& other) = default;
  String& operator=(const String& other);
  ~String() override = default;

  // A copy of text; null or "" give the empty text.
  String(const char* text);
  // Text id of a string table (at most 255 characters): the framework's own
  // when fromApplication is 0, else the running program's.
  String(int id, int fromApplication);
  String(int id, HINSTANCE module);
  // A profile setting (at most 255 characters): WIN.INI when file is null,
  // else the private profile file. Always has a body.
  String(const char* section, const char* key, const char* defaultText, const char* file);
  // The caption of w.
  explicit String(Window* w);
  // Item index of the combo box (listBox 0) or list box w.
  String(Window* w, int index, int listBox);
  // The multimedia system's text for an error code.
  explicit String(unsigned long mciError);

  // The same from a system window handle.
  static String windowText(HWND hwnd);
  static String itemText(HWND hwnd, int index, int listBox);
  // Current drive and directory.
  static String getCwd();

  int compare(Object* other) override;
  unsigned int hash() override;
  int isA(ClassType t) override;

  // The text, or null for the empty text without body.
  operator char*() const;
  // The text, "" for the empty text; never null.
  const char* pText() const;
  // Gives the empty text a body holding "", so operator char* is never null.
  String& makeCharPtr();
  // For n > 0: a new body of n + 1 zero bytes, to be filled in place.
  String& makeBuffer(unsigned n);

  unsigned length() const;
  // The decimal number at the start of the text; 0 when there is none or it
  // lies beyond the 32-bit range.
  int value() const;
  // An amount text in whole cents; 0 when it lies beyond the 32-bit range.
  long valueLong() const;

  // Position of the first occurrence of part; -1 when missing or either is empty.
  int subStringIndex(const String& part) const;
  // 1 when the first two characters of a and b compare equal.
  static int soundEx(const String& a, const String& b);

  String& operator+=(const String& b);
  // This text becomes the decimal text of (its value + n).
  String& operator+(long n);
  String& pad(unsigned n);
  String& trim();
  String& lTrim();
  String& subString(unsigned start, unsigned count);
  String& insertAt(const String& text, unsigned position);
  String& expandBuffer(unsigned keep, unsigned n);
  String& upper();
  String& asterisk();
  String& doubleSpace();
  String& raiseLastChar();
  String& increment();
  // Reversible obfuscation of codes the program keeps in its settings; it
  // hides them from casual reading and is no protection.
  String& crypt(int direction);
  // The amount in cents as "%10.2f" text, and the same without trailing zeros.
  String& decimal(long cents);
  String& decimalTrim(long cents);

  static int getProfileInt(const char* section, const char* key, int defaultValue, const char* file);
  // Non-zero on success.
  static int writeProfile(const char* section, const char* key, const char* value, const char* file);

 private:
  StringRep* body() const { return static_cast<StringRep*>(pRep); }
  // Installs text (length n) as this handle's new body.
  void install(const char* text, unsigned n);
};

KVO_API String operator+(const String& a, const String& b);
// Byte-wise equality of the texts (the empty text equals "").
KVO_API bool operator==(const String& a, const String& b);
KVO_API bool operator==(const String& a, const char* b);

/*
 * Builds text from literals, string tables, profile settings, windows and system messages, and
 * edits, compares and converts it. System calls fill a local buffer first; edits likewise assemble
 * their result aside and hand it to install, which puts it in a fresh body, or they drop the body
 * when nothing remains. Reading goes through pText and length, which also work without a body, so
 * the methods need no separate case for the empty text unless they touch the body directly.
 */
#include "framework/core/String.h"

#include <mmsystem.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>

#include "framework/core/Qel.h"
#include "framework/core/WindowHandle.h"

namespace {

// Texts of string tables and profile settings are read into buffers of this
// size, so at most 255 characters are kept.
constexpr int kTextBuffer = 256;

// Obfuscation constant of crypt. Printable characters stay non-zero both
// ways; the one byte that maps to 0 (0x81) is unassigned in code page 1252.
constexpr unsigned char kObfuscation = 0x7F;

unsigned short crcTable[256];

// Each entry is the CRC-16 remainder of one byte, taken low bit first; 0xA001 is the polynomial
// 0x8005 with its bits reversed. Byte 1, for example, ends as 0xC0C1. With the table, hash needs
// one lookup per character instead of eight bit steps.
void buildCrcTable() {
  for (unsigned byte = 0; byte < 256; ++byte) {
    unsigned crc = 0;
    unsigned data = byte;
    for (int bit = 0; bit < 8; ++bit) {
      const bool differs = ((crc ^ data) & 1) != 0;
      crc >>= 1;
      if (differs) crc ^= 0xA001;
      data >>= 1;
    }
    crcTable[byte] = static_cast<unsigned short>(crc);
  }
}

const unsigned short* crc16Table() {
  // A local static is initialised once, on the first call, so the table is filled before anyone
  // reads it and not filled again.
  static const bool built = (buildCrcTable(), true);
  (void)built;
  return crcTable;
}

HINSTANCE programModule() {
  HINSTANCE module = Qel::hInstance();
  return module ? module : GetModuleHandleA(nullptr);
}

bool isBlank(char c) { return c == ' '; }

}  // namespace

String& String::operator=(const String& other) {
  assign(other);
  return *this;
}

String::String(const char* text) {
  if (text && *text) install(text, static_cast<unsigned>(std::strlen(text)));
}

String::String(int id, int fromApplication) : String(id, fromApplication ? programModule() : Qel::moduleDll()) {}

String::String(int id, HINSTANCE module) {
  char buffer[kTextBuffer] = {};
  // An id that is not in the table loads 0 characters and leaves the text without a body.
  const int n = LoadStringA(module, static_cast<UINT>(id), buffer, kTextBuffer);
  if (n <= 0) return;
  buffer[kTextBuffer - 1] = '\0';
  install(buffer, static_cast<unsigned>(std::strlen(buffer)));
}

String::String(const char* section, const char* key, const char* defaultText, const char* file) {
  char buffer[kTextBuffer] = {};
  const char* fallback = defaultText ? defaultText : "";
  if (file)
    GetPrivateProfileStringA(section, key, fallback, buffer, kTextBuffer, file);
  else
    GetProfileStringA(section, key, fallback, buffer, kTextBuffer);
  buffer[kTextBuffer - 1] = '\0';
  install(buffer, static_cast<unsigned>(std::strlen(buffer)));
}

String::String(Window* w) : String(windowText(windowHandleOf(w))) {}

String::String(Window* w, int index, int listBox) : String(itemText(windowHandleOf(w), index, listBox)) {}

String::String(unsigned long mciError) {
  char buffer[kTextBuffer] = {};
  if (!mciGetErrorStringA(static_cast<MCIERROR>(mciError), buffer, kTextBuffer)) return;
  buffer[kTextBuffer - 1] = '\0';
  if (buffer[0]) install(buffer, static_cast<unsigned>(std::strlen(buffer)));
}

String String::windowText(HWND hwnd) {
  String result;
  if (!hwnd) return result;
  const int length = GetWindowTextLengthA(hwnd);
  if (length <= 0) return result;
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  GetWindowTextA(hwnd, buffer.data(), length + 1);
  return String(buffer.c_str());
}

String String::itemText(HWND hwnd, int index, int listBox) {
  if (!hwnd || index < 0) return String();
  const UINT lengthMessage = listBox ? LB_GETTEXTLEN : CB_GETLBTEXTLEN;
  const UINT textMessage = listBox ? LB_GETTEXT : CB_GETLBTEXT;
  // A bad index is answered with LB_ERR or CB_ERR, both -1, so errors and empty items leave by the
  // same test. The length excludes the NUL, hence the extra byte in the buffer.
  const LRESULT length = SendMessageA(hwnd, lengthMessage, static_cast<WPARAM>(index), 0);
  if (length <= 0) return String();
  std::string buffer(static_cast<std::size_t>(length) + 1, '\0');
  SendMessageA(hwnd, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
  buffer.back() = '\0';
  return String(buffer.c_str());
}

String String::getCwd() {
  const DWORD needed = GetCurrentDirectoryA(0, nullptr);
  if (needed == 0) return String();
  std::string buffer(needed + 1, '\0');
  const DWORD n = GetCurrentDirectoryA(needed + 1, buffer.data());
  // The first call counts the NUL and a successful second one does not: a directory of 7
  // characters gives needed 8 and n 7. A larger n means the directory grew in between and did not
  // fit.
  if (n == 0 || n > needed) return String();
  return String(buffer.c_str());
}

// The new body is filled before the old one is released, so text may point into the present body.
// With n 0 the result is a body holding "". If memory runs out, the handle ends without a body,
// which reads as the empty text.
void String::install(const char* text, unsigned n) {
  auto* fresh = new StringRep(n);
  if (fresh && !fresh->pText) {
    delete fresh;
    fresh = nullptr;
  }
  if (fresh && n) std::memcpy(fresh->pText, text, n);
  releaseBody();
  pRep = fresh;
}

// Orders by the system's locale rules through lstrcmpA, whereas operator== compares bytes, so the
// two need not agree on which texts are equal. The empty text sorts before any other, and handling
// it first ensures both bodies exist when they are dereferenced. Anything that is not a String
// gives -1.
int String::compare(Object* other) {
  if (!other || !other->isA(ctString)) return -1;
  const String& b = *static_cast<String*>(other);
  const unsigned mine = length();
  const unsigned theirs = b.length();
  if (!mine && !theirs) return 0;
  if (!mine) return -1;
  if (!theirs) return 1;
  const int order = lstrcmpA(body()->pText, b.body()->pText);
  return order < 0 ? -1 : order > 0 ? 1 : 0;
}

// Starts from 0, so the empty text hashes to 0 and "A" to table entry 0x41. The result fits in 16
// bits.
unsigned int String::hash() {
  const unsigned short* table = crc16Table();
  unsigned crc = 0;
  for (const char* p = pText(); *p; ++p) {
    crc = (crc >> 8) ^ table[(crc ^ static_cast<unsigned char>(*p)) & 0xFF];
  }
  return crc & 0xFFFF;
}

int String::isA(ClassType t) { return t == ctString ? 1 : 0; }

String::operator char*() const { return body() ? body()->pText : nullptr; }

const char* String::pText() const { return body() ? body()->pText : ""; }

String& String::makeCharPtr() {
  if (!body()) install("", 0);
  return *this;
}

// The old text is dropped, not carried over, while n of 0 leaves it as it was. Until the buffer is
// filled, length() is 0.
String& String::makeBuffer(unsigned n) {
  if (n == 0) return *this;
  releaseBody();
  auto* fresh = new StringRep(n);
  if (fresh && !fresh->pText) {
    delete fresh;
    fresh = nullptr;
  }
  pRep = fresh;
  return *this;
}

// Counts up to the first NUL and ignores the size of the body, so a buffer from makeBuffer that
// was filled in place reports what was written to it.
unsigned String::length() const { return body() ? static_cast<unsigned>(std::strlen(body()->pText)) : 0; }

int String::value() const {
  const char* p = pText();
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  std::int64_t number = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    number = number * 10 + (*p - '0');
    // Stopping here keeps the 64-bit number from overflowing on long digit runs. The bound is one
    // above the largest int so that "-2147483648" gets through; the same digits without the minus
    // are refused after the sign is applied.
    if (number > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return 0;
  }
  if (negative) number = -number;
  if (number > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<int>(number);
}

// Digits after the second decimal place are ignored, so a third decimal
// cannot multiply the amount by ten. An amount beyond the 32-bit range is 0.
long String::valueLong() const {
  std::int64_t number = 0;
  // The factor that still turns the digits read so far into cents. "7" gives 7 * 100 = 700, "12.5"
  // gives 125 * 10 = 1250, and "12.345" stops at 1234 * 1.
  int scale = 100;
  int sign = 1;
  bool point = false;
  // Other characters are passed over, so "1,234.50" gives 123450. A minus counts wherever it
  // stands: "5-" gives -500.
  for (const char* p = pText(); *p; ++p) {
    const char c = *p;
    if (c >= '0' && c <= '9') {
      if (point && scale == 1) continue;
      number = number * 10 + (c - '0');
      if (number > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1) return 0;
      if (point) scale /= 10;
    } else if (c == '.') {
      point = true;
    } else if (c == '-') {
      sign = -1;
    }
  }
  const std::int64_t cents = number * scale * sign;
  if (cents > std::numeric_limits<std::int32_t>::max() || cents < std::numeric_limits<std::int32_t>::min()) return 0;
  return static_cast<long>(cents);
}

int String::subStringIndex(const String& part) const {
  if (!length() || !part.length()) return -1;
  const char* found = std::strstr(pText(), part.pText());
  return found ? static_cast<int>(found - pText()) : -1;
}

// Works on copies, since subString changes the text it is called on. The comparison is that of
// compare, so it follows the locale.
int String::soundEx(const String& a, const String& b) {
  String headA(a);
  String headB(b);
  headA.subString(0, 2);
  headB.subString(0, 2);
  return headA.compare(&headB) == 0 ? 1 : 0;
}

String& String::operator+=(const String& b) {
  const unsigned n = length();
  const unsigned m = b.length();
  if (!m) return *this;
  // The joined text is complete before install touches the body, so b may be this very text.
  std::string joined;
  joined.reserve(n + m);
  joined.append(pText(), n).append(b.pText(), m);
  install(joined.data(), n + m);
  return *this;
}

// Changes the text it is called on, unlike the operator+ for two texts, which returns a new one.
// "5" + 3 leaves "8" here; a text without a leading number counts as 0. The sum is 64 bits wide
// and cannot overflow.
String& String::operator+(long n) {
  const long long sum = static_cast<long long>(value()) + n;
  char buffer[32];
  const int written = std::snprintf(buffer, sizeof buffer, "%lld", sum);
  install(buffer, static_cast<unsigned>(written));
  return *this;
}

String operator+(const String& a, const String& b) {
  String result(a);
  result += b;
  return result;
}

bool operator==(const String& a, const String& b) { return std::strcmp(a.pText(), b.pText()) == 0; }

bool operator==(const String& a, const char* b) { return std::strcmp(a.pText(), b ? b : "") == 0; }

// Cuts as well as fills: "abc" becomes "abc  " for n 5 and "ab" for n 2.
String& String::pad(unsigned n) {
  std::string text(pText(), length() < n ? length() : n);
  text.resize(n, ' ');
  install(text.data(), n);
  return *this;
}

String& String::trim() {
  if (!body()) return *this;
  unsigned n = length();
  while (n && isBlank(pText()[n - 1])) --n;
  // An all-space text ends without a body, so operator char* then gives null; lTrim leaves such a
  // text with a body holding "".
  if (n == 0) {
    releaseBody();
    return *this;
  }
  if (n != length()) {
    const std::string text(pText(), n);
    install(text.data(), n);
  }
  return *this;
}

String& String::lTrim() {
  if (!body()) return *this;
  const char* p = pText();
  while (isBlank(*p)) ++p;
  if (p != pText()) {
    const std::string text(p);
    install(text.data(), static_cast<unsigned>(text.size()));
  }
  return *this;
}

String& String::subString(unsigned start, unsigned count) {
  const unsigned n = length();
  if (start >= n || count == 0) {
    releaseBody();
    return *this;
  }
  // Comparing with n - start avoids the sum start + count, which could wrap for a large count.
  // "abcdef" from 4 with count 10 keeps 2 characters, "ef".
  const unsigned kept = n - start < count ? n - start : count;
  if (kept == n) return *this;
  const std::string text(pText() + start, kept);
  install(text.data(), kept);
  return *this;
}

// Overwrites rather than shifting: "XY" at 2 turns "abcdef" into "abXYef". Past the end the gap is
// filled with spaces, so "ab" with "XY" at 4 becomes "ab  XY".
String& String::insertAt(const String& text, unsigned position) {
  const unsigned m = text.length();
  if (!m) return *this;
  std::string result(pText(), length());
  if (result.size() < position + m) result.resize(position + m, ' ');
  result.replace(position, m, text.pText(), m);
  install(result.data(), static_cast<unsigned>(result.size()));
  return *this;
}

// Keeps the first keep characters and fills with spaces up to n: "abcdef" with keep 2 and n 5
// becomes "ab   ". A keep of n or more changes nothing.
String& String::expandBuffer(unsigned keep, unsigned n) {
  if (keep >= n) return *this;
  std::string result(pText(), length() < keep ? length() : keep);
  result.resize(n, ' ');
  install(result.data(), n);
  return *this;
}

String& String::upper() {
  const unsigned n = length();
  if (!n) return *this;
  std::string text(pText(), n);
  // Only a to z are raised; accented letters of the code page stay as they are.
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  install(text.data(), n);
  return *this;
}

String& String::asterisk() {
  const unsigned n = length();
  if (!n) return *this;
  const std::string text(n, '*');
  install(text.data(), n);
  return *this;
}

String& String::doubleSpace() {
  const unsigned n = length();
  if (n < 2) return *this;
  std::string text;
  text.reserve(2 * n - 1);
  for (unsigned i = 0; i < n; ++i) {
    if (i) text.push_back(' ');
    text.push_back(pText()[i]);
  }
  install(text.data(), static_cast<unsigned>(text.size()));
  return *this;
}

// The last character 0xFF is kept: raising it would end the text early.
String& String::raiseLastChar() {
  const unsigned n = length();
  if (!n) return *this;
  std::string text(pText(), n);
  auto last = static_cast<unsigned char>(text.back());
  if (last == 0xFF) return *this;
  text.back() = static_cast<char>(last + 1);
  install(text.data(), n);
  return *this;
}

// Adds one to the number formed by all digits from the first one on, keeping their count. Other
// characters after the first digit are lost: "A-09" becomes "A-10", but "A1-9" becomes "A20". A
// number of nines wraps, "99" to "00", and a text without digits is unchanged.
String& String::increment() {
  const unsigned n = length();
  if (!n) return *this;
  const char* p = pText();
  unsigned first = 0;
  while (first < n && !(p[first] >= '0' && p[first] <= '9')) ++first;
  if (first == n) return *this;
  std::string digits;
  for (unsigned i = first; i < n; ++i)
    if (p[i] >= '0' && p[i] <= '9') digits.push_back(p[i]);
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      break;
    }
    digits[i] = '0';
  }
  std::string result(p, first);
  result += digits;
  install(result.data(), static_cast<unsigned>(result.size()));
  return *this;
}

String& String::crypt(int direction) {
  const unsigned n = length();
  if (!n) return *this;
  // The two offsets, 127 and 129, add up to 256, so in byte arithmetic one direction undoes the
  // other: 'A' (65) becomes 192, and 192 + 129 = 321 wraps back to 65.
  const unsigned char offset = direction ? kObfuscation : static_cast<unsigned char>(256 - kObfuscation);
  std::string text(pText(), n);
  for (char& c : text) c = static_cast<char>(static_cast<unsigned char>(c) + offset);
  install(text.data(), n);
  return *this;
}

String& String::decimal(long cents) {
  // The format is taken from the framework's string table, with "%10.2f" as the fallback. It is
  // given one double, so a table text has to ask for exactly that. With the fallback, 1250 cents
  // become "12.50" after five leading spaces.
  String format(34, 0);
  char buffer[64];
  const int written =
      std::snprintf(buffer, sizeof buffer, format.length() ? format.pText() : "%10.2f", static_cast<double>(cents) / 100);
  if (written < 0) return *this;
  buffer[sizeof buffer - 1] = '\0';
  install(buffer, static_cast<unsigned>(std::strlen(buffer)));
  return *this;
}

String& String::decimalTrim(long cents) {
  decimal(cents);
  unsigned n = length();
  const char* p = pText();
  while (n && p[n - 1] == '0') --n;
  // The zero run stops at the point, so zeros of the whole part survive: "10.00" loses its zeros,
  // then the point, and leaves "10". Leading spaces from decimal stay.
  if (n && p[n - 1] == '.') --n;
  if (n != length()) {
    const std::string text(p, n);
    install(text.data(), n);
  }
  return *this;
}

int String::getProfileInt(const char* section, const char* key, int defaultValue, const char* file) {
  // The system returns an unsigned value; the cast brings a negative default back as negative.
  if (file) return static_cast<int>(GetPrivateProfileIntA(section, key, defaultValue, file));
  return static_cast<int>(GetProfileIntA(section, key, defaultValue));
}

int String::writeProfile(const char* section, const char* key, const char* value, const char* file) {
  // For both system calls a null value deletes the key, and a null key deletes the whole section.
  if (file) return WritePrivateProfileStringA(section, key, value, file) ? 1 : 0;
  return WriteProfileStringA(section, key, value) ? 1 : 0;
}

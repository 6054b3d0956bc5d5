/*
 * Converts secrets between clear text and their stored form. seal encrypts with CryptProtectData
 * and writes the result as tagged base 64; open looks for that tag to choose between decrypting
 * and undoing the older shift with String::crypt. The buffers the system returns are zeroed before
 * they are freed.
 */
#include "framework/services/ProtectedText.h"

#include <windows.h>
#include <wincrypt.h>

#include <vector>

#include "framework/core/String.h"

namespace protectedtext {

namespace {

constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

std::string toBase64(const BYTE* data, DWORD size) {
  std::string out;
  // Three bytes become four digits, with missing bytes taken as zero and marked by "=": the single
  // byte 0x4D gives "TQ==".
  for (DWORD i = 0; i < size; i += 3) {
    const unsigned b0 = data[i];
    const unsigned b1 = i + 1 < size ? data[i + 1] : 0;
    const unsigned b2 = i + 2 < size ? data[i + 2] : 0;
    const unsigned n = (b0 << 16) | (b1 << 8) | b2;
    out += kDigits[(n >> 18) & 63];
    out += kDigits[(n >> 12) & 63];
    out += i + 1 < size ? kDigits[(n >> 6) & 63] : '=';
    out += i + 2 < size ? kDigits[n & 63] : '=';
  }
  return out;
}

int digitValue(char c) {
  for (int i = 0; i < 64; ++i) {
    if (kDigits[i] == c) return i;
  }
  return -1;
}

int fromBase64(const std::string& text, std::vector<BYTE>& out) {
  unsigned n = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    const int v = digitValue(c);
    if (v < 0) return 0;
    // Older bits may run off the top of n, since only the lowest ones are still read. For "TQ==",
    // 12 bits give the byte 0x4D and the last 4 are dropped.
    n = (n << 6) | static_cast<unsigned>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out.push_back(static_cast<BYTE>((n >> bits) & 0xFF));
    }
  }
  return 1;
}

}  // namespace

int isSealed(const std::string& stored) { return stored.rfind(kTag, 0) == 0 ? 1 : 0; }

std::string seal(const std::string& clear) {
  if (clear.empty()) return std::string();
  std::string copy = clear;
  DATA_BLOB in{static_cast<DWORD>(copy.size()), reinterpret_cast<BYTE*>(copy.data())};
  DATA_BLOB out{};
  const BOOL ok = CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out);
  // The copy is wiped before the result is tested, so a failed call leaves no copy behind either.
  wipe(copy);
  if (!ok) return std::string();
  std::string sealed = kTag + toBase64(out.pbData, out.cbData);
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return sealed;
}

std::string shift(const std::string& clear, Shifted shifted) {
  String text(clear.c_str());
  text.crypt(shifted == Shifted::kSettings ? 1 : 0);
  return text.pText();
}

int open(const std::string& stored, std::string& clear, Shifted shifted) {
  clear.clear();
  if (!isSealed(stored)) {
    String text(stored.c_str());
    // The flag is the reverse of the one shift uses for the same store.
    text.crypt(shifted == Shifted::kSettings ? 0 : 1);
    clear = text.pText();
    return 1;
  }
  std::vector<BYTE> bytes;
  // A bare tag with no bytes after it counts as damaged; clear was emptied above and stays so.
  if (!fromBase64(stored.substr(std::char_traits<char>::length(kTag)), bytes) || bytes.empty()) return 0;
  DATA_BLOB in{static_cast<DWORD>(bytes.size()), bytes.data()};
  DATA_BLOB out{};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return 0;
  clear.assign(reinterpret_cast<const char*>(out.pbData), out.cbData);
  SecureZeroMemory(out.pbData, out.cbData);
  LocalFree(out.pbData);
  return 1;
}

void wipe(std::string& text) {
  // clear() alone would only reset the length, and a plain memset could be optimised away.
  if (!text.empty()) SecureZeroMemory(text.data(), text.size());
  text.clear();
}

}  // namespace protectedtext

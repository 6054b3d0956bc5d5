/*
 * Makes and checks the stored forms of passwords. To make one, the password is put in upper case,
 * hashed with a new random salt, and written out with its iteration count and salt. To check one,
 * those parts are read back and the hash is derived again with them, so changing kIterations
 * leaves earlier values checkable. Older forms are accepted too and reported through isOldForm. No
 * state is kept between calls.
 */
#include "app/documents/PasswordHash.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// The length of 4 is also written out in isHashed and parse, so a prefix of another length means
// changing those as well.
constexpr const char* kPrefix = "$p2$";

// PBKDF2-HMAC-SHA256 of the password and salt; 0 when the system refused.
int derive(const String& password, const std::vector<unsigned char>& salt, unsigned long long iterations,
           unsigned char* out, unsigned outLength) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG) != 0) {
    return 0;
  }
  // A working copy, so that the characters handed to the system can be overwritten afterwards.
  std::string text = password.pText();
  const NTSTATUS status = BCryptDeriveKeyPBKDF2(
      algorithm, reinterpret_cast<PUCHAR>(text.data()), static_cast<ULONG>(text.size()),
      const_cast<PUCHAR>(salt.data()), static_cast<ULONG>(salt.size()), iterations, out, outLength, 0);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  // A plain memset could be dropped by the optimiser, because the text is not read again.
  SecureZeroMemory(text.data(), text.size());
  return status == 0;
}

std::string hex(const unsigned char* bytes, std::size_t n) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < n; ++i) {
    text += digits[bytes[i] >> 4];
    text += digits[bytes[i] & 0xF];
  }
  return text;
}

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Succeeds only for a non-empty, even run of hex digits: "3f" gives 3 * 16 + 15 = 63. A bad digit
// returns false with the earlier bytes still in the vector, so bytes counts only after true.
bool unhex(const std::string& text, std::vector<unsigned char>& bytes) {
  if (text.empty() || text.size() % 2) return false;
  bytes.clear();
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = hexValue(text[i]);
    const int low = hexValue(text[i + 1]);
    if (high < 0 || low < 0) return false;
    bytes.push_back(static_cast<unsigned char>(high * 16 + low));
  }
  return true;
}

struct Parsed {
  unsigned long long iterations = 0;
  std::vector<unsigned char> salt;
  std::vector<unsigned char> hash;
};

// Expects a value that isHashed accepted, as the prefix is skipped without a look. In
// "$p2$60000$..." the next "$" is at 9, so the count is the 5 characters from 4.
bool parse(const String& stored, Parsed& parsed) {
  const std::string text = stored.pText();
  const std::size_t iterationsEnd = text.find('$', 4);
  if (iterationsEnd == std::string::npos) return false;
  const std::size_t saltEnd = text.find('$', iterationsEnd + 1);
  if (saltEnd == std::string::npos) return false;
  const std::string iterations = text.substr(4, iterationsEnd - 4);
  // Nine digits fit the number, so stoull cannot throw; the digit test also keeps out the blanks
  // and signs that stoull would take.
  if (iterations.empty() || iterations.size() > 9 ||
      iterations.find_first_not_of("0123456789") != std::string::npos) {
    return false;
  }
  parsed.iterations = std::stoull(iterations);
  return parsed.iterations > 0 && parsed.iterations <= PasswordHash::kMostIterations && unhex(text.substr(iterationsEnd + 1, saltEnd - iterationsEnd - 1), parsed.salt) &&
         unhex(text.substr(saltEnd + 1), parsed.hash);
}

String upperCase(const String& text) {
  String upper(text);
  upper.upper();
  return upper;
}

int isEqualText(const String& a, const String& b) {
  return PasswordHash::isEqual(reinterpret_cast<const unsigned char*>(a.pText()), a.length(),
                               reinterpret_cast<const unsigned char*>(b.pText()), b.length());
}

// Answers 0 for a wrong password and for a failed derivation alike, so a refusal by the system
// never counts as a match.
int matchesHash(const String& password, const Parsed& parsed) {
  unsigned char hash[PasswordHash::kHashBytes];
  if (!derive(password, parsed.salt, parsed.iterations, hash, PasswordHash::kHashBytes)) return 0;
  const int same = PasswordHash::isEqual(hash, PasswordHash::kHashBytes, parsed.hash.data(), parsed.hash.size());
  SecureZeroMemory(hash, sizeof hash);
  return same;
}

}  // namespace

int PasswordHash::isHashed(const String& stored) { return std::strncmp(stored.pText(), kPrefix, 4) == 0; }

String PasswordHash::make(const String& password) {
  std::vector<unsigned char> salt(kSaltBytes);
  if (BCryptGenRandom(nullptr, salt.data(), kSaltBytes, BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) return String();
  unsigned char hash[kHashBytes];
  if (!derive(upperCase(password), salt, kIterations, hash, kHashBytes)) return String();
  // With the present constants this is 4 + 5 + 1 + 32 + 1 + 64 = 107 characters. Whatever stores
  // it must keep them all, since a shortened hash fails in check.
  const std::string text =
      std::string(kPrefix) + std::to_string(kIterations) + "$" + hex(salt.data(), salt.size()) + "$" + hex(hash, kHashBytes);
  return String(text.c_str());
}

int PasswordHash::isEqual(const unsigned char* a, std::size_t aLength, const unsigned char* b, std::size_t bLength) {
  const std::size_t n = aLength > bLength ? aLength : bLength;
  // Unequal lengths count as a difference from the start; otherwise the zeros that pad the shorter
  // text could match real zero bytes at the end of the longer one.
  unsigned difference = aLength == bLength ? 0u : 1u;
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned char x = i < aLength ? a[i] : 0;
    const unsigned char y = i < bLength ? b[i] : 0;
    difference |= static_cast<unsigned>(x ^ y);
  }
  return difference == 0;
}

int PasswordHash::check(const String& password, const String& stored, int& isOldForm) {
  isOldForm = 0;
  if (stored.length() == 0) return 0;
  const String upper = upperCase(password);
  if (!isHashed(stored)) {
    // Set before the comparison, so it is 1 for a wrong password too; callers must look at the
    // return value before they rewrite anything.
    isOldForm = 1;
    return isEqualText(upper, upperCase(stored));
  }
  Parsed parsed;
  if (!parse(stored, parsed) || parsed.hash.size() != kHashBytes) return 0;
  // A password already in upper case is derived once, as a second try would repeat the same hash;
  // one with lower-case letters that fails here is derived again as typed.
  if (matchesHash(upper, parsed)) return 1;
  // A hash made before passwords were hashed in upper case.
  if (isEqualText(upper, password) || !matchesHash(password, parsed)) return 0;
  isOldForm = 1;
  return 1;
}

String PasswordHash::fromScrambledLink(const String& read, int& wasUnscrambled) {
  wasUnscrambled = 0;
  if (read.length() == 0 || isHashed(read)) return read;
  String raw(read);
  // Works on a copy: unless the shifted text turns out to carry the prefix, the value goes back
  // just as it was read.
  raw.crypt(0);
  if (!isHashed(raw)) return read;
  wasUnscrambled = 1;
  return raw;
}

/*
 * Derives a code of nine digits from a secret and a date: readSecret fetches the secret, today
 * supplies the date, and forDay turns both into digits through an HMAC-SHA256. An empty result
 * means there is no code, either for want of a secret or because hashing failed, so callers must
 * not accept an empty answer as a match.
 */
#include "app/shell/DayAccessCode.h"

#include <windows.h>
#include <bcrypt.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/core/Clock.h"
#include "framework/core/List.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "schema/Columns.h"

namespace {

int hmacSha256(const std::string& key, const std::string& message, unsigned char (&out)[32]) {
  BCRYPT_ALG_HANDLE algorithm = nullptr;
  if (BCryptOpenAlgorithmProvider(&algorithm, BCRYPT_SHA256_ALGORITHM, nullptr, BCRYPT_ALG_HANDLE_HMAC_FLAG) != 0) {
    return 0;
  }
  BCRYPT_HASH_HANDLE hash = nullptr;
  // The hashing calls take pointers to non-const bytes, so they get copies; the key's copy is
  // wiped before the return.
  std::string keyBytes = key;
  std::string data = message;
  // Each later step runs only if the ones before it succeeded, while the clean-up below runs in
  // either case.
  int ok = BCryptCreateHash(algorithm, &hash, nullptr, 0, reinterpret_cast<PUCHAR>(keyBytes.data()),
                            static_cast<ULONG>(keyBytes.size()), 0) == 0;
  ok = ok && BCryptHashData(hash, reinterpret_cast<PUCHAR>(data.data()), static_cast<ULONG>(data.size()), 0) == 0;
  ok = ok && BCryptFinishHash(hash, out, sizeof out, 0) == 0;
  if (hash) BCryptDestroyHash(hash);
  BCryptCloseAlgorithmProvider(algorithm, 0);
  SecureZeroMemory(keyBytes.data(), keyBytes.size());
  return ok;
}

}  // namespace

String DayAccessCode::forDay(const String& secret, int year, int month, int day) {
  if (secret.length() == 0) return String();
  char date[16];
  // The fixed width makes the hashed text the same everywhere: 5 March 2024 gives 20240305.
  std::snprintf(date, sizeof date, "%04d%02d%02d", year, month, day);
  unsigned char mac[32];
  if (!hmacSha256(secret.pText(), date, mac)) return String();
  unsigned long long number = 0;
  // Reads the first eight bytes with the highest first, so the number does not depend on the
  // machine's byte order.
  for (int i = 0; i < 8; ++i) number = (number << 8) | mac[i];
  char digits[16];
  // Keeps the last nine decimal digits and pads with zeros, so 42 becomes 000000042.
  std::snprintf(digits, sizeof digits, "%09llu", number % 1000000000ULL);
  SecureZeroMemory(mac, sizeof mac);
  return String(digits);
}

String DayAccessCode::today(const String& secret) {
  const SYSTEMTIME now = Clock::now();
  return forDay(secret, now.wYear, now.wMonth, now.wDay);
}

String DayAccessCode::readSecret(const String& setupTablePath) {
  Vue view;
  List links(1);
  links.insert(new Link(0, Link::linkCharacter, col::setup::kSetupkey, 0, 0));
  links.insert(new Link(1, Link::linkCharacter, col::setup::kSitesecret, 0, 0));
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(setupTablePath));
  view.setDataBases(paths);
  view.body()->indexNumber = 0;
  Record row = view.goBeg();
  return row.getString(1);
}

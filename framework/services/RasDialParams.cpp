/*
 * Clears the dial-parameters record and fills its fixed-width text fields, telling the caller
 * whether a text was cut.
 */
#include "framework/services/RasDialParams.h"

#include <cstring>

namespace {

// Copies at most size - 1 characters; answers 1 when text was longer.
int copyField(char* field, std::size_t size, const char* text) {
  const std::size_t length = text ? std::strlen(text) : 0;
  // One byte is kept for the terminator: a 20-character password in its 15-byte field gives n = 14
  // and the answer 1.
  const std::size_t n = length < size ? length : size - 1;
  if (n) std::memcpy(field, text, n);
  field[n] = '\0';
  return length > n ? 1 : 0;
}

}  // namespace

void RasDialParams::wipe() { SecureZeroMemory(this, sizeof(*this)); }

int RasDialParams::fill(const char* entry, const char* user, const char* pass, const char* domainName) {
  wipe();
  // wipe() zeroed the size as well, so it is set again.
  size = 256;
  int cut = copyField(entryName, sizeof(entryName), entry);
  cut |= copyField(userName, sizeof(userName), user);
  cut |= copyField(password, sizeof(password), pass);
  cut |= copyField(domain, sizeof(domain), domainName);
  return cut;
}

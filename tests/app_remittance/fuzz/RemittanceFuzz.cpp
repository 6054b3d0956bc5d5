// Feeds any bytes to the remittance reader in two block sizes, and its two
// halves to the comparison of copies: every input must give records or
// errors, never a read outside the text or a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ministry/formats/ReceivedLines.h"
#include "app/ministry/formats/RemittanceCopies.h"
#include "app/ministry/formats/RemittanceRecord.h"

namespace {

void readAll(const std::string& bytes, std::size_t block) {
  kvo::ministry::RaLayout layout;
  kvo::ministry::RaRecord record;
  kvo::ministry::ReceivedLines buffer;
  std::string line;
  for (std::size_t at = 0;; at += block) {
    const bool isAtEnd = at >= bytes.size();
    if (!isAtEnd) buffer.append(std::string_view(bytes).substr(at, block));
    while (buffer.take(isAtEnd, line)) kvo::ministry::parseRaLine(line, layout, record);
    if (isAtEnd) return;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  readAll(bytes, 100);
  readAll(bytes, 7);
  // Any two files compared as copies of one remittance.
  const std::string_view whole(bytes);
  kvo::ministry::compareRemittanceCopies(whole.substr(0, size / 2), whole.substr(size / 2));
  return 0;
}

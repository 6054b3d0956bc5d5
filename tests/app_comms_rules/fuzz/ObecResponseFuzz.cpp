// Feeds any bytes to the eligibility answer reader, record by record: every
// input must give answers, never a read outside the record or a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/comms/formats/ObecFiles.h"

using namespace kvo::comms;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  for (std::size_t at = 0; at < bytes.size(); at += kObecResponseLength)
    obecOutcome(readObecResponse(bytes.substr(at, kObecResponseLength)));
  return 0;
}

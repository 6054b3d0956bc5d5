// Any track text must split into fields or empty fields, never a read
// outside the text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/patients/formats/HealthCardTrack.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view track(reinterpret_cast<const char*>(data), size);
  kvo::patients::isOntarioHealthCard(track);
  kvo::patients::parseHealthCardTrack(track);
  return 0;
}

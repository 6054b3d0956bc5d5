// Feeds any bytes to laboratory 0's report parser and to the result file's
// envelope: every input must give its fields, never a read outside the
// bytes or a crash.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/clinical/rules/LabResultFile.h"
#include "plugins/lab/formats/Lab0Report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  kvo::clinical::laboratoryDigit(bytes);
  kvo::clinical::fileProviderNumber(bytes);
  const kvo::lab0::Report r = kvo::lab0::parseReport(kvo::clinical::chunkText(bytes));
  kvo::clinical::healthNumberKey(r.healthNo, 12);
  kvo::lab0::parseReport(bytes.substr(size > kvo::clinical::kLabTextAt ? kvo::clinical::kLabTextAt : size));
  return 0;
}

// Feeds any bytes to the EDT response readers as each kind of file: every
// input must give records, never a read outside the text or a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ministry/formats/EdtResponse.h"
#include "app/ministry/formats/ReceivedLines.h"

using namespace kvo::ministry;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  for (EdtKind kind : {EdtKind::FileReject, EdtKind::BatchEdit, EdtKind::ClaimsError}) {
    ReceivedLines buffer;
    buffer.append(bytes);
    std::string line, previous;
    while (buffer.take(true, line)) {
      const std::string record = edtRecord(line, kind);
      readErrorRecord(record);
      readBatchEdit(record);
      readFileReject(previous, record);
      previous = record;
    }
  }
  return 0;
}

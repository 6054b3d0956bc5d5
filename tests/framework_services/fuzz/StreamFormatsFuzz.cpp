// libFuzzer target: packed stream data and read-pattern input from outside
// the program. The first byte picks the block size and the shift.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/services/PatternScan.h"
#include "framework/services/RunLength.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The top bit picks only the shift, since 128 % 64 is 0: a first byte of 0x85 gives blocks of 6
  // bytes with the shift on.
  std::size_t block = 1 + data[0] % 64;
  bool shifted = (data[0] & 0x80) != 0;
  const char* p = reinterpret_cast<const char*>(data + 1);
  std::size_t n = size - 1;

  RunLength r;
  std::string out;
  for (std::size_t at = 0; at < n; at += block) r.unpack(p + at, n - at < block ? n - at : block, shifted, out);
  r.flush(out);
  if (out.size() > n * 252) __builtin_trap();
  // The round trip is compared with out, not with the input bytes, so the packer may encode the
  // same text differently.
  std::string again = RunLength::pack(out.data(), out.size(), shifted);
  RunLength back;
  std::string twice;
  back.unpack(again.data(), again.size(), shifted, twice);
  back.flush(twice);
  if (twice != out) __builtin_trap();

  PatternScan scan("%%s?");
  std::string buffer;
  std::size_t fed = 0;
  auto reader = [&](char* dst, int count) {
    std::size_t k = n - fed < static_cast<std::size_t>(count) ? n - fed : static_cast<std::size_t>(count);
    for (std::size_t i = 0; i < k; ++i) dst[i] = p[fed + i];
    fed += k;
    return static_cast<int>(k);
  };
  std::string text;
  // Only the reader advances fed, so the loop ends only if scan keeps reading; buffer and text
  // carry over from one call to the next.
  while (fed < n) {
    scan.scan(buffer, static_cast<int>(block), reader, text);
    if (text.size() > PatternScan::outputLimit) __builtin_trap();
  }
  return 0;
}

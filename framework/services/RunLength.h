#pragma once

#include <cstddef>
#include <string>

#include "framework/core/Api.h"

// The run-length packing of file and pipe streams. 0xFD is the marker:
// "FD FD" stands for one 0xFD and "FD n w0 w1" for the word w0 w1 repeated n
// times (n from 2 to 252). The shifted form adds a fixed offset to every
// packed byte. An unpacker keeps a group cut by the end of one block and
// completes it with the next.
class KVO_API RunLength {
 public:
  static constexpr unsigned char marker = 0xFD;
  static constexpr unsigned char shiftOffset = 0x2A;
  static constexpr int maxRepeat = 252;

  static std::string pack(const char* p, std::size_t n, bool shifted);

  // Appends the unpacked form of n packed characters to out.
  void unpack(const char* p, std::size_t n, bool shifted, std::string& out);
  // End of the packed data: a group left incomplete is damaged data and is
  // handed over as it stands rather than dropped.
  void flush(std::string& out);
  void reset() { carried.clear(); }

  const std::string& pCarried() const { return carried; }

 private:
  std::string carried;
};

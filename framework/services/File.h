#pragma once

#include <windows.h>

#include <string>

#include "framework/services/CompressionType.h"
#include "framework/services/RunLength.h"
#include "framework/services/Stream.h"

// A disk file as a stream, optionally run-length packed, or read through
// the system's LZ expansion.
class KVO_API File : public Stream {
 public:
  File(const String& name, const String& mode, int blockSize, CompressionType compression);
  ~File() override;

  int open(int poll) override;
  void close() override;
  int read(String& buffer, int count, int = 0) override;
  int write(const char* p, int count) override;
  int errorText() override;

  bool isOpen() const { return hFile != 0; }

  CompressionType compression;

 protected:
  bool isPacked() const { return compression == compressRunLength || compression == compressRunLengthShifted; }
  bool isShifted() const { return compression == compressRunLengthShifted; }
  // Unpacks n characters read into the buffer; at the end of the data
  // (atEnd) a group left incomplete is handed over as it stands.
  int deliver(String& buffer, const char* p, int n, bool atEnd);
  std::string packed(const char* p, int count) const;

  std::string unpacked;
  RunLength carried;
  HFILE hFile = 0;
  INT hLz = 0;
};

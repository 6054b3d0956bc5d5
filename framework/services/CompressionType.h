#pragma once

// Packing of file and pipe streams.
enum CompressionType : int {
  compressNone = 0,
  // Run-length packing on write, unpacking on read.
  compressRunLength = 1,
  // The same, every packed byte shifted by a fixed offset.
  compressRunLengthShifted = 2,
  // Read through the system's LZ expansion; written as plain data.
  compressLz = 3,
};

#pragma once

#include <cstdint>

// The engine's settings block. The caller owns it (one static block of 512
// bytes), passes its address to code4initLow, d4open and code4initUndo, and
// writes the settings it governs directly at these offsets.
namespace xbase {

struct EngineBlock {
  std::int32_t errorCode;     // 0: last failure (a negative code), cleared by the caller
  std::int32_t errFieldName;  // 4: non-zero: a missing field name sets errorCode
  std::uint8_t readLock;      // 8: non-zero: positioning locks the record it reaches
  std::uint8_t autoOpen;      // 9: open the structural index with the table
  std::uint8_t safety;        // 10
  std::uint8_t lockEnforce;   // 11
  std::int32_t accessMode;    // 12
  std::int32_t lockAttempts;  // 16
  std::int32_t log;           // 20
  void* hWnd;                 // 24: window for messages (the engine shows none)
  void* hInst;                // 32
  void* pEngine;              // 40: the engine's own state, made by code4initLow
  std::uint8_t reserved[512 - 48];
};

static_assert(sizeof(EngineBlock) == 512, "the caller reserves 512 bytes");

namespace blockOffset {
constexpr int errorCode = 0;
constexpr int errFieldName = 4;
constexpr int readLock = 8;
constexpr int hWnd = 24;
}  // namespace blockOffset

}  // namespace xbase

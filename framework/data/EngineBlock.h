#pragma once

#include <windows.h>

#include <cstdint>

// The engine's settings block: the framework keeps one, passes its address
// to the local engine and writes the few settings it governs into it; the
// engine keeps the rest of its state there.
struct EngineBlock {
  alignas(8) std::uint8_t bytes[512];
};

// The settings the framework writes into the block and reads back.
namespace EngineBlockAccess {
void setWindow(EngineBlock& block, HWND window);
void setErrorCode(EngineBlock& block, int code);
int errorCode(EngineBlock& block);
void setReadLock(EngineBlock& block, int on);
int readLock(EngineBlock& block);
void setErrFieldName(EngineBlock& block, int on);
// The window the engine's own messages belong to.
HWND applicationWindow();
}  // namespace EngineBlockAccess

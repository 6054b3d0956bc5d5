/*
 * Reads and writes single settings inside the engine's raw block at the offsets the xbase header
 * gives. The typed accessors go through put and get, which copy bytes.
 */
#include "framework/data/EngineBlock.h"

#include <cstring>

#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "platform/xbase/EngineBlock.h"

// The engine works on this memory as its own block, so a difference in size must stop the build.
static_assert(sizeof(EngineBlock) == sizeof(xbase::EngineBlock));

namespace {

template <class T>
void put(EngineBlock& block, int offset, T value) {
  // The type argument decides how many bytes are overwritten, so it must match the engine's field;
  // memcpy needs no alignment at the offset.
  std::memcpy(block.bytes + offset, &value, sizeof value);
}

template <class T>
T get(const EngineBlock& block, int offset) {
  T value;
  std::memcpy(&value, block.bytes + offset, sizeof value);
  return value;
}

}  // namespace

void EngineBlockAccess::setWindow(EngineBlock& block, HWND window) {
  put<void*>(block, xbase::blockOffset::hWnd, static_cast<void*>(window));
}

void EngineBlockAccess::setErrorCode(EngineBlock& block, int code) {
  put<std::int32_t>(block, xbase::blockOffset::errorCode, code);
}

int EngineBlockAccess::errorCode(EngineBlock& block) {
  return get<std::int32_t>(block, xbase::blockOffset::errorCode);
}

void EngineBlockAccess::setReadLock(EngineBlock& block, int on) {
  put<std::uint8_t>(block, xbase::blockOffset::readLock, static_cast<std::uint8_t>(on));
}

int EngineBlockAccess::readLock(EngineBlock& block) { return get<std::uint8_t>(block, xbase::blockOffset::readLock); }

void EngineBlockAccess::setErrFieldName(EngineBlock& block, int on) {
  put<std::int32_t>(block, xbase::blockOffset::errFieldName, on);
}

HWND EngineBlockAccess::applicationWindow() {
  // Null before an application window exists.
  Window* applic = *Qel::pApplic();
  return applic ? applic->hwnd() : nullptr;
}

/*
 * Supplies the common part of a byte stream: default operations with no device behind them, event
 * delivery to registered callbacks, idle polling and pattern scanning. poll raises read and write
 * events, and the listener found for each kind is called at once, while errors wait for the idle
 * loop. Polling and the deferred error share one idle callback, so arming either replaces the
 * other, and polling stays off after an error until armIdlePoll is called again.
 */
#include "framework/services/Stream.h"

#include <cstring>
#include <memory>

#include "framework/services/IdleHook.h"
#include "framework/services/PatternScan.h"

void setChars(String& text, const char* p, std::size_t n) {
  if (n == 0) {
    text = String();
    return;
  }
  text.makeBuffer(static_cast<unsigned>(n));
  char* buffer = text;
  if (buffer) std::memcpy(buffer, p, n);
}

Stream::Stream(const String& streamName, const String& mode, int size)
    : blockSize(static_cast<std::int16_t>(size)), name(streamName) {
  // Framework strings 12, 13 and 14 stand for read, write and both. Any other mode leaves both
  // flags 0, and poll then raises nothing.
  bool both = mode == String(14, 0);
  readable = both || mode == String(12, 0);
  writable = both || mode == String(13, 0);
}

// The idle callback holds this object's address, so it must be removed before the object goes.
Stream::~Stream() { disarmIdle(); }

void Stream::close() {}

long Stream::getOption(int) { return 0; }

int Stream::open(int) { return 0; }

int Stream::read(String& buffer, int count, int) {
  if (count <= 0) return 0;
  buffer.makeBuffer(static_cast<unsigned>(count));
  char* p = buffer;
  // Goes through the virtual readChars, so a device that overrides only that one can be read here
  // too.
  return p ? readChars(p, count, 0) : 0;
}

int Stream::readChars(char*, int, int) { return 0; }

int Stream::rename(String&) { return 0; }

int Stream::setOption(int, LONG_PTR) { return 1; }

int Stream::write(const char*, int) { return 0; }

int Stream::errorText() { return 299; }

void Stream::poll() {
  if (readable) raise(evCommRead, blockSize);
  if (writable) raise(evCommWrite, blockSize);
}

void Stream::insertCallBack(const CallBack& callBack) {
  auto* copy = new CallBack(callBack);
  if (copy) callBacks.insert(copy);
}

CallBack* Stream::listener(CallBackEvent kind) {
  CallBack probe(nullptr, nullptr, kind);
  return static_cast<CallBack*>(callBacks.findLike(&probe));
}

void Stream::raise(CallBackEvent kind, Event& e) {
  if (kind == evCommError) {
    // The failure is reported from the idle loop, not from inside the
    // device operation that failed.
    disarmIdle();
    // The listener is looked up now and called later by idleError. A second failure before that
    // idle step replaces the first, and one report covers both.
    pErrorCallBack = listener(evCommError);
    arm(&Stream::idleError);
    return;
  }
  if (CallBack* cb = listener(kind)) cb->doCallBack(e);
}

void Stream::raise(CallBackEvent kind, long value) {
  Event e(0, 0, value);
  raise(kind, e);
}

String Stream::errorString() {
  if (errorMessage.length()) return errorMessage;
  return String(errorText(), 0);
}

int Stream::scanPattern(const String& pattern, String& output) {
  PatternScan scan(pattern.pText());
  std::string text;
  int matched = scan.scan(
      scanBuffer, blockSize, [this](char* p, int count) { return readChars(p, count, 0); }, text);
  // The count has 16 bits, so it stops at 32767 although scanBuffer may hold more.
  scanCount = static_cast<std::int16_t>(scanBuffer.size() > 0x7FFF ? 0x7FFF : scanBuffer.size());
  setChars(output, text.data(), text.size());
  return matched;
}

void Stream::armIdlePoll() {
  disarmIdle();
  arm(&Stream::idlePoll);
}

void Stream::arm(void (Stream::*member)(Event&)) {
  pIdleCallBack = IdleHook::arm(CallBack(member, this, evIdle));
}

void Stream::disarmIdle() {
  IdleHook::disarm(pIdleCallBack);
  pIdleCallBack = nullptr;
}

void Stream::idlePoll(Event&) { poll(); }

void Stream::idleError(Event& e) {
  // One report per failure: the error is delivered once and the idle loop
  // may sleep again.
  CallBack* target = pErrorCallBack;
  // Cleared before the listener runs, so an error raised or polling armed from inside the call is
  // not wiped out afterwards.
  pErrorCallBack = nullptr;
  disarmIdle();
  e.handled = 0;
  Event error(0, 0, 0);
  if (target) target->doCallBack(error);
}

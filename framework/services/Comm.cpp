/*
 * Connects an owner's listeners to a device stream. open stores the settings; device builds the
 * stream, hooks the channel's handlers into it and opens it. The stream's events then come back
 * through those handlers, which pass them on only while channelOpen is set. Text staged by write
 * goes out at once or piece by piece as write events arrive, and a read event prepares input
 * before listeners hear of it. copy ties two channels together with listeners on both, and each
 * side drops its pointer to the other when one is destroyed.
 */
#include "framework/services/Comm.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "framework/core/Iter.h"
#include "framework/services/File.h"
#include "framework/services/Pipe.h"
#include "framework/services/Printer.h"
#include "framework/services/Serial.h"

namespace {

// The callbacks of one event kind, copied: a callback may close the channel
// and so empty the list being walked.
std::vector<CallBack> callBacksFor(Hash& list, CallBackEvent kind) {
  std::vector<CallBack> found;
  CallBack probe(nullptr, nullptr, kind);
  std::unique_ptr<Iter> iter(list.newIter());
  if (!iter) return found;
  iter->pContainer = &list;
  iter->pProbe = &probe;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) found.push_back(*static_cast<CallBack*>(o));
  return found;
}

void removeCallBacksOf(Hash& list, Object* owner) {
  // Matches are gathered first and removed once the iterator is gone, because removing would
  // change the list being walked.
  std::vector<CallBack*> gone;
  std::unique_ptr<Iter> iter(list.newIter());
  if (!iter) return;
  iter->pContainer = &list;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) {
    auto* cb = static_cast<CallBack*>(o);
    if (cb->pObject == owner) gone.push_back(cb);
  }
  iter.reset();
  for (CallBack* cb : gone) {
    list.remove(cb);
    if (list.autoDelete) delete cb;
  }
}

// A file channel's name must not climb out of its folder or name a device.
bool isPlainFileName(const char* path) {
  std::string p = path;
  std::size_t start = 0;
  std::string last;
  while (start <= p.size()) {
    std::size_t end = p.find_first_of("\\/", start);
    if (end == std::string::npos) end = p.size();
    std::string part = p.substr(start, end - start);
    if (part == "..") return false;
    if (!part.empty()) last = part;
    start = end + 1;
  }
  std::string base = last.substr(0, last.find('.'));
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static const char* const devices[] = {"CON", "PRN", "AUX", "NUL"};
  for (const char* d : devices) {
    if (base == d) return false;
  }
  if (base.size() == 4 && (base.rfind("COM", 0) == 0 || base.rfind("LPT", 0) == 0) &&
      std::isdigit(static_cast<unsigned char>(base[3]))) {
    return false;
  }
  return true;
}

}  // namespace

Comm::~Comm() {
  // Cleared first, so that an event arriving while the stream is torn down stops at the handlers'
  // channelOpen test.
  channelOpen = 0;
  detachCopy();
  if (pCopyTarget) pCopyTarget->pCopySource = nullptr;
  destroyStream();
}

void Comm::detachCopy() {
  if (!pCopySource) return;
  removeCallBacksOf(pCopySource->callBacks, this);
  // Another channel may have started copying from the same source since, so its link is cleared
  // only if it still points here.
  if (pCopySource->pCopyTarget == this) pCopySource->pCopyTarget = nullptr;
  pCopySource = nullptr;
}

void Comm::destroyStream() {
  delete pStream;
  pStream = nullptr;
}

int Comm::open(int channelMode, String& channelName, int size, CompressionType type) {
  // The old stream goes because it was built with the old mode, block size and compression; the
  // next device call builds one from the new values.
  destroyStream();
  mode = static_cast<std::int16_t>(channelMode);
  name = channelName;
  blockSize = static_cast<std::int16_t>(size);
  compression = type;
  return 1;
}

Stream* Comm::makeStream(int type) {
  // A mode outside 0 to 2 is taken as 0, which keeps the number within 12 to 14.
  String modeText(12 + (mode < 0 || mode > 2 ? 0 : mode), 0);
  if (type < fileDevice) return new Serial(name, modeText, 200);
  if (type == fileDevice) return new File(name, modeText, blockSize, compression);
  if (type == pipeDevice) return new Pipe(name, modeText, blockSize, compression);
  if (type == printerDevice) return new Printer(name, modeText, 200);
  return nullptr;
}

int Comm::device(int type, int baud, int parity, int dataBits, int stopBits, int handshake, int, String&, String&,
                 String&, String&, int printerSetup, int paperLength, String& deviceText) {
  String deviceName;
  if (type < fileDevice) {
    char text[32];
    std::snprintf(text, sizeof(text), String(11, 0).pText(), type);
    deviceName = String(text);
  } else {
    deviceName = String(type, 0);
  }
  // For a mode other than 0 the file is created and deleted again as a trial, so a name that
  // cannot be written answers 0 before the stream is touched. _lcreat empties an existing file, so
  // its old content is gone from here on.
  if (type == fileDevice && mode != 0 && name.length()) {
    if (!isPlainFileName(name.pText())) return 0;
    HFILE h = _lcreat(name.pText(), 0);
    if (h == HFILE_ERROR) return 0;
    _lclose(h);
    DeleteFileA(name.pText());
  }
  // An existing stream keeps its type and its handlers and is only renamed; changing to another
  // kind of device needs open first, which discards the stream.
  if (pStream) {
    pStream->rename(name);
  } else {
    pStream = makeStream(type);
    if (!pStream) return 0;
    pStream->insertCallBack(CallBack(&Comm::doCallBackError, this, evCommError));
    pStream->insertCallBack(CallBack(&Comm::doCallBackInformation, this, evCommInformation));
    pStream->insertCallBack(CallBack(&Comm::doCallBackRecoverableError, this, evCommRecoverableError));
    pStream->insertCallBack(CallBack(&Comm::doCallBackRead, this, evCommRead));
    pStream->insertCallBack(CallBack(&Comm::doCallBackWrite, this, evCommWrite));
  }
  auto text = [](const String& s) { return reinterpret_cast<LONG_PTR>(s.pText()); };
  if (pStream->setOption(100, text(deviceName)) == -1) return 0;
  pStream->setOption(101, handshake == 'X');
  pStream->setOption(102, handshake == 'H');
  pStream->setOption(108, baud);
  pStream->setOption(109, dataBits);
  pStream->setOption(110, stopBits);
  pStream->setOption(112, parity);
  pStream->setOption(117, text(deviceText));
  if (printerSetup && !pStream->setOption(113, printerSetup)) return 0;
  pStream->setOption(114, paperLength);
  if (!channelOpen) {
    // Set for the length of the open call so that events sent meanwhile get past the handlers'
    // test; the stream's answer then replaces it.
    channelOpen = 1;
    channelOpen = static_cast<std::int16_t>(pStream->open(1));
    if (!channelOpen) {
      // Raised before close, which empties the listener list.
      raise(evCommError);
      close();
    }
  }
  return channelOpen;
}

void Comm::insertCallBack(CallBack& callBack) {
  // The list holds its own copy, so callers may pass a local object, as copy does.
  auto* copy = new CallBack(callBack);
  if (copy) callBacks.insert(copy);
}

// Tells that a stream exists, which stays true after close; channelOpen tells whether the device
// is open.
int Comm::isOpen() { return pStream != nullptr; }

int Comm::write(String& text, int now) {
  unsigned n = text.length();
  setChars(output, text.pText(), n);
  if (char* p = output) {
    for (unsigned i = 0; i < n; ++i) {
      // Character 255 stands for a zero byte. The length was taken beforehand, so the zeros do not
      // shorten what is sent.
      if (static_cast<unsigned char>(p[i]) == 255) p[i] = 0;
    }
  }
  outputLength = static_cast<std::uint16_t>(n);
  outputWritten = 0;
  if (now || writeAtOnce) return write(outputLength);
  return static_cast<int>(n);
}

int Comm::write(unsigned int n) {
  // Sends at most n of the characters not yet sent and answers the running total. With 250 staged,
  // three calls with 100 send 100, 100 and 50 and answer 100, 200 and 250; the last also resets
  // both counters for the next text.
  unsigned pending = static_cast<unsigned>(outputLength - outputWritten);
  if (outputWritten > outputLength) pending = 0;
  if (n > pending) n = pending;
  if (!pStream || (n == 0 && !writeAtOnce)) return static_cast<int>(n);
  const char* p = output;
  if (n && p) pStream->write(p + outputWritten, static_cast<int>(n));
  outputWritten = static_cast<std::uint16_t>(outputWritten + n);
  int written = outputWritten;
  if (outputWritten >= outputLength) {
    outputLength = 0;
    outputWritten = 0;
  }
  return written;
}

void Comm::writeBlock(String&) {}

String& Comm::read() {
  // inputLength holds the count the read event announced and then the count really read. At 0
  // nothing is fetched and input is handed over as it stands.
  if (pStream && inputLength) inputLength = static_cast<std::int16_t>(pStream->read(input, inputLength, 0));
  return input;
}

String& Comm::read(unsigned int n, int& complete) {
  int got = pStream && n ? pStream->read(input, static_cast<int>(n), 0) : 0;
  if (!pStream) input.makeBuffer(n);
  // A request for 0 characters counts as complete; without a stream any larger one does not.
  complete = got >= static_cast<int>(n);
  return input;
}

String Comm::readBlock(int&) {
  input = String();
  return String();
}

long Comm::getData(int option) { return pStream ? pStream->getOption(option) : 0; }

String Comm::getErrorMessage() { return pStream ? pStream->errorString() : String(); }

void Comm::close() {
  // Pending output is pushed out before the device closes. The listeners go last, so they can
  // still hear events sent during closing, and must be registered again before the channel is
  // reused. The stream object stays for a later device call.
  write(outputLength);
  if (pStream) pStream->close();
  writeAtOnce = 0;
  input = String();
  output = String();
  inputLength = 0;
  outputLength = 0;
  outputWritten = 0;
  callBacks.clear();
  channelOpen = 0;
}

int Comm::copy(Comm* source, int stopOnShortRead) {
  // The earlier link is dropped before the checks, so a refused copy leaves the channel copying
  // from nobody.
  detachCopy();
  copyStopsOnShortRead = static_cast<std::int16_t>(stopOnShortRead);
  if (!source || !source->pStream || !pStream) return 0;
  pCopySource = source;
  source->pCopyTarget = this;
  CallBack inError(&Comm::commInError, this, evCommError);
  CallBack inRead(&Comm::commInRead, this, evCommRead);
  CallBack outError(&Comm::commOutError, this, evCommError);
  source->insertCallBack(inError);
  source->insertCallBack(inRead);
  insertCallBack(outError);
  return 1;
}

void Comm::copyStop() {
  // The listeners must hear this before copyClose, since closing removes them.
  raise(evCommCopyDone);
  copyClose();
}

void Comm::copyClose() {
  // The source no longer feeds a closed copy.
  detachCopy();
  close();
}

void Comm::doCallBack(CallBackEvent kind, Event& e) {
  for (CallBack& cb : callBacksFor(callBacks, kind)) {
    // Set anew before each listener, so the event ends up as the last one leaves it; with no
    // listener it is untouched.
    e.handled = 1;
    cb.doCallBack(e);
  }
}

void Comm::raise(CallBackEvent kind) {
  Event e(0, 0, 0);
  doCallBack(kind, e);
}

void Comm::doCallBackError(Event&) {
  if (channelOpen) raise(evCommError);
}

void Comm::doCallBackInformation(Event&) {
  if (channelOpen) raise(evCommInformation);
}

void Comm::doCallBackRecoverableError(Event& e) {
  // Hands on the stream's own event instead of a fresh one, so what a listener sets in it is
  // visible to the sender.
  if (channelOpen) doCallBack(evCommRecoverableError, e);
}

void Comm::doCallBackRead(Event& e) {
  if (!channelOpen) return;
  inputLength = static_cast<std::int16_t>(e.lParam);
  if (inputLength > 0) input.makeBuffer(static_cast<unsigned>(inputLength));
  if (readPattern.length()) {
    // With a pattern set, listeners are told only once the scan succeeds. Setting inputLength to 0
    // then makes read return the scanned input instead of reading over it.
    if (!pStream || !pStream->scanPattern(readPattern, input)) return;
    inputLength = 0;
  }
  raise(evCommRead);
}

void Comm::doCallBackWrite(Event& e) {
  if (!channelOpen) return;
  // With nothing left to send, listeners are asked first, so text they stage now starts going out
  // in the write below, within the same event.
  if (outputLength == 0) raise(evCommWrite);
  write(static_cast<unsigned>(e.lParam));
}

void Comm::commInRead(Event&) {
  if (!pCopySource) return;
  input = pCopySource->read();
  if (pStream && pCopySource->inputLength) {
    // Listeners see the block in this channel's input before it is written. The device gets the
    // source's input, so changing the copy does not alter the output.
    raise(evCommCopyData);
    const char* p = pCopySource->input;
    if (p) pStream->write(p, pCopySource->inputLength);
  }
  // A block under 100 characters ends the copy when asked for: after 100, 100 and 40 it is done. A
  // last block of exactly 100 does not end it.
  if (copyStopsOnShortRead && pCopySource->inputLength < 100) {
    raise(evCommCopyDone);
    copyClose();
  }
}

void Comm::commInError(Event&) {
  // Fetched before copyClose, which drops the link to the source.
  if (pCopySource) copyError = pCopySource->getErrorMessage();
  raise(evCommCopyError);
  copyClose();
}

void Comm::commOutError(Event&) {
  copyError = getErrorMessage();
  raise(evCommCopyError);
  copyClose();
}

/*
 * Reads a named pipe in the background and delivers the data as events. The handle, buffer and
 * read state are static, so there is one pipe at a time, and pCurrent is the object that gets its
 * events. readDone starts an overlapped read; when that ends, completion stores the result on a
 * pool thread and posts a message, and asyncReadDone then calls readDone to raise the event and
 * start the next read. Creating the handle starts no read: that takes another open while the pipe
 * is already open.
 */
#include "framework/services/Pipe.h"

#include "framework/core/Applic.h"
#include "framework/services/IdleHook.h"

#include <atomic>

HANDLE Pipe::hPipe = nullptr;
Pipe* Pipe::pCurrent = nullptr;
volatile DWORD Pipe::readStatus = 0;
volatile DWORD Pipe::readCount = 0;
std::vector<char> Pipe::readBuffer;

namespace {

OVERLAPPED readOverlapped{};
HANDLE hReadEvent = nullptr;
HANDLE hWait = nullptr;
bool readPending = false;
// Set by the completion routine: a message posted for an earlier, cancelled
// read must not collect the one now pending.
std::atomic<bool> readCompleted{false};

void readCompletion(Event&) { Pipe::asyncReadDone(); }

// Waits until the pool has finished with the completed read's wait.
void releaseWait() {
  if (!hWait) return;
  // INVALID_HANDLE_VALUE makes the call wait for a running callback to return, so completion
  // itself must never come here.
  UnregisterWaitEx(hWait, INVALID_HANDLE_VALUE);
  hWait = nullptr;
}

}  // namespace

Pipe::Pipe(const String& pipeName, const String& mode, int size, CompressionType type)
    : File(pipeName, mode, size, type) {}

Pipe::~Pipe() {
  disarmIdle();
  Pipe::close();
}

void CALLBACK Pipe::completion(void*, BOOLEAN) {
  DWORD count = 0;
  readStatus = GetOverlappedResult(hPipe, &readOverlapped, &count, FALSE) ? 0 : GetLastError();
  readCount = count;
  // Set after readStatus and readCount, so that whoever sees it true also sees their new values.
  readCompleted = true;
  PostMessageA(IdleHook::applicationWindow(), IdleHook::asyncReadMessage(), 0, 0);
}

int Pipe::open(int poll) {
  Applic::asyncReadNotify = &readCompletion;
  if (hPipe || !name.length()) {
    if (!hPipe) return 0;
    pCurrent = this;
    // With status and count cleared, readDone has no old result to report and goes straight on to
    // start a read.
    readStatus = 0;
    readCount = 0;
    readDone();
    if (poll) {
      readable = 0;
      armIdlePoll();
    }
    return 1;
  }
  HANDLE h = CreateFileA(name.pText(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                         FILE_FLAG_OVERLAPPED, nullptr);
  // A busy pipe gets one more try after a wait of up to 2 seconds. Another client may take the
  // free instance first, and then open answers 0.
  if (h == INVALID_HANDLE_VALUE && GetLastError() == ERROR_PIPE_BUSY && WaitNamedPipeA(name.pText(), 2000)) {
    h = CreateFileA(name.pText(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                    FILE_FLAG_OVERLAPPED, nullptr);
  }
  if (h == INVALID_HANDLE_VALUE) return 0;
  hPipe = h;
  pCurrent = this;
  return 1;
}

void Pipe::closePipe() {
  if (readPending) {
    CancelIoEx(hPipe, &readOverlapped);
    DWORD unused = 0;
    // Waits until the cancelled read has really ended, since until then the system may still write
    // to readBuffer and readOverlapped.
    GetOverlappedResult(hPipe, &readOverlapped, &unused, TRUE);
    readPending = false;
  }
  releaseWait();
  CloseHandle(hPipe);
  hPipe = nullptr;
  if (hReadEvent) CloseHandle(hReadEvent);
  hReadEvent = nullptr;
}

void Pipe::close() {
  if (pCurrent == this) pCurrent = nullptr;
  // An object without a name only lets go of the pipe and leaves it open; one with a name closes
  // the shared handle.
  if (hPipe && name.length()) closePipe();
}

void Pipe::asyncReadDone() {
  if (pCurrent && readPending && readCompleted) pCurrent->readDone();
}

void Pipe::readDone() {
  if (readPending) {
    releaseWait();
    readPending = false;
  }
  // After an error no further read is started, so the chain of reads ends here.
  if (readStatus != 0) {
    raise(evCommError, 0);
    return;
  }
  if (readCount > 0) {
    std::size_t n = readCount < readBuffer.size() ? readCount : readBuffer.size();
    received.assign(readBuffer.data(), n);
    raise(evCommRead, static_cast<long>(n));
  }
  // The read event may have closed the pipe.
  if (!hPipe || pCurrent != this) return;
  readStatus = 0;
  readCount = 0;
  std::size_t size = blockSize > 0 ? static_cast<std::size_t>(blockSize) : 1;
  if (readBuffer.size() < size) readBuffer.assign(size, 0);
  if (!hReadEvent) hReadEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  readOverlapped = OVERLAPPED{};
  readOverlapped.hEvent = hReadEvent;
  ResetEvent(hReadEvent);
  readCompleted = false;
  // A read that finishes at once signals the event too, so both outcomes are collected through
  // completion.
  BOOL ok = ReadFile(hPipe, readBuffer.data(), static_cast<DWORD>(size), nullptr, &readOverlapped);
  if (!ok && GetLastError() != ERROR_IO_PENDING) {
    raise(evCommError, 0);
    return;
  }
  readPending = true;
  // The event is manual-reset and stays signalled, so without the once-only flag the callback
  // would run again and again.
  if (!RegisterWaitForSingleObject(&hWait, hReadEvent, &Pipe::completion, nullptr, INFINITE,
                                   WT_EXECUTEONLYONCE)) {
    hWait = nullptr;
    raise(evCommError, 0);
  }
}

// One call uses up what was received: with 10 bytes waiting and a count of 4, 4 are delivered and
// the other 6 dropped.
int Pipe::read(String& buffer, int count, int) {
  if (!hPipe || count <= 0) return 0;
  std::size_t n = static_cast<std::size_t>(count) < received.size() ? static_cast<std::size_t>(count) : received.size();
  std::string taken = received.substr(0, n);
  received.clear();
  return deliver(buffer, taken.data(), static_cast<int>(taken.size()), false);
}

int Pipe::write(const char* p, int count) {
  if (!hPipe || !writable || count <= 0) return 0;
  std::string data = packed(p, count);
  OVERLAPPED ov{};
  // The write has its own event, because waiting on the pipe handle could be ended by the pending
  // read instead.
  ov.hEvent = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  DWORD done = 0;
  BOOL ok = WriteFile(hPipe, data.data(), static_cast<DWORD>(data.size()), nullptr, &ov);
  if (ok || GetLastError() == ERROR_IO_PENDING) ok = GetOverlappedResult(hPipe, &ov, &done, TRUE);
  if (ov.hEvent) CloseHandle(ov.hEvent);
  // done counts the bytes after packing, while the caller gets back its own count from before
  // packing.
  if (!ok || done != data.size()) {
    raise(evCommError, 0);
    return 0;
  }
  return count;
}

int Pipe::errorText() { return 301; }

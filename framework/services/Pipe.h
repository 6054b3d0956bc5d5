#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "framework/services/File.h"

// A named pipe as a stream. One stream opens the pipe by its name; a second
// stream attached to the open pipe (opened again, or without a name) reads
// from it. Reads are asynchronous: when one completes, a thread of the
// system's pool posts "KvoAsyncReadCallBack" to the application window,
// which hands it to asyncReadDone; the current pipe stream then delivers
// the data and starts the next read. Writes are synchronous.
class KVO_API Pipe : public File {
 public:
  Pipe(const String& name, const String& mode, int blockSize, CompressionType compression);
  ~Pipe() override;

  int open(int poll) override;
  void close() override;
  int read(String& buffer, int count, int = 0) override;
  int write(const char* p, int count) override;
  int errorText() override;

  // The registered read-completion message of the application window.
  static void asyncReadDone();

  static HANDLE hPipe;
  static Pipe* pCurrent;
  static volatile DWORD readStatus;
  static volatile DWORD readCount;
  static std::vector<char> readBuffer;

  std::string received;

 private:
  // Delivers a completed read and starts the next one.
  void readDone();
  static void closePipe();
  static void CALLBACK completion(void* context, BOOLEAN timedOut);
};

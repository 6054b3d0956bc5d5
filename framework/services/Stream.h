#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "framework/core/CallBack.h"
#include "framework/core/CallBackEvent.h"
#include "framework/core/Event.h"
#include "framework/core/Hash.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"

// A byte stream under the transfer channel: a device opened for reading,
// writing or both. It is polled (at idle time, or when the device notifies)
// and each poll raises evCommRead and evCommWrite to its listeners, which
// answer by reading or writing a block. The value of a read or write event
// (lParam) is the number of characters it concerns.
class KVO_API Stream : public Object {
 public:
  Stream(const String& name, const String& mode, int blockSize);
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ~Stream() override;

  virtual void close();
  virtual long getOption(int option);
  // 1 when the device is open.
  virtual int open(int poll);
  virtual int read(String& buffer, int count, int = 0);
  virtual int readChars(char* p, int count, int = 0);
  virtual int rename(String& newName);
  // Options 100 and 117 carry a text pointer in value.
  virtual int setOption(int option, LONG_PTR value);
  virtual int write(const char* p, int count);
  // Framework string id of the device's standard error text.
  virtual int errorText();
  virtual void poll();

  void insertCallBack(const CallBack& callBack);
  // evCommError is deferred to the idle loop; every other event goes at once
  // to the first listener for its kind.
  void raise(CallBackEvent kind, Event& e);
  void raise(CallBackEvent kind, long value);
  // errorMessage, or the device's standard text when it is empty.
  String errorString();
  // Runs the read-pattern scan over the characters read ahead; 1 when the
  // whole pattern arrived, with the text between prefix and terminator.
  int scanPattern(const String& pattern, String& output);

  // Idle polling: a callback for evIdle on the application window that calls
  // poll at each idle step.
  void armIdlePoll();
  void disarmIdle();

  std::int16_t blockSize;
  String errorMessage;
  String name;
  std::int16_t readable = 0;
  std::int16_t writable = 0;
  Hash callBacks{1};
  CallBack* pErrorCallBack = nullptr;
  CallBack* pIdleCallBack = nullptr;
  std::string scanBuffer;
  std::int16_t scanCount = 0;

 private:
  void idlePoll(Event& e);
  void idleError(Event& e);
  void arm(void (Stream::*member)(Event&));
  CallBack* listener(CallBackEvent kind);
};

// Copies n characters into text (which may hold zero bytes; the count is
// kept by the caller).
KVO_API void setChars(String& text, const char* p, std::size_t n);

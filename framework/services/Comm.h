#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/core/CallBack.h"
#include "framework/core/Event.h"
#include "framework/core/Hash.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "framework/services/CompressionType.h"
#include "framework/services/Stream.h"

// The transfer channel: the owner opens it with a mode and a name, chooses
// the device (a serial port, a file, a named pipe or a printer), registers
// listeners and writes texts or reads what arrives. Pending output goes out
// one block per device poll; incoming data can be scanned against a read
// pattern; a channel can copy everything arriving on another to its device.
class KVO_API Comm : public Object {
 public:
  // Device types of device(): below fileDevice a serial port by number.
  enum Device { fileDevice = 15, pipeDevice = 16, printerDevice = 17 };

  Comm() = default;
  Comm(const Comm&) = delete;
  Comm& operator=(const Comm&) = delete;
  ~Comm() override;

  int open(int mode, String& name, int blockSize, CompressionType compression);
  int device(int type, int baud, int parity, int dataBits, int stopBits, int handshake, int, String&, String&,
             String&, String&, int printerSetup, int paperLength, String& deviceText);
  void insertCallBack(CallBack& callBack);
  int isOpen();
  int write(String& text, int now);
  int write(unsigned int n);
  void writeBlock(String&);
  String& read();
  String& read(unsigned int n, int& complete);
  String readBlock(int&);
  long getData(int option);
  String getErrorMessage();
  void close();
  int copy(Comm* source, int stopOnShortRead);
  void copyStop();
  void copyClose();
  void doCallBack(CallBackEvent kind, Event& e);

  void doCallBackError(Event& e);
  void doCallBackInformation(Event& e);
  void doCallBackRecoverableError(Event& e);
  void doCallBackRead(Event& e);
  void doCallBackWrite(Event& e);
  void commInError(Event& e);
  void commInRead(Event& e);
  void commOutError(Event& e);

  std::int16_t blockSize = 0;
  Hash callBacks{1};
  CompressionType compression = compressNone;
  std::int16_t copyStopsOnShortRead = 0;
  String copyError;
  String name;
  std::int16_t writeAtOnce = 0;
  String input;
  std::int16_t channelOpen = 0;
  String readPattern;
  std::int16_t mode = 0;
  String output;
  std::uint16_t outputLength = 0;
  std::uint16_t outputWritten = 0;
  Comm* pCopySource = nullptr;
  Stream* pStream = nullptr;
  std::int16_t inputLength = 0;

 private:
  // The channel copying from this one; each forgets the other when it goes.
  Comm* pCopyTarget = nullptr;
  void detachCopy();
  void raise(CallBackEvent kind);
  void destroyStream();
  Stream* makeStream(int type);
};

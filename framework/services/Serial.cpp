/*
 * Runs a stream over a serial port obtained from a replaceable factory. Options only fill the
 * settings block, which open then applies to a fresh port. When opened for polling, the stream
 * becomes pCurrent, and each notification leads through commNotify to its poll, which raises read
 * and write events. There is one pCurrent for the process, so the last stream opened this way
 * receives the notifications.
 */
#include "framework/services/Serial.h"

#include "framework/core/Applic.h"
#include "framework/services/CommPort.h"
#include "framework/services/IdleHook.h"

Serial* Serial::pCurrent = nullptr;

namespace {

// A failed allocation gives null, which open treats as a port that cannot be opened.
SerialPort* win32Port() { return new (std::nothrow) CommPort(); }

Serial::PortFactory portFactory = &win32Port;

void notified(Event&) { Serial::commNotify(); }

}  // namespace

// Takes effect at the next open; a stream already open keeps its port.
void Serial::setPortFactory(PortFactory factory) { portFactory = factory ? factory : &win32Port; }

Serial::Serial(const String& streamName, const String& mode, int size) : Stream(streamName, mode, size) {
  dcb.DCBlength = sizeof(DCB);
  dcb.fBinary = 1;
  // The 16-bit settings left RTS and DTR on unless a handshake used them.
  dcb.fRtsControl = RTS_CONTROL_ENABLE;
  dcb.fDtrControl = DTR_CONTROL_ENABLE;
  dcb.XonChar = 17;
  dcb.XoffChar = 19;
  // Both limits are a quarter of the queue: a size of 4096 gives 1024.
  dcb.XonLim = static_cast<WORD>(size / 4);
  dcb.XoffLim = static_cast<WORD>(size / 4);
  dcb.EofChar = 26;
}

// The qualified call names the version that runs, as virtual dispatch no longer reaches derived
// classes here.
Serial::~Serial() { Serial::close(); }

// Changes to the settings reach the port at the next open. Unknown options are ignored and also
// answer 1.
int Serial::setOption(int option, LONG_PTR value) {
  const bool bit0 = (value & 1) != 0;
  switch (option) {
    case 100:
      // For this option the value is a pointer to the port's name.
      portName = String(reinterpret_cast<const char*>(value));
      break;
    case 101:
      dcb.fOutX = bit0;
      dcb.fInX = bit0;
      break;
    case 102:
      ctsTimeout = value ? 30 : 0;
      dcb.fOutxCtsFlow = bit0;
      dcb.fRtsControl = bit0 ? RTS_CONTROL_HANDSHAKE : RTS_CONTROL_ENABLE;
      break;
    case 108:
      dcb.BaudRate = static_cast<DWORD>(value);
      break;
    case 109:
      dcb.ByteSize = static_cast<BYTE>(value);
      break;
    case 110:
      dcb.StopBits = value == 1 ? ONESTOPBIT : value == 2 ? TWOSTOPBITS : ONE5STOPBITS;
      break;
    case 112:
      // The value is the character code of the parity letter; other values select space parity.
      switch (value) {
        case 'N': dcb.Parity = NOPARITY; break;
        case 'O': dcb.Parity = ODDPARITY; break;
        case 'E': dcb.Parity = EVENPARITY; break;
        case 'M': dcb.Parity = MARKPARITY; break;
        default: dcb.Parity = SPACEPARITY; break;
      }
      break;
    default:
      break;
  }
  return 1;
}

int Serial::open(int poll) {
  close();
  port.reset(portFactory());
  if (!port || !port->open(portName.pText(), blockSize, blockSize)) {
    port.reset();
    return 0;
  }
  // Any value from 0 up marks the stream as open for close, poll and the transfers.
  portId = 0;
  if (!port->setState(dcb, ctsTimeout)) return 0;
  port->setDtr();
  if (poll) {
    // The hook stays set after close; commNotify then finds no current stream to poll.
    Applic::commNotify = &notified;
    pCurrent = this;
    port->enableNotification(IdleHook::applicationWindow());
  }
  return 1;
}

void Serial::close() {
  // Done before the early return, so that a closed or destroyed stream is not left as the target
  // of notifications.
  if (pCurrent == this) pCurrent = nullptr;
  if (portId < 0 || !port) return;
  // Both queues are discarded, so output not yet sent is lost on close.
  port->flush(0);
  port->flush(1);
  port->close();
  port.reset();
  portId = -1;
}

int Serial::readChars(char* p, int count, int) {
  if (portId < 0 || !port) return 0;
  int n = port->read(p, count);
  if (n > 0) return n;
  // Reached for an empty queue as well as for an error, since both answer 0 or less.
  port->clearError();
  return 0;
}

int Serial::write(const char* p, int count) {
  if (portId < 0 || !port) return 0;
  int n = port->write(p, count);
  if (n > 0) return n;
  port->clearError();
  return 0;
}

int Serial::errorText() { return 303; }

void Serial::poll() {
  if (portId < 0 || !port) return;
  int waiting = 0;
  int queued = 0;
  // One reading serves both events; queued is not refreshed after the read callback.
  port->status(waiting, queued);
  if (readable && waiting > 0) raise(evCommRead, blockSize);
  // The read may have closed the port.
  if (writable && portId >= 0 && queued == 0) raise(evCommWrite, blockSize);
}

void Serial::commNotify() {
  CommPort::notificationTaken();
  if (pCurrent) pCurrent->poll();
}

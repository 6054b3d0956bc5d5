/*
 * Drives one MCI device through MciDriver. A successful open stores the device id, adds the object
 * to the shared openDevices list and installs dispatchNotify as the application's sound
 * notification; close takes back the id and the list entry. The operations between them fill a
 * zeroed parameter record and go through command, which handles closed devices and errors in one
 * place. When MCI reports on a played sound, dispatchNotify finds the device by its id and runs
 * its callback.
 */
#include "framework/services/MciDevice.h"

#include <algorithm>
#include <vector>

#include "framework/core/Applic.h"
#include "framework/core/Qel.h"
#include "framework/core/Record.h"
#include "framework/core/WindowHandle.h"
#include "framework/services/MciDriver.h"
#include "framework/ui/Message.h"

namespace {

constexpr int kErrorTitle = 293;  // "Multimedia Error"
constexpr int kOkButton = 8;
constexpr int kExclaimIcon = 1;

// The open devices, in the order they were opened; not owned.
std::vector<MciDevice*>* openDevices = nullptr;

void joinOpen(MciDevice* d) {
  if (!openDevices) openDevices = new std::vector<MciDevice*>;
  openDevices->push_back(d);
}

void leaveOpen(MciDevice* d) {
  if (!openDevices) return;
  openDevices->erase(std::remove(openDevices->begin(), openDevices->end(), d), openDevices->end());
}

HWND notificationWindow() { return windowHandleOf(*Qel::pApplic()); }

}  // namespace

MciDevice::MessageBoxFunction MciDevice::pMessageBox = &MciDevice::systemMessageBox;

int MciDevice::systemMessageBox(const String& text, const String& title, int buttons, int icon) {
  Record answers;
  return Message::make(text.pText(), title.pText(), buttons, icon, 0, answers);
}

MciDevice::~MciDevice() { close(); }

int MciDevice::deviceType() { return 0; }

void MciDevice::showError(MCIERROR code) {
  MessageBeep(0);
  char number[16];
  wsprintfA(number, "%lu", static_cast<unsigned long>(code));
  // With pMessageBox set to null the beep is all the user gets.
  if (pMessageBox) pMessageBox(String(number), String(kErrorTitle, 0), kOkButton, kExclaimIcon);
}

int MciDevice::command(UINT message, DWORD_PTR flags, void* parameters) {
  if (!deviceId) return 1;
  const MCIERROR code = MciDriver::current().send(deviceId, message, flags, reinterpret_cast<DWORD_PTR>(parameters));
  if (code == 0) return 1;
  lastError = code;
  if (!quiet) showError(code);
  return 0;
}

int MciDevice::open(const String& element, int index) {
  if (deviceId) return 1;
  MCI_OPEN_PARMSA p{};
  // With MCI_OPEN_TYPE_ID this pointer field carries numbers: the device type in the low word and
  // the index in the high word. Wave audio (522) with index 1 gives 522 + 65536 = 66058.
  p.lpstrDeviceType = reinterpret_cast<LPCSTR>(static_cast<DWORD_PTR>(MAKELONG(deviceType(), index)));
  p.lpstrElementName = element.pText();
  // Sent directly, because command would answer 1 without sending anything while deviceId is still
  // 0.
  const MCIERROR code = MciDriver::current().send(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_OPEN_TYPE_ID | MCI_OPEN_ELEMENT,
                                                  reinterpret_cast<DWORD_PTR>(&p));
  if (code != 0) return 0;
  Applic::soundNotify = &MciDevice::dispatchNotify;
  deviceId = p.wDeviceID;
  joinOpen(this);
  return 1;
}

int MciDevice::close() {
  if (!deviceId) return 1;
  MCI_GENERIC_PARMS p{};
  // A failed close is reported through ok, but the id and the list entry go all the same, so the
  // object counts as closed afterwards.
  const int ok = command(MCI_CLOSE, 0, &p);
  leaveOpen(this);
  deviceId = 0;
  return ok;
}

int MciDevice::play() {
  MCI_PLAY_PARMS p{};
  // MCI_NOTIFY makes the system post its message to this window with the device id as long
  // parameter, which dispatchNotify compares.
  p.dwCallback = reinterpret_cast<DWORD_PTR>(notificationWindow());
  return command(MCI_PLAY, MCI_NOTIFY, &p);
}

int MciDevice::pause() {
  MCI_GENERIC_PARMS p{};
  return command(MCI_PAUSE, 0, &p);
}

int MciDevice::resume() {
  MCI_GENERIC_PARMS p{};
  return command(MCI_RESUME, 0, &p);
}

int MciDevice::stop() {
  MCI_GENERIC_PARMS p{};
  return command(MCI_STOP, 0, &p);
}

int MciDevice::record() {
  MCI_RECORD_PARMS p{};
  return command(MCI_RECORD, 0, &p);
}

int MciDevice::seekStart() {
  MCI_SEEK_PARMS p{};
  return command(MCI_SEEK, MCI_SEEK_TO_START, &p);
}

int MciDevice::seekEnd() {
  MCI_SEEK_PARMS p{};
  return command(MCI_SEEK, MCI_SEEK_TO_END, &p);
}

int MciDevice::seekTo(unsigned long milliseconds) {
  MCI_SEEK_PARMS p{};
  p.dwTo = static_cast<DWORD>(milliseconds);
  return command(MCI_SEEK, MCI_TO, &p);
}

int MciDevice::save(const String& path) {
  MCI_SAVE_PARMSA p{};
  p.lpfilename = path.pText();
  return command(MCI_SAVE, MCI_SAVE_FILE, &p);
}

unsigned long MciDevice::status(unsigned long item) {
  MCI_STATUS_PARMS p{};
  p.dwItem = static_cast<DWORD>(item);
  // A device that is not open also gives 0: command succeeds without sending, and dwReturn keeps
  // its initial zero.
  if (!command(MCI_STATUS, MCI_STATUS_ITEM, &p)) return 0;
  return static_cast<unsigned long>(p.dwReturn);
}

void MciDevice::dispatchNotify(Event& e) {
  if (!openDevices) return;
  // The loop runs over a copy, since a callback that opens or closes a device changes openDevices
  // and would invalidate its iterators.
  const std::vector<MciDevice*> devices = *openDevices;
  for (MciDevice* d : devices) {
    // A callback may have closed another device meanwhile.
    const bool stillOpen = std::find(openDevices->begin(), openDevices->end(), d) != openDevices->end();
    if (stillOpen && d->deviceId == static_cast<MCIDEVICEID>(e.lParam)) d->notifyCallBack.doCallBack(e);
  }
}

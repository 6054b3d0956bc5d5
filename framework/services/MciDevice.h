#pragma once

#include <windows.h>

#include <mmsystem.h>

#include <cstdint>

#include "framework/core/Api.h"
#include "framework/core/CallBack.h"
#include "framework/core/Event.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"

// One device of the Media Control Interface. Each operation sends one
// command; while the device is not open every command but open does nothing
// and counts as success. A failed command (other than open) answers 0 and
// leaves its error in lastError; unless the device is quiet it also beeps
// and shows the error number in the "Multimedia Error" box.
class KVO_API MciDevice : public Object {
 public:
  // Shows a box of framework texts and answers the button chosen (8 OK,
  // 1 Cancel). Buttons and icon as the framework's message box takes them.
  using MessageBoxFunction = int (*)(const String& text, const String& title, int buttons, int icon);

  MciDevice() = default;
  MciDevice(const MciDevice&) = delete;
  MciDevice& operator=(const MciDevice&) = delete;
  ~MciDevice() override;

  virtual int deviceType();

  // Opens the device on element (a file path, or "" for a new recording);
  // index is the device number of its type. 1 when open; failures are silent.
  int open(const String& element, int index);
  int close();
  // Plays with a notification to the application window at the end.
  int play();
  int pause();
  int resume();
  int stop();
  int record();
  int seekStart();
  int seekEnd();
  int seekTo(unsigned long milliseconds);
  int save(const String& path);
  // Item 1 length, 2 position, in milliseconds; 0 when it failed.
  unsigned long status(unsigned long item);
  int isOpen() const { return deviceId != 0 ? 1 : 0; }

  // Calls the notification callback of every open device whose id is the
  // notification's long parameter.
  static void dispatchNotify(Event& e);

  // The box used for device errors and the sound control's questions: the
  // framework's message box unless another is installed.
  static MessageBoxFunction pMessageBox;
  static int systemMessageBox(const String& text, const String& title, int buttons, int icon);

  CallBack notifyCallBack;
  MCIDEVICEID deviceId = 0;
  // The error of the last failed command (0: none since it was cleared).
  MCIERROR lastError = 0;
  // A quiet device reports its failures only through lastError: its owner
  // says what the user is to hear of them.
  int quiet = 0;

 private:
  // 1 when the command succeeded (or the device is not open).
  int command(UINT message, DWORD_PTR flags, void* parameters);
  void showError(MCIERROR code);
};

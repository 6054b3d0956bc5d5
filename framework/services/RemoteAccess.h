#pragma once

#include <windows.h>

#include "framework/core/Api.h"
#include "framework/core/Object.h"
#include "framework/core/String.h"
#include "framework/services/RasDialParams.h"

// A connection of the remote-access service; null while there is none.
using RasConnection = void*;

// The way this workstation reaches the central server: the system's
// remote-access client, a plain network, or a script for tests. Every one
// answers like the remote-access client: 0 for success, else an error code,
// and reports a dial's progress as "RasDialEvent" notifications (word
// parameter the connection state, long parameter the error code).
//
// The dialler is chosen in KVO.INI, section [RAS], key "Dialler":
//   System  (the default) the system's remote-access client and phone book;
//   Network the site reaches the server over its network: no line is
//           dialled, the usual progress up to "connected" is reported;
//   Scripted the test script of ScriptedRemoteAccess.
class KVO_API RemoteAccess : public Object {
 public:
  // Connection state reported once the line is up.
  enum : unsigned { kConnected = 8192 };

  ~RemoteAccess() override = default;

  // 1 when the service can be used (for the system client: its library is
  // loaded and its functions bound).
  virtual int load() = 0;
  virtual void unload() = 0;
  // Starts dialling the entry of the record; notifications go to window.
  virtual unsigned long dial(const RasDialParams& params, HWND window, RasConnection& connection) = 0;
  // The service's text for an error code; 0 when it has one.
  virtual unsigned long errorString(unsigned long code, char* buffer, unsigned size) = 0;
  virtual unsigned long hangUp(RasConnection connection) = 0;

  // The dialler KVO.INI names; owned by the caller, null when memory ran out.
  static RemoteAccess* make();
  // Message number of the progress notifications.
  static UINT dialEventMessage();
};

#pragma once

#include <memory>

#include "app/comms/rules/RasCommands.h"

// Carries out the session's network commands. The system network maps and
// unmaps the share in-process (WNetAddConnection2, WNetCancelConnection2),
// so that no password travels on a command line; only setting the clock
// from the server starts the system's NET command, which names no password.
// The folder network stands for a share that is always there (a folder the
// settings name in place of the drive) and does nothing.
class ShareNetwork {
 public:
  virtual ~ShareNetwork() = default;
  // The system's error code; 0 when done (or nothing was to be done).
  virtual unsigned long run(const kvo::comms::ShareCommand& command) = 0;
  // 1 for a share that is a folder of this machine: no line or mapping to
  // wait for, and no command to give.
  virtual int isLocalFolder() const { return 0; }

  // The network the settings choose.
  static std::unique_ptr<ShareNetwork> make();
};

class SystemShareNetwork : public ShareNetwork {
 public:
  unsigned long run(const kvo::comms::ShareCommand& command) override;
};

class FolderShareNetwork : public ShareNetwork {
 public:
  unsigned long run(const kvo::comms::ShareCommand&) override { return 0; }
  int isLocalFolder() const override { return 1; }
};

#pragma once

#include <windows.h>

#include <string>

// Two more workstations: this executable started twice with
// "--child lab-send", each sending `count` requisitions of Dr. 123456 to
// laboratory 0 into the data directory once both have been told to start.
class LabSendChildren {
 public:
  LabSendChildren(const std::string& dataDirectory, int count);
  ~LabSendChildren();
  LabSendChildren(const LabSendChildren&) = delete;
  LabSendChildren& operator=(const LabSendChildren&) = delete;

  bool started() const { return processes[0] && processes[1]; }
  // Lets both start at once and waits for them; true when both sent all.
  bool finishedWell();
  // The children's exit codes once finished (0: all sent).
  DWORD codes[2] = {STILL_ACTIVE, STILL_ACTIVE};

 private:
  HANDLE startEvent = nullptr;
  HANDLE processes[2] = {nullptr, nullptr};
};

// The child's side; answers its exit code.
int runLabSendChild(int argc, char** argv);

#pragma once

#include <string>
#include <vector>

#include "framework/core/String.h"

class Message;

// Remittance files moved by diskette: every remittance file of a diskette
// copied into the inbox of the doctor it belongs to under a name nothing
// received or archived there has, marked as completely received; and one
// archived remittance file written back to a blank diskette.
class RaDiskette {
 public:
  // The data directory, ending with a backslash.
  explicit RaDiskette(const std::string& dataDirectory) : data(dataDirectory) {}

  // The "Copy R.A. Diskette" command. A copy that fails is removed and
  // never marked received; the closing message lists what was not copied.
  void copyRaDiskette();
  // The same from the folder (ending with a backslash) of a diskette whose
  // drive was asked for.
  void copyFromFolder(const std::string& root);
  // Writes inboxFolder + "ARC\" + name to the diskette; each failure is
  // reported and a partial copy removed.
  void writeRaDiskette(const String& inboxFolder, const String& name);

  // The files copied by the last copyRaDiskette (inbox paths), and the
  // diskette files it could not copy.
  std::vector<std::string> copied;
  std::vector<std::string> failed;

  // Copies a file completely or not at all: on any failure the target is
  // removed. Answers true when every byte arrived.
  static bool copyWhole(const std::string& from, const std::string& to);

 private:
  std::string askDrive(int titleId);
  void copyOne(const std::string& drive, const std::string& name, Message* status);

  std::string data;
};

#pragma once

#include <functional>
#include <string>

#include "app/documents/InboxProcessor.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"

// The incoming-file processor of received code upgrades: each read-only
// package of RAS\IN\CODE becomes the only package of its archive folder
// ARC; once its signature (name, version and bytes) verifies with the
// program's public key and it is newer than the running program, its bytes
// are copied into the program's own UPGRADE folder and started there, it
// leaves ARC, and every transmission account then sends the maker's
// customer services a receipt notice. A package is taken once its
// signature has come whole, or once no transmission runs. One that came
// without a signature, whose signature does not verify, or that is not
// newer, is set aside in ARC\REJECTED unrun and the user is told which.
class CodeUpgradeProcessor : public InboxProcessor {
 public:
  static constexpr const char* kCustomerServices = "KVO Inc. Customer Services";

  CodeUpgradeProcessor();

  void beginPass() override;
  void continueWork() override;

  // Handles the next package of the inbox folder, at most one per call.
  void receiveUpgrade();
  // Checks and starts the archived package; the notices follow a start.
  void runUpgrade(const std::string& archiveFolder, const std::string& package);
  // One receipt notice per transmission account.
  void mailUpgradeNotice(const std::string& package);

  const String& inboxFolder() const { return folder; }

  // The data directory, with its closing backslash; the frame's by default.
  std::function<std::string()> dataDirectory;
  // The public key file the packages are checked with.
  std::string publicKeyPath;
  // The folder the checked copy is started from, with a closing backslash.
  std::string privateFolder;
  // The running program's version (-1 when its name carries none).
  int runningVersion = -1;
  // Writes the mail message file of a MAIL record and completes the
  // record's file fields; 0 when the file could not be written, and the
  // notice is then not stored.
  std::function<int(Record& mail, String& text)> sendMail;
  // Tells the user that a package was refused.
  std::function<void(const std::string& text)> tell;
  // 1 while a transmission cycle runs, which may still bring a package's
  // signature; none: no transmission.
  std::function<int()> isTransmitting;

 private:
  bool isReadyToTake(const std::string& package) const;
  void tellRefusal(const std::string& message);
  void log(const std::string& text);

  String folder;
};

#pragma once

#include <functional>
#include <string>

#include "app/documents/InboxProcessor.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"

// The incoming-file processor of received code upgrades: each read-only
// package of RAS\IN\CODE becomes the only package of its archive folder
// ARC; it is started from there once its detached signature verifies with
// the program's public key, and every transmission account then sends the
// maker's customer services a receipt notice. A package is taken once its
// signature has come whole, or once no transmission runs; one that came
// without a signature, or whose signature does not verify, is set aside in
// ARC\REJECTED unrun and the user is told which.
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
  void refuse(const std::string& archiveFolder, const std::string& package, int reasonId);
  void log(const std::string& text);

  String folder;
};

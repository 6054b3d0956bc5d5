#pragma once

#include <functional>
#include <set>
#include <string>

#include "app/comms/rules/MailMessageFile.h"
#include "app/documents/InboxProcessor.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"
#include "framework/services/find_t.h"

// The incoming-file processor of mail: it empties the mail inbox of every
// transmission account below RAS\DRS, then the practice-wide RAS\IN\MSG,
// one read-only file per step. Each file is first moved into its inbox's
// ARC folder and read from there: report templates go into the report
// folder, switch files turn eligibility checking on or off, and a mail
// message is stored in MAIL once for each doctor it is addressed to. A
// file whose name is not a plain 8.3 name of the allowed characters is
// archived and logged, never read.
class MailProcessor : public InboxProcessor {
 public:
  MailProcessor();

  void setUp() override;
  void beginPass() override;
  void continueWork() override;

  // Handles at most one file of the inbox being emptied.
  void takeMessageFile();

  // The data directory, with its closing backslash; the frame's by default.
  std::function<std::string()> dataDirectory;

 private:
  void installReportTemplate(const std::string& archiveFolder, const std::string& name);
  void setObecSwitch(const std::string& name);
  void readMailMessage(const std::string& path, unsigned long size);
  void writeMailRecord(const kvo::comms::ReceivedMail& mail, const std::string& relativePath);
  void addSenderToRefer(const std::string& provider, const std::string& name);
  std::string msgInboxPath(const String& entry) const;
  void log(const std::string& text);

  String folderName;
  find_t dirSearch;
  int commonPending = 0;
  int isWalkingFolders = 0;
  std::string inbox;
  // Files of the current inbox that could not be moved into its archive:
  // they are left for a later pass.
  std::set<std::string> leftInInbox;
  Vue doctorView;
  Vue mailView;
  Vue referView;
};

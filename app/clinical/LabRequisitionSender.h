#pragma once

#include <functional>
#include <string>

#include "app/clinical/LabBatchFile.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

// Writes a sent requisition into the doctor's current laboratory batch file
// (RAS\DRS\<doctor folder>\OUT\LAB below the data directory) through the
// laboratory's plug-in: the sign-on line at the start, the header after it,
// the requisition's lines where the header leaves the write position and
// the footer after them. Needs no window. A requisition either lands whole
// or the file is left exactly as it was.
class LabRequisitionSender {
 public:
  // dataDirectory ends with a backslash; nextBatchCounter answers the next
  // value of the batch-name counter (empty when none could be taken).
  LabRequisitionSender(const String& dataDirectory, std::function<String()> nextBatchCounter);

  // The requisition in the requisition layout; testRows is a view of the
  // test rows (labviews::openTestRows). 1 when the plug-in gave a header,
  // lines or a footer and all of it was written.
  int send(Record& requisition, Vue& testRows);

  // The batch folder of the requisition's doctor; empty when the doctor's
  // group or provider number is no plain folder name.
  std::string batchFolder(Record& requisition) const;
  // The file the last successful send wrote.
  const std::string& lastFile() const { return writtenFile; }

  // The write of one text into the file (a test puts a failing one here).
  std::function<int(LabBatchFile&, long, const std::string&)> write;

  // New names tried when a counter value's name is already taken.
  static constexpr int kNameAttempts = 10;

 private:
  struct Texts;
  int openBatch(Record& requisition, const std::string& folder, const std::string& signOn, LabBatchFile& file,
                std::string& name);
  int createBatch(Record& requisition, const std::string& folder, LabBatchFile& file, std::string& name);

  String dataDirectory;
  std::function<String()> nextBatchCounter;
  std::string writtenFile;
};

// The last step of the requisition document's Send: the requisition (marked
// sent) goes into the batch file; when it does not, the user is told, its
// status goes back to completed and it is written through requisitionView.
// Answers 1 when it was sent.
int sendRequisition(Record& requisition, Vue& requisitionView, Vue& testRows);

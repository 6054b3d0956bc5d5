/*
 * Turns a requisition into text through the laboratory's plug-in and puts that text into a batch
 * file. The sign-on text comes first because it also picks the file: openBatch reuses a file that
 * opens with it, and otherwise createBatch makes one under a fresh name. Header, requisition lines
 * and footer are then each produced and written in turn, and once the file is open a failure at
 * any step restores it. sendRequisition wraps this for the document: it derives the data directory
 * from the frame and resets the status on failure.
 */
#include "app/clinical/LabRequisitionSender.h"

#include <windows.h>

#include <algorithm>

#include "app/clinical/LabPlugin.h"
#include "app/clinical/LabRequisitionViews.h"
#include "app/clinical/LabTexts.h"
#include "app/clinical/rules/LabNumbers.h"
#include "app/documents/FrameMessage.h"
#include "framework/core/Qel.h"
#include "framework/core/Window.h"
#include "framework/services/find_t.h"
#include "framework/ui/Message.h"
#include "plugins/lab/KvoLab.h"
#include "plugins/lab/LabRequisitionLayout.h"
#include "schema/Columns.h"

namespace {

// Answers a std::string because the String is a temporary and the pointer from pText() must not
// outlive it.
std::string programText(int id) { return String(id, 1).pText(); }

// The plug-in's text, copied before the returned object (which may carry
// the plug-in's code) is released.
std::string copied(const String& text) { return std::string(text.pText(), text.length()); }

// A failed write: the file goes back as it was found.
int failed(LabBatchFile& file) {
  file.restore();
  return 0;
}

// The two parts are joined without a separator, so the data directory has to bring its closing
// backslash.
std::string rasFolder(const String& dataDirectory) {
  return std::string(dataDirectory.pText()) + String(labtext::kRasFramework, 0).pText();
}

}  // namespace

// A replacement for write must answer nonzero on success, since send takes 0 as a failed write.
// The counter function may be empty; createBatch then works with an empty counter text.
LabRequisitionSender::LabRequisitionSender(const String& folder, std::function<String()> counter)
    : write([](LabBatchFile& file, long offset, const std::string& bytes) { return file.writeAt(offset, bytes); }),
      dataDirectory(folder),
      nextBatchCounter(std::move(counter)) {}

std::string LabRequisitionSender::batchFolder(Record& requisition) const {
  const std::string doctor = kvo::clinical::doctorFolderName(requisition.getString(labreq::kGroup).pText(),
                                                             requisition.getString(labreq::kProvider).pText());
  // Without this check an empty name would still give a path, one that belongs to no doctor.
  if (doctor.empty()) return std::string();
  const std::string slash = programText(labtext::kSeparator);
  return rasFolder(dataDirectory) + slash + programText(labtext::kDrs) + slash + doctor + slash +
         programText(labtext::kOut) + slash + programText(labtext::kLab);
}

int LabRequisitionSender::send(Record& requisition, Vue& testRows) {
  LabPlugin plugin;
  // All four entries are asked for before any folder or file is touched, so a laboratory without a
  // usable plug-in leaves nothing behind on disk.
  if (!plugin.load(requisition.getString(labreq::kPlugin),
                   {kvolab::kReqSign, kvolab::kReqHead, kvolab::kReqReq, kvolab::kReqFoot}))
    return 0;
  const std::string folder = batchFolder(requisition);
  if (folder.empty()) return 0;
  // The result is not checked because the call also fails when the folder already exists.
  CreateDirectoryA(rasFolder(dataDirectory).c_str(), nullptr);
  Qel::rasMakeDir(String(folder.c_str()));

  const std::string signOn = copied(plugin.entry<kvolab::ReqSignEntry>(kvolab::kReqSign)(requisition));
  LabBatchFile file;
  std::string name;
  if (!openBatch(requisition, folder, signOn, file, name)) return 0;

  Record batch;
  batch.setString(String(name.c_str()), labbatch::kName);
  // The plug-in gets the open file's handle as a number in the record. Windows handles carry only
  // 32 significant bits, so the cast to long loses nothing.
  batch.setLong(static_cast<long>(reinterpret_cast<INT_PTR>(file.handle())), labbatch::kHandle);
  batch.setLong(file.foundLength(), labbatch::kPosition);
  if (!write(file, 0, signOn)) return failed(file);

  const std::string head = copied(plugin.entry<kvolab::ReqHeadEntry>(kvolab::kReqHead)(batch, requisition));
  if (!write(file, static_cast<long>(signOn.size()), head)) return failed(file);
  // The header entry may move the position in the batch record, so it is read back only after that
  // call. The maximum keeps the lines from overwriting the sign-on and header: with 80 and 120
  // bytes of these, a position of 500 is used as it is, while a position of 0 becomes 200.
  const long position = std::max(static_cast<long>(signOn.size() + head.size()), batch.getLong(labbatch::kPosition));

  Record first = labviews::firstTestOf(testRows, requisition.getString(labreq::kKey));
  const std::string block = copied(plugin.entry<kvolab::ReqReqEntry>(kvolab::kReqReq)(requisition, first, testRows));
  if (!write(file, position, block)) return failed(file);
  const std::string foot = copied(plugin.entry<kvolab::ReqFootEntry>(kvolab::kReqFoot)(batch, requisition));
  if (!write(file, position + static_cast<long>(block.size()), foot)) return failed(file);

  // The sign-on alone does not count as a sent requisition, so a plug-in that gave nothing else
  // leads to a restore and 0.
  if (head.empty() && block.empty() && foot.empty()) return failed(file);
  file.commit();
  writtenFile = folder + programText(labtext::kSeparator) + name;
  return 1;
}

int LabRequisitionSender::openBatch(Record& requisition, const std::string& folder, const std::string& signOn,
                                    LabBatchFile& file, std::string& name) {
  find_t search;
  String found;
  const String sign(signOn.c_str());
  const String folderText(folder.c_str());
  const std::string slash = programText(labtext::kSeparator);
  // The search is given the sign-on, but openExisting has the last word: a file it refuses is
  // passed over and the search goes on.
  for (int more = Qel::rasFindFirst(search, folderText, found, String(), 1, sign); more;
       more = Qel::rasFindNext(search, found, 1, folderText, sign)) {
    if (file.openExisting(folder + slash + found.pText(), signOn)) {
      name = found.pText();
      return 1;
    }
  }
  return createBatch(requisition, folder, file, name);
}

int LabRequisitionSender::createBatch(Record& requisition, const std::string& folder, LabBatchFile& file,
                                      std::string& name) {
  const std::string slash = programText(labtext::kSeparator);
  // Only a name already taken leads to another round, each with a new counter value. If two names
  // are taken, the third value names the file; after kNameAttempts taken names the send fails.
  for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
    const String counter = nextBatchCounter ? nextBatchCounter() : String();
    name = kvo::clinical::batchFileName(requisition.getString(labreq::kProvider).pText(), counter.pText(),
                                        programText(labtext::kPoint));
    if (name.empty()) return 0;
    const LabBatchFile::CreateResult result = file.createNew(folder + slash + name);
    if (result == LabBatchFile::kCreated) return 1;
    if (result == LabBatchFile::kCreateFailed) return 0;
  }
  return 0;
}

int sendRequisition(Record& requisition, Vue& requisitionView, Vue& testRows) {
  Window* frame = *Qel::pApplic();
  const std::string table = frame ? frame->tablePath(tbl::kLabreq, 0).pText() : std::string();
  const std::size_t slash = table.find_last_of("\\/");
  // Keeps the path up to and including its last separator, so C:\DATA\X.DAT gives C:\DATA\.
  // Without a frame or a separator the folder is empty.
  const String folder(slash == std::string::npos ? "" : table.substr(0, slash + 1).c_str());
  LabRequisitionSender sender(folder, [frame] {
    return frame ? frame->nextNumber(col::odometer::kLabbatch, 0, 0) : String();
  });
  if (sender.send(requisition, testRows)) return 1;
  frame::message(labtext::kSendFailure, labtext::kSendFailureTitle, Message::kOk, frame::kStop, true);
  // The status is a single character, and the array adds the terminator String needs.
  const char completed[] = {labstatus::kCompleted, '\0'};
  requisition.setString(String(completed), labreq::kStatus);
  String key;
  requisitionView.write(requisition, key);
  return 0;
}

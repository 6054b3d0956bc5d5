#pragma once

#include <windows.h>

#include <string>

// One laboratory batch file while a requisition is written into it. The
// file is held deny-write, so two workstations never write into it at once
// and the transfer engine never takes it half-written; until commit() the
// object can put the file back exactly as it was found (or remove the file
// it created).
class LabBatchFile {
 public:
  enum CreateResult { kCreated, kNameTaken, kCreateFailed };

  LabBatchFile() = default;
  ~LabBatchFile();
  LabBatchFile(const LabBatchFile&) = delete;
  LabBatchFile& operator=(const LabBatchFile&) = delete;

  // Opens an existing file for reading and writing, waiting a little while
  // another holds it; 1 when it is open and begins with the sign-on text.
  int openExisting(const std::string& path, const std::string& signOn);
  // Creates the file only when no file has the name.
  CreateResult createNew(const std::string& path);

  // Writes the bytes at the offset; 1 only when the seek and the whole
  // write succeeded.
  int writeAt(long offset, const std::string& bytes);
  // The length the file had when it was opened (0 for a new one).
  long foundLength() const { return static_cast<long>(original.size()); }
  HANDLE handle() const { return file; }

  // The write went through: the file is closed as it now is.
  void commit();
  // Puts the original bytes and length back (a created file is removed)
  // and closes it; 1 when that succeeded.
  int restore();

  // Attempts and pause between them while another holds the file.
  static constexpr int kOpenAttempts = 40;
  static constexpr DWORD kOpenPauseMs = 50;

 private:
  int readOriginal();
  void close();

  HANDLE file = INVALID_HANDLE_VALUE;
  std::string path;
  std::string original;
  bool isCreated = false;
};

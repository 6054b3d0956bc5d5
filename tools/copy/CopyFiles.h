#pragma once

#include <cstdint>
#include <string>

// What the copy utility asks of the system: attributes, opening, reading,
// writing and closing files. Every call answers 0 or the system's error
// code, so that the utility can name the failure.
namespace kvocopy {

class CopyFiles {
 public:
  using Handle = void*;
  virtual ~CopyFiles() = default;

  virtual unsigned long getAttributes(const std::string& path, unsigned long& attributes) = 0;
  virtual unsigned long setAttributes(const std::string& path, unsigned long attributes) = 0;
  // Read only; others may read and write beside it.
  virtual unsigned long openSource(const std::string& path, Handle& handle) = 0;
  // Read and write, made when missing and emptied.
  virtual unsigned long openDestination(const std::string& path, Handle& handle) = 0;
  virtual unsigned long length(Handle handle, std::int64_t& bytes) = 0;
  virtual unsigned long read(Handle handle, char* buffer, unsigned size, unsigned& got) = 0;
  virtual unsigned long write(Handle handle, const char* buffer, unsigned size, unsigned& written) = 0;
  virtual void close(Handle handle) = 0;
  // Makes the file anew, empty and with normal attributes.
  virtual unsigned long createEmpty(const std::string& path) = 0;
  // The letter of the drive that holds the path; '?' for none.
  virtual char driveOf(const std::string& path) = 0;
};

// The system's own files.
class SystemFiles : public CopyFiles {
 public:
  unsigned long getAttributes(const std::string& path, unsigned long& attributes) override;
  unsigned long setAttributes(const std::string& path, unsigned long attributes) override;
  unsigned long openSource(const std::string& path, Handle& handle) override;
  unsigned long openDestination(const std::string& path, Handle& handle) override;
  unsigned long length(Handle handle, std::int64_t& bytes) override;
  unsigned long read(Handle handle, char* buffer, unsigned size, unsigned& got) override;
  unsigned long write(Handle handle, const char* buffer, unsigned size, unsigned& written) override;
  void close(Handle handle) override;
  unsigned long createEmpty(const std::string& path) override;
  char driveOf(const std::string& path) override;
};

}  // namespace kvocopy

#include "ServicesData.h"

#include <windows.h>

#include "tools/mkdata/DataDirectory.h"
#include "tools/mkdata/EngineStore.h"

namespace kvo::test {

ServicesData::ServicesData(const char* prefix) : folder(prefix) {
  mkdata::EngineStore store;
  mkdata::DataDirectoryOptions options;
  mkdata::DataDirectoryReport report;
  made = mkdata::createDataDirectory(folder.folder, options, store, report);
  error = report.error;
  locator.dataDirectory = String(directory().c_str());
}

bool writeFile(const std::string& path, unsigned long long size) {
  HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  LARGE_INTEGER end{};
  end.QuadPart = static_cast<LONGLONG>(size);
  const bool ok = SetFilePointerEx(file, end, nullptr, FILE_BEGIN) && SetEndOfFile(file);
  CloseHandle(file);
  return ok;
}

bool fileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace kvo::test

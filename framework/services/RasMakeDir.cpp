#include <windows.h>

#include <string>

#include "framework/core/Qel.h"
#include "framework/core/String.h"

namespace {

// End of the first path component that is the communications folder itself
// (compared without regard to case); npos when the path has none. A folder
// that merely contains the letters, like TRAS or RASX, does not count.
std::string::size_type endOfRasComponent(const std::string& path, const std::string& ras) {
  std::string::size_type start = 0;
  while (start <= path.size()) {
    std::string::size_type end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    if (end - start == ras.size() && CompareStringA(LOCALE_INVARIANT, NORM_IGNORECASE, path.c_str() + start,
                                                    static_cast<int>(ras.size()), ras.c_str(),
                                                    static_cast<int>(ras.size())) == CSTR_EQUAL)
      return end;
    start = end + 1;
  }
  return std::string::npos;
}

}  // namespace

void Qel::rasMakeDir(const String& path) {
  const std::string text = path.pText();
  const std::string ras = String(110, 0).pText();
  if (ras.empty()) return;
  const std::string::size_type rasEnd = endOfRasComponent(text, ras);
  if (rasEnd == std::string::npos) return;
  for (std::string::size_type i = rasEnd + 1; i < text.size(); ++i) {
    if (text[i] == '\\') CreateDirectoryA(text.substr(0, i).c_str(), nullptr);
  }
  CreateDirectoryA(text.c_str(), nullptr);
}

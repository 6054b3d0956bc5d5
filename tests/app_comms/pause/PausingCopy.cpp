#include <windows.h>

#include <sstream>
#include <string>
#include <vector>

#include "tools/copy/CopyUtility.h"

// Stands for the copy utility held at a chosen point of its work, so that a
// test can cut a copy off (or look at it) exactly there. It is the utility
// itself, its files held back once: KVO_COPY_PAUSE names the point ("open":
// before it opens its first file, the session's mark already taken;
// "write": after its first write, the copy half done), the file whose copy
// is held and two events: the utility sets the first when it gets there and
// goes on once the test sets the second. Without the setting, or for
// another file, it copies as the utility does.
namespace {

constexpr DWORD kLongestHoldMs = 120000;

struct Hold {
  std::string point;
  std::string file;
  std::string reached;
  std::string go;
};

Hold holdOf(const std::string& setting) {
  Hold h;
  std::istringstream words(setting);
  words >> h.point >> h.file >> h.reached >> h.go;
  return h;
}

bool endsWith(const std::string& path, const std::string& name) {
  return !name.empty() && path.size() >= name.size() &&
         lstrcmpiA(path.c_str() + path.size() - name.size(), name.c_str()) == 0;
}

class PausingFiles : public kvocopy::SystemFiles {
 public:
  explicit PausingFiles(Hold held) : hold(std::move(held)) {}

  unsigned long openSource(const std::string& path, Handle& handle) override {
    pauseAt("open");
    return SystemFiles::openSource(path, handle);
  }
  unsigned long openDestination(const std::string& path, Handle& handle) override {
    pauseAt("open");
    return SystemFiles::openDestination(path, handle);
  }
  unsigned long write(Handle handle, const char* buffer, unsigned size, unsigned& written) override {
    const unsigned long error = SystemFiles::write(handle, buffer, size, written);
    pauseAt("write");
    return error;
  }

 private:
  void pauseAt(const char* point) {
    if (isDone || hold.point != point) return;
    isDone = true;
    HANDLE reached = OpenEventA(EVENT_MODIFY_STATE, FALSE, hold.reached.c_str());
    HANDLE go = OpenEventA(SYNCHRONIZE, FALSE, hold.go.c_str());
    if (reached) SetEvent(reached);
    if (go) WaitForSingleObject(go, kLongestHoldMs);
    if (reached) CloseHandle(reached);
    if (go) CloseHandle(go);
  }

  Hold hold;
  bool isDone = false;
};

}  // namespace

int main(int argc, char** argv) {
  SetErrorMode(SEM_FAILCRITICALERRORS);
  std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  char setting[1024] = {};
  const DWORD n = GetEnvironmentVariableA("KVO_COPY_PAUSE", setting, sizeof setting);
  Hold hold = n > 0 && n < sizeof setting ? holdOf(setting) : Hold();
  if (words.empty() || !endsWith(words[0], hold.file)) hold = Hold();
  PausingFiles files(hold);
  kvocopy::CopyUtility copy(words, files, [](const std::string&) {});
  return copy.run();
}

/*
 * Carries out one share command at a time and answers with a Windows error code, 0 meaning
 * success. make() picks the network from the settings; run() then sends mapping, log-on and
 * unmapping to the Windows networking calls and clock setting to a started program.
 */
#include "app/comms/ShareNetwork.h"

#include <windows.h>
#include <winnetwk.h>

#include <string>
#include <vector>

#include "app/comms/RasSettings.h"
#include "framework/services/ProgramStart.h"

namespace {

using kvo::comms::ShareAction;
using kvo::comms::ShareCommand;

// To WNetAddConnection2 a null name or password means the current user's default, while an empty
// password means none at all.
const char* orNull(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

unsigned long addConnection(const ShareCommand& c) {
  NETRESOURCEA resource{};
  resource.dwType = RESOURCETYPE_DISK;
  // The structure wants writable pointers, so these copies must live until the call returns.
  std::string local = c.localName;
  std::string remote = c.remoteName;
  resource.lpLocalName = local.empty() ? nullptr : local.data();
  resource.lpRemoteName = remote.data();
  return WNetAddConnection2A(&resource, orNull(c.password), orNull(c.user), 0);
}

// NET TIME \\server /SET /YES, without the DOS prompt the shown line has.
unsigned long setTimeFromServer(const ShareCommand& c) {
  char folder[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryA(folder, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return GetLastError();
  const std::string program = std::string(folder) + "\\NET.EXE";
  // Drops the first two words, so the command must hold at least two; TIME then heads the rest.
  const std::vector<std::string> arguments(c.words.begin() + 2, c.words.end());
  std::vector<std::string> words = {"TIME"};
  words.insert(words.end(), arguments.begin(), arguments.end());
  const programstart::Result started = programstart::start(program, words, SW_SHOWMINNOACTIVE);
  // A failed start without a code still has to give a non-zero result. Success means only that the
  // program started.
  return started.started ? 0 : (started.error ? started.error : ERROR_BAD_LENGTH);
}

}  // namespace

std::unique_ptr<ShareNetwork> ShareNetwork::make() {
  if (rassettings::isFolderNetwork()) return std::make_unique<FolderShareNetwork>();
  return std::make_unique<SystemShareNetwork>();
}

unsigned long SystemShareNetwork::run(const ShareCommand& c) {
  switch (c.action) {
    case ShareAction::kMap:
    case ShareAction::kLogOn:
      return addConnection(c);
    case ShareAction::kUnmap:
      // TRUE disconnects even while files on the share are open.
      return WNetCancelConnection2A(c.localName.c_str(), 0, TRUE);
    case ShareAction::kSetTime:
      return setTimeFromServer(c);
    case ShareAction::kNone:
      break;
  }
  return 0;
}

#include "platform/xbase-client/ServerConnection.h"

#include <windows.h>

#include <cctype>

#include "platform/xbase-client/ConnectResult.h"

namespace xclient {

namespace {

std::string iniPath() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return "KVO.INI";
  std::string full(path, n);
  const std::size_t slash = full.find_last_of("\\/");
  return (slash == std::string::npos ? std::string() : full.substr(0, slash + 1)) + "KVO.INI";
}

std::string profileText(const std::string& key, const std::string& file) {
  char text[1024] = {};
  GetPrivateProfileStringA("Servers", key.c_str(), "", text, sizeof text, file.c_str());
  return text;
}

}  // namespace

std::string connectionFor(const std::string& serverId, const std::string& processId) {
  const std::string file = iniPath();
  std::string text = profileText(serverId + ":" + processId, file);
  if (text.empty()) text = profileText(serverId, file);
  return text;
}

bool holdsPassword(const std::string& connection) {
  std::string upper;
  for (const char c : connection) {
    if (c != ' ') upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  for (const char* key : {"PWD=", "PASSWORD="}) {
    for (std::size_t at = upper.find(key); at != std::string::npos; at = upper.find(key, at + 1)) {
      if (at == 0 || upper[at - 1] == ';') return true;
    }
  }
  return false;
}

int connectFailureOf(const std::string& state, const std::string& message) {
  if (state == "IM002" || state == "IM003") return connectNoDriver;
  struct Sign {
    const char* text;
    const char* also;
    int result;
  };
  // The server's own texts (libpq), most telling first.
  static const Sign signs[] = {
      {"no password supplied", "", connectNoPassword},
      {"password authentication failed", "", connectLogin},
      {"role \"", "does not exist", connectLogin},
      {"database \"", "does not exist", connectNoDatabase},
      {"translate host name", "", connectUnknownHost},
  };
  for (const Sign& sign : signs) {
    if (message.find(sign.text) != std::string::npos && message.find(sign.also) != std::string::npos) {
      return sign.result;
    }
  }
  return connectNoAnswer;
}

}  // namespace xclient

/*
 * Finds the connection text for a server in the INI file beside the program and answers questions
 * about it: whether it holds a password, which host and sslmode it names, and why a connect
 * failed. The functions keep no state and work on the text passed in. Host and sslmode are looked
 * up through one key parser, first in the text itself and then in the registry settings of the
 * data source it names.
 */
#include "platform/xbase-client/ServerConnection.h"

#include <windows.h>

#include <cctype>

#include "platform/xbase-client/ConnectResult.h"

namespace xclient {

namespace {

// The full path matters: the profile functions look for a bare file name in the Windows directory.
// The bare name remains only for when the program's path can't be had or fills the buffer.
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
  // The entry for both ids wins: for "A" and "B" the key "A:B" is read first, and "A" only if that
  // is missing or empty.
  if (text.empty()) text = profileText(serverId, file);
  return text;
}

// Spaces are dropped and letters raised first, so "Uid=x; Pwd = y" is searched as "UID=X;PWD=Y".
bool holdsPassword(const std::string& connection) {
  std::string upper;
  for (const char c : connection) {
    if (c != ' ') upper += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  }
  for (const char* key : {"PWD=", "PASSWORD="}) {
    for (std::size_t at = upper.find(key); at != std::string::npos; at = upper.find(key, at + 1)) {
      // Only a key at the start or after a semicolon counts. In "OLDPWD=1;PWD=2" the first hit is
      // passed over and the search goes on to the second.
      if (at == 0 || upper[at - 1] == ';') return true;
    }
  }
  return false;
}

// Splits the text at semicolons and returns the first part whose key matches, without outer spaces
// and one pair of braces: "DSN=a; Server = {db1}" gives "db1" for "server". A key with an empty
// value looks the same as a missing one.
std::string valueOf(const std::string& connection, const char* key) {
  const std::string wanted = key;
  std::size_t start = 0;
  while (start < connection.size()) {
    std::size_t end = connection.find(';', start);
    if (end == std::string::npos) end = connection.size();
    const std::string part = connection.substr(start, end - start);
    const std::size_t equals = part.find('=');
    if (equals != std::string::npos) {
      std::string name = part.substr(0, equals);
      while (!name.empty() && name.front() == ' ') name.erase(0, 1);
      while (!name.empty() && name.back() == ' ') name.pop_back();
      if (name.size() == wanted.size() && lstrcmpiA(name.c_str(), wanted.c_str()) == 0) {
        std::string value = part.substr(equals + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        while (!value.empty() && value.back() == ' ') value.pop_back();
        if (value.size() >= 2 && value.front() == '{' && value.back() == '}') value = value.substr(1, value.size() - 2);
        return value;
      }
    }
    start = end + 1;
  }
  return std::string();
}

namespace {

// A value of the data source the text names, from the ODBC manager's
// settings of the user, else of the machine.
std::string dataSourceValue(const std::string& connection, const char* key) {
  const std::string dsn = valueOf(connection, "DSN");
  if (dsn.empty()) return std::string();
  const std::string subKey = "Software\\ODBC\\ODBC.INI\\" + dsn;
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    char value[256] = {};
    // One byte less than the buffer, which was zeroed, so the value stays terminated. A longer one
    // makes the call fail, and the next root is tried.
    DWORD size = sizeof value - 1;
    if (RegGetValueA(root, subKey.c_str(), key, RRF_RT_REG_SZ, nullptr, value, &size) == ERROR_SUCCESS) return value;
  }
  return std::string();
}

}  // namespace

std::string hostOf(const std::string& connection) {
  // An empty value doesn't end the search: "Server=;Host=db1" gives "db1".
  for (const char* key : {"Server", "Servername", "Host"}) {
    const std::string host = valueOf(connection, key);
    if (!host.empty()) return host;
  }
  return dataSourceValue(connection, "Servername");
}

std::string sslModeOf(const std::string& connection) {
  const std::string mode = valueOf(connection, "sslmode");
  return mode.empty() ? dataSourceValue(connection, "SSLmode") : mode;
}

bool isThisMachine(const std::string& host, const std::string& computerName) {
  if (host.empty() || lstrcmpiA(host.c_str(), "localhost") == 0 || host == "::1") return true;
  // Tests the start of the name only, so all of 127.x.x.x counts as loopback.
  if (host.rfind("127.", 0) == 0) return true;
  return !computerName.empty() && lstrcmpiA(host.c_str(), computerName.c_str()) == 0;
}

std::string unencryptedWarning(const std::string& host, const std::string& serverAddress, bool encrypted) {
  // Judged by the address the server reports, not by the configured host, which only serves to
  // name the server in the message. No computer name is passed, as an address is compared here.
  if (encrypted || serverAddress.empty() || isThisMachine(serverAddress, std::string())) return std::string();
  return "The connection to the server " + (host.empty() ? serverAddress : host) +
         " is not encrypted: set sslmode=verify-full in its connection text";
}

int connectFailureOf(const std::string& state, const std::string& message) {
  // The ODBC manager's own states, for a data source not found and a driver that could not be
  // loaded; no server was reached, so the message needn't be searched.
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
  // Both fragments must occur, and an empty second one is found in every message. So 'role "x"
  // does not exist' gives connectLogin, while a message matching no entry falls through to
  // connectNoAnswer.
  for (const Sign& sign : signs) {
    if (message.find(sign.text) != std::string::npos && message.find(sign.also) != std::string::npos) {
      return sign.result;
    }
  }
  return connectNoAnswer;
}

}  // namespace xclient

/*
 * Finds, stops, starts and empties the PostgreSQL server that the tests run against. Two
 * environment variables tell it where the server is: one names the file with the connection text,
 * the other the control script. A test calls reset first, which reads the connection text,
 * connects and rebuilds the schema; controlServer works apart from that session, through files in
 * the connection file's folder.
 */
#include "TestServer.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>

#include "platform/xbase-client/ServerSql.h"

namespace {

// Puts a path from the root on drive Z:, so "/tmp/run/conn" becomes "Z:\tmp\run\conn"; other
// paths, the empty one included, pass unchanged.
std::string windowsPath(std::string path) {
  if (path.empty() || path[0] != '/') return path;
  path = "Z:" + path;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  return path;
}

std::string environment(const char* name) {
  const char* p = std::getenv(name);
  return p ? p : "";
}

}  // namespace

bool controlServer(const std::string& action) {
  const std::string connectionFile = environment("KVO_TEST_SERVER");
  const std::string script = environment("KVO_TEST_SERVER_SCRIPT");
  if (connectionFile.empty() || script.empty()) return false;
  const std::string state = connectionFile.substr(0, connectionFile.find_last_of('/'));
  const std::string done = windowsPath(state + "/" + action + ".done");
  // A marker left by an earlier call with the same action would end the wait below at once.
  DeleteFileA(done.c_str());
  std::string command = "Z:\\bin\\bash \"" + script + "\" " + action + " \"" + state + "\"";
  STARTUPINFOA si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION info{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &info)) return false;
  CloseHandle(info.hThread);
  CloseHandle(info.hProcess);
  // The process handles are already closed, so only the marker file tells that the script is done:
  // 2400 waits of 50 ms, about two minutes.
  for (int waited = 0; waited < 2400; ++waited) {
    if (GetFileAttributesA(done.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    Sleep(50);
  }
  return false;
}

std::string testConnection(std::string& problem) {
  const std::string file = environment("KVO_TEST_SERVER");
  if (file.empty()) {
    problem = "KVO_TEST_SERVER names no connection file: run the tests through ctest, which starts the server";
    return {};
  }
  const std::string path = windowsPath(file);
  std::ifstream in(path, std::ios::binary);
  std::string text;
  std::getline(in, text);
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
  if (text.empty()) problem = "the test server did not start: no connection in " + path;
  return text;
}

bool ServerDatabase::reset(std::string& problem) {
  connection = testConnection(problem);
  if (connection.empty()) return false;
  if (session.connect(connection) != 0) {
    problem = "cannot reach the test server: " + session.lastError();
    return false;
  }
  // The order matters: the functions can only be made once the new schema stands.
  if (session.run("DROP SCHEMA public CASCADE") != 0 || session.run("CREATE SCHEMA public") != 0 ||
      xclient::createServerFunctions(session) != 0) {
    problem = "cannot empty the test database: " + session.lastError();
    return false;
  }
  return true;
}

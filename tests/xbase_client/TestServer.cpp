#include "TestServer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/xbase-client/ServerSql.h"

std::string testConnection(std::string& problem) {
  const char* pFile = std::getenv("KVO_TEST_SERVER");
  if (!pFile || !*pFile) {
    problem = "KVO_TEST_SERVER names no connection file: run the tests through ctest, which starts the server";
    return {};
  }
  std::string path = pFile;
  if (path[0] == '/') {
    path = "Z:" + path;
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
  }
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
  if (session.run("DROP SCHEMA public CASCADE") != 0 || session.run("CREATE SCHEMA public") != 0 ||
      xclient::createServerFunctions(session) != 0) {
    problem = "cannot empty the test database: " + session.lastError();
    return false;
  }
  return true;
}

TempFolder::TempFolder() {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  static int serial = 0;
  for (;;) {
    char name[MAX_PATH];
    std::snprintf(name, sizeof name, "%skvoclient-%lu-%d", base, GetCurrentProcessId(), ++serial);
    if (CreateDirectoryA(name, nullptr)) {
      folder = name;
      return;
    }
  }
}

TempFolder::~TempFolder() {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = found.cFileName;
      if (name != "." && name != "..") DeleteFileA((folder + "\\" + name).c_str());
    } while (FindNextFileA(search, &found));
    FindClose(search);
  }
  RemoveDirectoryA(folder.c_str());
}

std::string ownProgram() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  return std::string(path, n);
}

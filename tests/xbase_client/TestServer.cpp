#include "TestServer.h"

#include <cstdlib>
#include <fstream>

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

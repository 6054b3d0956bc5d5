#pragma once

#include <string>

// A benchmark's data directory moved to the database server, as a practice
// moves it with KVODATA --server --copy, and the data layer of the running
// program switched to client/server mode on it, as /C starts it. The
// connection goes into KVO.INI beside the program under a server id of
// this process's own, which the destructor takes out again.
class ServerPractice {
 public:
  ServerPractice() = default;
  ~ServerPractice();
  ServerPractice(const ServerPractice&) = delete;
  ServerPractice& operator=(const ServerPractice&) = delete;

  // Nothing without a connection; false, with the reason printed, when the
  // copy or the connection failed.
  bool start(const std::string& folder, const std::string& connection);

 private:
  std::string iniFile;
  std::string serverId;
};

// The text after `--server` among the arguments, empty when there is none;
// the arguments before it are left for the benchmark's own.
std::string serverArgument(int& argc, char** argv);

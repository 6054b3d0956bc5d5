#pragma once

#include <string>

#include "platform/xbase-client/OdbcSession.h"

// The test run's server: its connection text from the file the start
// script wrote (KVO_TEST_SERVER), empty with a reason when there is none.
std::string testConnection(std::string& problem);

// Stops ("halt") or starts again ("resume") the test server on its port,
// keeping its databases; false when it did not within the time.
bool controlServer(const std::string& action);

// A session on the test server whose database starts empty: every table
// of an earlier test is dropped and the client's functions made again.
class ServerDatabase {
 public:
  // False with the reason when the server is not reachable.
  bool reset(std::string& problem);
  xclient::OdbcSession session;
  std::string connection;
};


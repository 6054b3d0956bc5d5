#pragma once

#include <string>
#include <vector>

#include "app/comms/ObecRequests.h"
#include "tests/docharness/DocumentHarness.h"

// A data directory with one transmitting doctor (group 1234) and
// eligibility checking on, the requests wired to it as the program's frame
// wires them.
class ObecFixture {
 public:
  ObecFixture();

  std::string addPatient(const char* healthNumber, const char* version, const char* province = "ON",
                         const char* status = "", const char* answerDate = "");
  std::string patientColumn(const std::string& key, int column);
  // A date column as YYYYMMDD; empty for the blank date.
  std::string patientDate(const std::string& key, int column);
  // The practice's request folder, with its closing backslash.
  std::string requestFolder();
  // The names of the files in the request folder.
  std::vector<std::string> requestFiles();
  // Every request file's lines, in the order of the files.
  std::vector<std::string> requestLines();

  kvo::test::DocumentHarness d;
  std::string doctorKey;
  ObecRequests obec;
  int isObecOn = 1;
  std::vector<std::string> statuses;
  std::vector<std::pair<int, long>> setupFlags;
};

#include "tests/harness/DataFolder.h"

#include <windows.h>

#include <cstdio>

#include "framework/core/Qel.h"
#include "framework/core/String.h"
#include "framework/data/DataBase.h"
#include "tests/harness/RemoveTree.h"

namespace kvo::test {

namespace {

int answerCancel(const char*, const char*, int, int) { return Question::answerCancel; }

}  // namespace

DataFolder::DataFolder(const char* prefix) {
  char base[MAX_PATH];
  GetTempPathA(MAX_PATH, base);
  static int serial = 0;
  for (;;) {
    char name[MAX_PATH];
    std::snprintf(name, sizeof name, "%s%s%lu-%d", base, prefix, GetCurrentProcessId(), ++serial);
    if (CreateDirectoryA(name, nullptr)) {
      folder = name;
      break;
    }
  }
  previousAnswerer = Question::setAnswerer(answerCancel);
  previousData = Qel::pStringData;
  Qel::pStringData = new String(folder.c_str());
  Qel::cbOpenFailure = 0;
  DataBase::initialize();
}

DataFolder::~DataFolder() {
  DataBase::close();
  delete Qel::pStringData;
  Qel::pStringData = previousData;
  Question::setAnswerer(previousAnswerer);
  removeTree(folder);
}

}  // namespace kvo::test

/*
 * Points the data layer at a fresh temporary folder for one test and puts the previous settings
 * back afterwards.
 */
#include "tests/harness/DataFolder.h"

#include <windows.h>

#include "framework/core/Qel.h"
#include "framework/core/String.h"
#include "framework/data/DataBase.h"
#include "tests/harness/TempFolder.h"

namespace kvo::test {

namespace {

int answerCancel(const char*, const char*, int, int) { return Question::answerCancel; }

}  // namespace

DataFolder::DataFolder(const char* prefix) {
  folder = makeTempFolder(prefix);
  previousAnswerer = Question::setAnswerer(answerCancel);
  previousData = Qel::pStringData;
  Qel::pStringData = new String(folder.c_str());
  Qel::cbOpenFailure = 0;
  DataBase::initialize();
}

DataFolder::~DataFolder() {
  // The tables close while the folder setting still stands; open files would also keep Windows
  // from deleting them.
  DataBase::close();
  delete Qel::pStringData;
  Qel::pStringData = previousData;
  Question::setAnswerer(previousAnswerer);
  removeTree(folder);
}

}  // namespace kvo::test

/*
 * Tests how DataBase handles share tables and what becomes of them on release, flush, close and
 * failure. Several handles on one path point to one counted table object, and a registry finds it
 * by path while it is in use. The fixture starts the data layer before each test and stops it
 * afterwards, and its answerer collects the messages shown.
 */
#include <gtest/gtest.h>

#include "DataFixture.h"
#include "framework/core/Qel.h"
#include "framework/data/CodeBaseDataPtr.h"
#include "framework/data/DataPtr.h"
#include "framework/data/Question.h"

using SharedTables = DataLayerTest;

TEST_F(SharedTables, HandlesOnOnePathShareOneTableUntilTheLastIsReleased) {
  const std::string path = createPeople();
  auto first = open(path);
  auto second = open(path);
  // An id above 0 marks a bound handle; 0 means that no table stands behind it.
  ASSERT_GT(first->dataBaseId(), 0);
  EXPECT_EQ(first->dataBaseId(), second->dataBaseId());
  EXPECT_EQ(first->pDataPtr, second->pDataPtr);
  EXPECT_EQ(first->pDataPtr->refCount, 2);
  const int id = first->dataBaseId();

  // One of two handles goes, so the count falls from 2 to 1 and the table stays registered.
  first.reset();
  ASSERT_NE(DataBase::registered(String(path.c_str())), nullptr);
  EXPECT_EQ(second->pDataPtr->refCount, 1);
  second.reset();
  EXPECT_EQ(DataBase::registered(String(path.c_str())), nullptr) << "the last handle closes the table";

  auto again = open(path);
  EXPECT_GT(again->dataBaseId(), id) << "a reopened table gets a new id";
}

TEST_F(SharedTables, CopiedHandleSharesTableAndIndex) {
  const std::string path = createPeople();
  auto first = open(path);
  // Chosen before the copy, to show that the copy takes over the index as well as the table.
  first->selectIndex(1);
  DataBase copy;
  copy.copy(first.get());
  EXPECT_EQ(copy.dataBaseId(), first->dataBaseId());
  EXPECT_EQ(copy.indexNumber, 1);
  EXPECT_EQ(first->pDataPtr->refCount, 2);
}

TEST_F(SharedTables, FlushWritesOneTablePerCall) {
  std::unique_ptr<DataBase> tables[3];
  const char* names[] = {"ONE", "TWO", "THREE"};
  for (int i = 0; i < 3; ++i) {
    tables[i] = open(createTable(names[i], {{"KEY", 'C', 10, 0}}, {{"KEY", "KEY", false, false}}));
    appendRow(*tables[i], {"0000000001"});
    // The write only marks the table; the flush calls below do the work.
    EXPECT_EQ(tables[i]->pDataPtr->pendingFlush, 1);
  }
  // Each call answers 1 when it wrote a table, so three waiting tables take three calls and the
  // fourth answers 0.
  EXPECT_EQ(DataBase::flush(), 1);
  EXPECT_EQ(DataBase::flush(), 1);
  EXPECT_EQ(DataBase::flush(), 1);
  EXPECT_EQ(DataBase::flush(), 0);
  for (auto& table : tables) {
    EXPECT_EQ(table->pDataPtr->pendingFlush, 0);
    table->selectIndex(0);
    table->goTop();
    EXPECT_EQ(std::string(table->getString(0).pText()), "0000000001") << "still readable after the flush";
  }
}

TEST_F(SharedTables, WritesWaitForNoFlushWhileFlushingIsOff) {
  auto table = open(createPeople());
  // Off only during the write. It is on again before the flush below, so that answer of 0 means
  // that nothing was waiting, not that flushing was off.
  Qel::doFlush = 0;
  appendRow(*table, {"0000000001", "Ann"});
  Qel::doFlush = 1;
  EXPECT_EQ(table->pDataPtr->pendingFlush, 0);
  EXPECT_EQ(DataBase::flush(), 0);
}

TEST_F(SharedTables, ClosedTablesKeepTheirHandlesAndOpenAgain) {
  auto table = open(createPeople());
  appendRow(*table, {"0000000001", "Ann"});
  DataBase::closeNOpen(1);
  // isOpen() still answers 1 after closeNOpen(1), so it does not tell whether the table can be
  // read; the empty field text does.
  EXPECT_EQ(table->pDataPtr->isOpen(), 1);
  EXPECT_EQ(table->getString(1).length(), 0u) << "nothing reaches a closed table";
  DataBase::closeNOpen(0);
  // The index and the position are chosen anew after reopening, before the row is read.
  table->selectIndex(0);
  table->goTop();
  EXPECT_EQ(std::string(table->getString(1).pText()), "Ann");
}

// A table that cannot be opened is reported once, with its path and the
// engine's code, and the program is asked to close.
TEST_F(SharedTables, TableThatCannotOpenIsReportedOnceAndAnswersDefaults) {
  const std::string missing = data.file("NOSUCH");
  auto table = open(missing);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->dataBaseId(), 0);
  ASSERT_EQ(answerer->asked.size(), 1u);
  EXPECT_NE(answerer->asked[0].text.find(missing), std::string::npos) << answerer->asked[0].text;
  EXPECT_NE(answerer->asked[0].text.find("engine code"), std::string::npos);
  EXPECT_EQ(answerer->asked[0].icon, Question::iconStop);
  EXPECT_EQ(CodeBaseDataPtr::openFailure, 1);

  // An unbound handle still answers each call: end of file is 1, so that reading loops stop,
  // lookups of fields and indexes give -1, and actions give 0.
  EXPECT_EQ(table->isEof(), 1);
  EXPECT_EQ(table->isFieldString(0), 1);
  EXPECT_EQ(table->lock(0), 0);
  EXPECT_EQ(table->getString(0).length(), 0u);
  EXPECT_EQ(table->getLong(0), 0);
  EXPECT_EQ(table->getFieldNum("KEY"), -1);
  EXPECT_EQ(table->getIndexCnt(), -1);
  EXPECT_EQ(table->getIndexNum("KEY"), -1);
  EXPECT_EQ(table->appendStart(), 0);
  EXPECT_EQ(table->deleteRecord(), 0);
  String key("0000000001");
  EXPECT_EQ(table->seekExact(key, 0), 0);
  // The count is passed by reference: 3 goes in and 0 comes back, because no row was passed.
  int count = 3;
  table->skip(key, count, 0);
  EXPECT_EQ(count, 0);

  // Nothing opens after the first failure, and nothing more is shown.
  auto other = open(createPeople());
  EXPECT_EQ(other->dataBaseId(), 0);
  EXPECT_EQ(answerer->asked.size(), 1u);
}

TEST_F(SharedTables, HandlesThatOutliveTheDataLayerAreUnbound) {
  auto table = open(createPeople());
  ASSERT_GT(table->dataBaseId(), 0);
  // Closing the layer unbinds handles that still exist, so using or deleting them later does not
  // reach a freed table.
  DataBase::close();
  EXPECT_EQ(table->dataBaseId(), 0);
  EXPECT_EQ(table->isEof(), 1);
  table.reset();
  // Starts the layer again so that the fixture's teardown has one to close.
  DataBase::initialize();
}

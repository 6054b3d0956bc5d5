#include <gtest/gtest.h>

#include "DataFixture.h"
#include "framework/core/Qel.h"
#include "framework/data/CodeBase.h"

// The ODBC mode reaches no data: every table opens as an empty table.
TEST(OdbcMode, EveryTableOpensAndAnswersAsAnEmptyTable) {
  Answerer answerer;
  Qel::isOdbc = 1;
  DataBase::initialize();
  EXPECT_EQ(CodeBase::isLoaded(), 0) << "no engine is bound";
  String name("PATIENT");
  DataBase* table = DataBase::open(name);
  ASSERT_NE(table, nullptr);
  EXPECT_GT(table->dataBaseId(), 0);
  EXPECT_EQ(table->getString(0).length(), 0u);
  EXPECT_EQ(table->getLong(3), 0);
  EXPECT_EQ(table->getFieldNum("KEY"), -1);
  EXPECT_EQ(table->isFieldString(2), 1);

  // A walk to the end of the table ends at once.
  int steps = 0;
  table->selectIndex(0);
  for (table->goTop(); !table->isEof() && steps < 5; ++steps) {
    String key = table->getString(0);
    int count = 1;
    table->skip(key, count, 0);
    EXPECT_EQ(count, 0);
  }
  EXPECT_EQ(steps, 0);

  String key("0000000001");
  EXPECT_EQ(table->seekExact(key, 1), 0);
  EXPECT_EQ(table->lock(0), 0) << "every write is refused at its lock";
  EXPECT_EQ(table->appendStart(), 0);
  EXPECT_EQ(table->deleteRecord(), 0);
  EXPECT_EQ(table->pack(1, 1), 0);
  EXPECT_EQ(DataBase::flush(), 0);
  EXPECT_TRUE(answerer.asked.empty());
  delete table;
  DataBase::close();
  Qel::isOdbc = 0;
}

// A seek on a table that several handles of the program share, each with a
// tag of its own selected.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TestServer.h"
#include "platform/xbase/Result.h"
#include "platform/xbase-client/ServerSchema.h"
#include "platform/xbase-client/ServerTable.h"

namespace {

const xbase::FieldSpec rowFields[] = {{"KEY", 'C', 10, 0}, {"OWNER", 'C', 10, 0}};
const xbase::TagSpec rowTags[] = {{"KEY", "KEY", false, false}, {"OWNER", "OWNER+KEY", false, false}};

}  // namespace

// The claim check seeks a claim by its key while the claim document reads
// and writes the same row in its walk's order: the seek repeated with
// nothing moved still finds the row, whatever tag the row was read in last.
TEST(ServerSeek, ASeekRepeatedAfterTheRowWasReadInAnotherTagFindsIt) {
  ServerDatabase server;
  std::string problem;
  ASSERT_TRUE(server.reset(problem)) << problem;
  ASSERT_EQ(xclient::createServerTable(server.session, "ROWS", rowFields, rowTags, problem), 0) << problem;
  xclient::OdbcSession session;
  ASSERT_EQ(session.connect(server.connection), 0) << session.lastError();
  std::unique_ptr<xclient::ServerTable> table;
  ASSERT_EQ(xclient::ServerTable::open(session, "ROWS", nullptr, table), xbase::rSuccess);
  for (const char* key : {"0000000001", "0000000002"}) {
    ASSERT_EQ(table->appendStart(false), 0);
    table->assignText(0, key);
    table->assignText(1, "2000000117");
    ASSERT_EQ(table->append(), 0);
  }
  xclient::ClientTag* byKey = table->tagAt(0);
  xclient::ClientTag* byOwner = table->tagAt(1);
  table->selectTag(byKey);
  ASSERT_EQ(table->top(), xbase::rSuccess);
  ASSERT_EQ(table->seek("0000000002"), xbase::rSuccess);
  table->selectTag(byOwner);
  ASSERT_EQ(table->lockRecord(table->recordNumber()), xbase::rSuccess);
  table->assignText(1, "2000000118");
  ASSERT_EQ(table->unlock(), xbase::rSuccess);
  table->selectTag(byKey);
  EXPECT_EQ(table->seek("0000000002"), xbase::rSuccess);
  EXPECT_EQ(table->fieldText(0), "0000000002");
  EXPECT_EQ(table->fieldText(1), "2000000118");
  EXPECT_EQ(table->seek("0000000002"), xbase::rSuccess) << "and again";
  EXPECT_EQ(table->seek("0000000001"), xbase::rSuccess);
  EXPECT_EQ(table->seek("0000000003"), xbase::rEof);
}

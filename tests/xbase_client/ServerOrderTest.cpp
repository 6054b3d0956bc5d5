// The server's order is the local engine's: the same rows in a table of the
// engine and in one on the server, walked and sought by every kind of key
// the catalogue's expressions use.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "LocalFolder.h"
#include "TestServer.h"
#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/TableCreator.h"
#include "platform/xbase-client/ServerSchema.h"
#include "platform/xbase-client/ServerTable.h"

namespace {

// The helpers below use these positions: 0 to 5 are filled from Person in the same order, and 6 is
// the memo.
const xbase::FieldSpec peopleFields[] = {
    {"KEY", 'C', 10, 0}, {"NAME", 'C', 20, 0}, {"CITY", 'C', 15, 0}, {"AMOUNT", 'N', 8, 2},
    {"BORN", 'D', 8, 0}, {"ACTIVE", 'L', 1, 0}, {"NOTES", 'M', 10, 0},
};

// No tag is unique, so rows with equal keys stay in and their order among themselves is compared
// too. AMTKEY sorts the amount as text and AMOUNT as a number. NAMEDOWN repeats NAME's expression
// and differs from it only in the last flag.
const xbase::TagSpec peopleTags[] = {
    {"KEY", "KEY", false, false},
    {"NAME", "UPPER(NAME)", false, false},
    {"BORNKEY", "DTOS(BORN)+KEY", false, false},
    // Parts of a day, and days past the year 9999, which read blank.
    {"DAYPART", "DTOS(BORN+AMOUNT)+KEY", false, false},
    {"FAR", "DTOS(BORN+3000000)+KEY", false, false},
    {"AMTKEY", "STR(AMOUNT,8,2)+KEY", false, false},
    {"AMOUNT", "AMOUNT", false, false},
    {"BORN", "BORN", false, false},
    {"MIXED", "LEFT(NAME,3)+SUBSTR(KEY,2,3)+TRIM(CITY)", false, false},
    {"ACTIVE", "IIF(ACTIVE,'Y','N')+UPPER(CITY+NAME)", false, false},
    {"NAMEDOWN", "UPPER(NAME)", false, true},
};

// Everything is held as text, as assignText takes it, so that blanks and impossible dates can be
// given as well as proper values.
struct Person {
  const char* key;
  const char* name;
  const char* city;
  const char* amount;
  const char* born;
  const char* active;
};

// Ties, case, bytes above 127 (which UPPER leaves alone), blanks, negative
// and blank amounts, blank dates.
const Person people[] = {
    {"0000000007", "smith", "Ottawa", "12.50", "19700101", "T"},
    {"0000000003", "Smith", "ottawa", "-4.25", "20240131", "F"},
    {"0000000010", "\xC9mile", "Qu\xE9" "bec", "", "", "T"},
    {"0000000001", "\xE9mile", "Qu\xC9" "bec", "1000", "19991231", ""},
    {"0000000002", "", "", "0", "", "F"},
    {"0000000009", "Ann", "Toronto", "12.5", "20240131", "T"},
    {"0000000004", "ann", "Toronto ", "99999.99", "19700101", "T"},
    {"0000000005", "Zed", "a", "-0.01", "21001231", "F"},
    {"0000000006", "  lead", "Kingston", "3", "20000229", "T"},
    {"0000000008", "Ann", "Toronto", "12.50", "20240131", "T"},
    // Date fields holding what is no date, or a day before the year 1.
    {"0000000011", "Bea", "Perth", "1", "20240231", "T"},
    {"0000000012", "Cy", "Perth", "2", "ABCDEFGH", "T"},
    {"0000000013", "Di", "Perth", "3", "2024", "F"},
    {"0000000014", "Ed", "Perth", "4", "00000101", "F"},
    {"0000000015", "Flo", "Perth", "5", "19991300", "F"},
};

// Works on either kind of table through the member names they share, so both get the same calls in
// the same order. Record numbers follow the array, not the keys: in an empty table key 0000000007
// becomes record 1.
template <class T>
void fill(T& table) {
  for (const Person& p : people) {
    ASSERT_EQ(table.appendStart(false), 0);
    const char* texts[] = {p.key, p.name, p.city, p.amount, p.born, p.active};
    for (int j = 0; j < 6; ++j) table.assignText(j, texts[j]);
    table.assignText(6, std::string("note of ") + p.key);
    ASSERT_EQ(table.append(), 0) << p.key;
  }
  ASSERT_EQ(table.flush(), 0);
}

// Turns a result code and the place reached into one comparable text, such as "rc=0 0000000007",
// with " bof" added when the table says so. At the end of the table no field is read, so what the
// buffer holds there is not compared.
template <class T>
std::string place(T& table, int rc) {
  std::string text = "rc=" + std::to_string(rc);
  if (table.isEof()) return text + " eof";
  text += " " + table.fieldText(0);
  if (table.isBof()) text += " bof";
  return text;
}

// Notes every place, then one more for the step that ran off the end, so 15 rows give 16 entries
// and an empty table gives one. The guard of 40 stops a table that never reports an end.
template <class T>
std::vector<std::string> walk(T& table, bool isForward) {
  std::vector<std::string> seen;
  int rc = isForward ? table.top() : table.bottom();
  for (int guard = 0; guard < 40 && !table.isEof() && !table.isBof(); ++guard) {
    seen.push_back(place(table, rc));
    rc = table.skip(isForward ? 1 : -1);
  }
  seen.push_back(place(table, rc));
  return seen;
}

// Each record's number and key in the tag's order.
template <class T>
std::vector<std::string> recordNumbers(T& table) {
  std::vector<std::string> seen;
  for (int rc = table.top(); rc == 0 && !table.isEof(); rc = table.skip(1)) {
    seen.push_back(std::to_string(table.recordNumber()) + " " + table.fieldText(0));
  }
  return seen;
}

// Each skip starts where the one before ended. With 15 rows, -20 runs past the first row and 20
// past the last, and the moves after them show how each side comes back from an end; 0 asks for
// the same place again.
template <class T>
std::vector<std::string> moves(T& table) {
  std::vector<std::string> seen;
  seen.push_back(place(table, table.top()));
  for (const long n : {2L, -1L, 3L, 0L, -20L, 4L, 20L, -1L, -3L, 1L}) seen.push_back(place(table, table.skip(n)));
  seen.push_back(place(table, table.goEof()));
  seen.push_back(place(table, table.skip(-2)));
  return seen;
}

// Each seek from where the last one left the table, or (afterWalk) from the
// second record after a walk, when the client answers those that land in
// the rows the walk fetched without asking the server.
template <class T>
std::vector<std::string> seeks(T& table, bool afterWalk) {
  // Every text is sought under every tag, so a name also meets a number or date key. The list has
  // empty, partial, wrongly cased and missing keys. A hex escape takes in all hex digits after it:
  // "\xE9mile" stops at the m, while "Qu\xE9" "bec" above has to be split.
  static const char* const texts[] = {"", "A", "ANN", "Ann", "SMITH", "zz", "\xC9", "\xE9mile", "0000000005",
                                      "00000000", "0", "-5", "12.5", "1000", "12.50", "19700101", "20240131",
                                      "19991230", "Y", "YTORONTO", "Smi00", "Ann000To", "2024"};
  std::vector<std::string> seen;
  for (const char* text : texts) {
    if (afterWalk) {
      // top() and two skips stand on the third row of the order, with the rows around it fetched
      // by the walk.
      table.top();
      table.skip(1);
      table.skip(1);
    }
    seen.push_back(std::string(text) + ": " + place(table, table.seek(text)));
  }
  return seen;
}

class ServerOrder : public ::testing::Test {
 protected:
  // Both tables are made from the same field and tag lists, so a difference found later comes from
  // the engines and not from the definitions.
  void SetUp() override {
    std::string problem;
    ASSERT_TRUE(server.reset(problem)) << problem;
    const std::string path = local.file("PEOPLE");
    ASSERT_EQ(xbase::createTable(path.c_str(), peopleFields, peopleTags), 0);
    ASSERT_EQ(xbase::Table::open(path.c_str(), nullptr, engine), 0);
    ASSERT_EQ(xclient::createServerTable(server.session, "PEOPLE", peopleFields, peopleTags, problem), 0) << problem;
    ASSERT_EQ(xclient::ServerTable::open(server.session, "PEOPLE", nullptr, client), 0);
    fill(*engine);
    fill(*client);
  }

  ServerDatabase server;
  // Declared before engine, so the local table is destroyed first and the folder its files lie in
  // after it.
  TempFolder local;
  std::unique_ptr<xbase::Table> engine;
  std::unique_ptr<xclient::ServerTable> client;
};

}  // namespace

TEST_F(ServerOrder, EveryTagWalksAndSeeksAsTheLocalEngine) {
  const std::vector<xbase::Tag*> tags = engine->tags();
  // Tags are paired by position with peopleTags and the client's own, so the counts have to agree
  // before the loop indexes by them.
  ASSERT_EQ(tags.size(), std::size(peopleTags));
  // One round more than there are tags: the last selects no tag and compares record order.
  for (std::size_t i = 0; i <= tags.size(); ++i) {
    const bool isRecordOrder = i == tags.size();
    engine->selectTag(isRecordOrder ? nullptr : tags[i]);
    client->selectTag(isRecordOrder ? nullptr : client->tagAt(i));
    const std::string name = isRecordOrder ? "record order" : peopleTags[i].pName;
    // Makes sure the engine's walk is complete, 15 rows and the end, so that two equally short
    // walks cannot pass as equal.
    ASSERT_EQ(walk(*engine, true).size(), std::size(people) + 1) << name;
    EXPECT_EQ(walk(*client, true), walk(*engine, true)) << name << " forward";
    EXPECT_EQ(walk(*client, false), walk(*engine, false)) << name << " backward";
    EXPECT_EQ(moves(*client), moves(*engine)) << name << " skips";
    // Seeks are compared only with a tag selected, since they look up a tag's key.
    if (!isRecordOrder) {
      EXPECT_EQ(seeks(*client, false), seeks(*engine, false)) << name << " seeks";
      EXPECT_EQ(seeks(*client, true), seeks(*engine, true)) << name << " seeks after a walk";
    }
  }
}

TEST_F(ServerOrder, FieldsReadBackAsTheLocalEngineStoresThem) {
  engine->selectTag(nullptr);
  client->selectTag(nullptr);
  int rcEngine = engine->top();
  int rcClient = client->top();
  // The engine leads the loop and the client is stepped along with it. The check after the loop
  // catches a client that has rows left over.
  for (int row = 0; !engine->isEof(); ++row) {
    ASSERT_EQ(rcClient, rcEngine);
    ASSERT_FALSE(client->isEof()) << "row " << row;
    // Each field is read as text, as a number and as a truth value whatever its type, so the
    // conversions of unsuitable types must agree as well.
    for (int j = 0; j < engine->fieldCount(); ++j) {
      EXPECT_EQ(client->fieldText(j), engine->fieldText(j)) << "row " << row << " field " << j;
      EXPECT_EQ(client->fieldLong(j), engine->fieldLong(j)) << "row " << row << " field " << j;
      EXPECT_EQ(client->fieldTrue(j), engine->fieldTrue(j)) << "row " << row << " field " << j;
    }
    rcEngine = engine->skip(1);
    rcClient = client->skip(1);
  }
  EXPECT_TRUE(client->isEof());
}

TEST_F(ServerOrder, ChangedKeysMoveTheRecordDeletedMarksStayUntilPack) {
  // The same edits run on both tables in record order. The first record's new name is left pending
  // when skip moves away, so the move itself has to save it. The second is marked deleted and then
  // changed, and the last gets its date by number instead of text.
  auto change = [](auto& table) {
    table.selectTag(nullptr);
    table.top();
    table.assignText(1, "aaron");
    table.skip(1);
    table.markDeleted();
    table.assignText(3, "-1");
    table.flush();
    table.bottom();
    table.assignLong(4, 2451545);
    table.unlock();
  };
  change(*engine);
  change(*client);
  // Walks every tag after the edits: the changed rows must stand at their new keys, and the marked
  // record still takes part as it does in the engine.
  for (std::size_t i = 0; i < std::size(peopleTags); ++i) {
    engine->selectTag(engine->tags()[i]);
    client->selectTag(client->tagAt(i));
    EXPECT_EQ(walk(*client, true), walk(*engine, true)) << peopleTags[i].pName;
  }
  client->top();
  // Removes the one marked record: 14 of the 15 rows remain and are numbered again.
  EXPECT_EQ(client->pack(), 0);
  EXPECT_EQ(engine->pack(), 0);
  client->selectTag(client->tagAt(0));
  engine->selectTag(engine->tags()[0]);
  EXPECT_EQ(walk(*client, true), walk(*engine, true)) << "after the pack";
  EXPECT_EQ(recordNumbers(*client), recordNumbers(*engine)) << "the pack numbers the records again";
  EXPECT_EQ(client->memoCompress(), 0);
  // Adds the same 15 people once more, 29 rows in all. Most keys now occur twice, so the order of
  // equal keys is compared along with the new numbers.
  fill(*client);
  fill(*engine);
  EXPECT_EQ(recordNumbers(*client), recordNumbers(*engine)) << "new records number on after the packed ones";
}

// A table without memos comes in blocks of rows: long walks across them and
// seeks of keys in order read every field as the local engine stores it.
TEST_F(ServerOrder, RowsFetchedInBlocksReadAsTheLocalEngineStoresThem) {
  // There is no memo field here, which is what lets the client fetch rows in blocks.
  const xbase::FieldSpec fields[] = {{"KEY", 'C', 10, 0}, {"AMOUNT", 'N', 8, 2}, {"DAY", 'D', 8, 0}, {"OK", 'L', 1, 0}};
  const xbase::TagSpec tags[] = {{"KEY", "KEY", false, false}, {"DAYKEY", "DTOS(DAY)+KEY", false, true}};
  const std::string path = local.file("ROWS");
  std::unique_ptr<xbase::Table> rowsEngine;
  std::unique_ptr<xclient::ServerTable> rowsClient;
  std::string problem;
  ASSERT_EQ(xbase::createTable(path.c_str(), fields, tags), 0);
  ASSERT_EQ(xbase::Table::open(path.c_str(), nullptr, rowsEngine), 0);
  ASSERT_EQ(xclient::createServerTable(server.session, "ROWS", fields, tags, problem), 0) << problem;
  ASSERT_EQ(xclient::ServerTable::open(server.session, "ROWS", nullptr, rowsClient), 0);
  // Amounts and days repeat every 5 rows and the flags every 3, so the combinations repeat only
  // after 15 rows. Blanks and impossible dates are among them.
  const char* const amounts[] = {"1.5", "", "-99.99", "12345.67", "0"};
  const char* const days[] = {"20240131", "", "20240230", "XY", "19991231"};
  const char* const oks[] = {"T", "F", "", "T", "F"};
  auto fillRows = [&](auto& table) {
    for (int n = 0; n < 300; ++n) {
      ASSERT_EQ(table.appendStart(false), 0);
      // 7 and 300 have no common factor, so the 300 rows get 300 different keys, but not in rising
      // order: n = 1 gives 1000000007 and n = 43 gives 1000000001. Key order and record order
      // therefore differ. Starting from 1000000000 keeps every key at ten digits.
      const std::string key = std::to_string(1000000000 + (n * 7) % 300);
      for (const auto& [j, text] : {std::pair{0, key}, {1, std::string(amounts[n % 5])},
                                    {2, std::string(days[n % 5])}, {3, std::string(oks[n % 3])}}) {
        table.assignText(j, text);
      }
      ASSERT_EQ(table.append(), 0);
    }
    ASSERT_EQ(table.flush(), 0);
  };
  fillRows(*rowsEngine);
  fillRows(*rowsClient);
  // Collects what a table gives, either by seeks or by a full walk, for comparison between the two
  // engines.
  auto records = [](auto& table, bool bySeeks) {
    std::vector<std::string> seen;
    if (bySeeks) {
      // Seeks every second key in rising order, 150 in all, so each target lies a little beyond
      // the last and the rows between are passed over.
      for (int n = 0; n < 300; n += 2) {
        const int rc = table.seek(std::to_string(1000000000 + n).c_str());
        seen.push_back(std::to_string(rc) + " " + std::to_string(table.recordNumber()) + " " + table.fieldText(1) +
                       table.fieldText(2) + table.fieldText(3));
      }
      return seen;
    }
    // The walk also stops at a result code other than 0, so a failure shows as missing rows.
    for (int rc = table.top(); rc == 0 && !table.isEof(); rc = table.skip(1)) {
      std::string row = std::to_string(table.recordNumber());
      for (int j = 0; j < 4; ++j) row += "|" + table.fieldText(j);
      seen.push_back(row);
    }
    return seen;
  };
  // Goes through both tags and then, at i = 2, record order.
  for (std::size_t i = 0; i <= std::size(tags); ++i) {
    const bool isRecordOrder = i == std::size(tags);
    rowsEngine->selectTag(isRecordOrder ? nullptr : rowsEngine->tags()[i]);
    rowsClient->selectTag(isRecordOrder ? nullptr : rowsClient->tagAt(i));
    ASSERT_EQ(records(*rowsEngine, false).size(), 300u);
    EXPECT_EQ(records(*rowsClient, false), records(*rowsEngine, false)) << i;
  }
  // The seeks look for KEY values, so the first tag has to be selected again after the loop ended
  // in record order.
  rowsEngine->selectTag(rowsEngine->tags()[0]);
  rowsClient->selectTag(rowsClient->tagAt(0));
  EXPECT_EQ(records(*rowsClient, true), records(*rowsEngine, true));
}

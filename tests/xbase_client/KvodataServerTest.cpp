// KVODATA's server forms: the catalogue's tables and the demo practice made
// on the server, and a local data directory copied there.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClientLibrary.h"
#include "LocalFolder.h"
#include "TestServer.h"
#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"
#include "platform/xbase-client/ServerTable.h"
#include "schema/Catalogue.h"

namespace {

// Answers -1 when the statement fails, as it does for a table that does not exist, so a missing
// table can be told from an empty one. The name is quoted and therefore taken in the exact case
// given.
long rowCount(xclient::OdbcSession& session, const std::string& table) {
  std::vector<xclient::SqlRow> rows;
  if (session.run("SELECT count(*) FROM \"" + table + "\"", {}, &rows) != 0 || rows.empty()) return -1;
  return std::stol(rows[0][0].text);
}

// Serves local and server tables alike, as it uses only members that both have. A deleted row's
// key gets a star, so a copy that lost the mark compares as different.
template <class T>
std::vector<std::string> keysInOrder(T& table) {
  std::vector<std::string> keys;
  for (int rc = table.top(); rc == 0 && !table.isEof(); rc = table.skip(1)) {
    keys.push_back(table.fieldText(0) + (table.isDeleted() ? "*" : ""));
  }
  return keys;
}

// Every record of a local table as its bytes (the memo fields' block
// numbers left out) and its memo texts.
std::vector<std::string> storedRecords(const std::string& path) {
  std::vector<std::string> records;
  std::unique_ptr<xbase::Table> table;
  // A table that does not open gives an empty list, the same answer as a table without rows.
  if (xbase::Table::open(path.c_str(), nullptr, table) != 0) return records;
  table->selectTag(nullptr);
  for (int rc = table->top(); rc == 0 && !table->isEof(); rc = table->skip(1)) {
    // The record's first byte is its deletion mark; the fields follow it, which is why 1 is added
    // to each offset below.
    std::string record(1, static_cast<char>(table->record()[0]));
    for (int j = 0; j < table->fieldCount(); ++j) {
      const xbase::FieldInfo& f = table->fieldInfo(j);
      const char* pBytes = reinterpret_cast<const char*>(table->record()) + 1 + f.offset;
      // Other fields are taken as raw bytes and not through fieldText, so blanks and contents that
      // are no valid value count in the comparison.
      record += f.type == 'M' ? "[" + table->fieldText(j) + "]" : std::string(pBytes, static_cast<std::size_t>(f.width));
    }
    // With the record number in front, the same rows under other numbers do not compare as equal.
    records.push_back(std::to_string(table->recordNumber()) + ":" + record);
  }
  return records;
}

class KvodataServer : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string problem;
    // A failed assertion in SetUp keeps the test body from running, so no test goes on without its
    // database.
    ASSERT_TRUE(server.reset(problem)) << problem;
  }
  ServerDatabase server;
  TempFolder folder;
};

}  // namespace

// With --server the tables go to the database and the local folder gets a marker file but no
// PATIENT.DBF. The catalogue is then the measure: its tables must open on the server with their
// number of columns and with usable tags.
TEST_F(KvodataServer, CreatesTheDemoPracticeOnTheServerAndMarksTheDirectory) {
  const std::string data = folder.file("DATA");
  ASSERT_EQ(runKvodata("\"" + data + "\" --server \"" + server.connection + "\" --demo --today 20240131"), 0u);
  EXPECT_EQ(GetFileAttributesA((data + "\\S4SERVER.ERR").c_str()) != INVALID_FILE_ATTRIBUTES, true)
      << "local-mode workstations are kept out";
  EXPECT_EQ(GetFileAttributesA((data + "\\PATIENT.DBF").c_str()), INVALID_FILE_ATTRIBUTES);
  for (const schema::Table& table : schema::tables()) {
    std::unique_ptr<xclient::ServerTable> opened;
    EXPECT_EQ(xclient::ServerTable::open(server.session, table.pName, nullptr, opened), 0) << table.pName;
    // The check above does not end the test, so a table that failed to open is passed over and the
    // remaining ones are still looked at.
    if (!opened) continue;
    EXPECT_EQ(opened->fieldCount(), static_cast<int>(table.columns.size())) << table.pName;
    for (std::size_t i = 0; i < table.tags.size(); ++i) {
      ASSERT_NE(opened->tagAt(i), nullptr) << table.pName;
      EXPECT_TRUE(opened->tagAt(i)->isUsable) << table.pName << " " << table.tags[i].pName;
    }
  }
  EXPECT_EQ(rowCount(server.session, "patient"), 300);
  EXPECT_EQ(rowCount(server.session, "odometer"), 1);

  // Another folder is named here, so the refusal comes from the tables on the server and not from
  // files left in DATA.
  EXPECT_NE(runKvodata("\"" + folder.file("AGAIN") + "\" --server \"" + server.connection + "\""), 0u)
      << "the tables are there already";
  EXPECT_EQ(rowCount(server.session, "patient"), 300) << "a refused run changes nothing";
}

TEST_F(KvodataServer, CopiesALocalDataDirectoryRowForRow) {
  const std::string data = folder.file("DATA");
  ASSERT_EQ(runKvodata("\"" + data + "\" --demo --today 20240131"), 0u);
  {
    // The table lives in a block of its own, so this handle is gone before KVODATA copies the
    // folder.
    std::unique_ptr<xbase::Table> patients;
    ASSERT_EQ(xbase::Table::open((data + "\\PATIENT").c_str(), nullptr, patients), 0);
    patients->top();
    patients->skip(5);
    // One row is marked deleted before the copy; it shows as a starred key in the lists compared
    // below, so the mark has to arrive on the server too.
    patients->markDeleted();
    patients->flush();
  }
  ASSERT_EQ(runKvodata("\"" + data + "\" --server \"" + server.connection + "\" --copy"), 0u);
  for (const char* name : {"PATIENT", "CLAIM", "SERVICE"}) {
    std::unique_ptr<xbase::Table> local;
    std::unique_ptr<xclient::ServerTable> copy;
    ASSERT_EQ(xbase::Table::open((data + "\\" + name).c_str(), nullptr, local), 0) << name;
    ASSERT_EQ(xclient::ServerTable::open(server.session, name, nullptr, copy), 0) << name;
    EXPECT_EQ(keysInOrder(*copy), keysInOrder(*local)) << name << " in record order";
    // The walks by tag are made for PATIENT alone; the other two tables are compared in record
    // order only.
    if (std::string(name) != "PATIENT") continue;
    const std::vector<xbase::Tag*> tags = local->tags();
    for (std::size_t i = 0; i < tags.size(); ++i) {
      local->selectTag(tags[i]);
      // Tags are paired by position, so this also needs the server table to list them in the order
      // of the local one.
      copy->selectTag(copy->tagAt(i));
      EXPECT_EQ(keysInOrder(*copy), keysInOrder(*local)) << name << " by " << tags[i]->name;
    }
  }
  std::unique_ptr<xclient::ServerTable> patients;
  ASSERT_EQ(xclient::ServerTable::open(server.session, "PATIENT", nullptr, patients), 0);
  ASSERT_EQ(patients->appendStart(false), 0);
  patients->assignText(0, "9999999999");
  ASSERT_EQ(patients->append(), 0);
  // The 300 demo rows include the deleted one, which keeps its number, so the next is 301.
  EXPECT_EQ(patients->recordNumber(), 301) << "new rows number on after the copied ones";
}

// The tables go from a folder to the server and back into a second folder, and both folders are
// then compared record by record. Before the first copy PATIENT gets a deleted row and dates that
// a database date could not hold, as those are the values a conversion would most easily lose.
TEST_F(KvodataServer, CopiesTheServersTablesBackIntoAFolderByteForByte) {
  const std::string data = folder.file("DATA");
  ASSERT_EQ(runKvodata("\"" + data + "\" --demo --today 20240131"), 0u);
  {
    std::unique_ptr<xbase::Table> patients;
    ASSERT_EQ(xbase::Table::open((data + "\\PATIENT").c_str(), nullptr, patients), 0);
    patients->top();
    patients->skip(7);
    patients->markDeleted();
    patients->flush();
    int date = 0;
    while (date < patients->fieldCount() && patients->fieldInfo(date).type != 'D') ++date;
    // The loop above stops at the first date field; without one the index would equal the field
    // count and could not be used below.
    ASSERT_LT(date, patients->fieldCount());
    // What a date field may hold that is no date, or a day before the year 1.
    patients->top();
    // In turn: a 31 February, letters, a text of four characters, the year 0 and a month 13. Each
    // goes into a row of its own, starting from the top.
    for (const char* text : {"20240231", "ABCDEFGH", "2024", "00000101", "19991300"}) {
      ASSERT_EQ(patients->lockRecord(patients->recordNumber()), 0);
      patients->assignText(date, text);
      ASSERT_EQ(patients->unlock(), 0);
      patients->skip(1);
    }
  }
  ASSERT_EQ(runKvodata("\"" + data + "\" --server \"" + server.connection + "\" --copy"), 0u);
  // An unopened table would give an empty list, and two empty lists are equal; the count rules
  // that out for PATIENT.
  ASSERT_EQ(storedRecords(data + "\\PATIENT").size(), 300u);
  const std::string back = folder.file("BACK");
  ASSERT_EQ(runKvodata("\"" + back + "\" --server \"" + server.connection + "\" --copy-back"), 0u);
  for (const schema::Table& table : schema::tables()) {
    const std::vector<std::string> original = storedRecords(data + "\\" + table.pName);
    EXPECT_EQ(storedRecords(back + "\\" + table.pName), original) << table.pName;
  }
  EXPECT_NE(runKvodata("\"" + back + "\" --server \"" + server.connection + "\" --copy-back"), 0u)
      << "a folder that holds tables is not written over";
}

TEST_F(KvodataServer, RefusesAConnectionTextWithAPassword) {
  EXPECT_EQ(runKvodata("\"" + folder.file("DATA") + "\" --server \"" + server.connection + "Pwd=secret;\""), 2u);
  // The count statement itself fails, which shows that the refused run made no patient table.
  EXPECT_EQ(rowCount(server.session, "patient"), -1);
}

/*
 * Checks how an open table turns its fields into strings and longs, finds fields and tags by name,
 * and signs a memo with the key of its record. Each test gets a fresh PEOPLE table with its KEY
 * tag selected, which seek relies on. An existing row is changed in the order lock, set,
 * flushTable, unlock; a new one in the order appendStart, set, append, flushTable, unlock. The Qel
 * memo flags are global and outlive a test, so TearDown clears them.
 */
#include <string>

#include <gtest/gtest.h>

#include "DataFixture.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"

namespace {

std::string text(const String& s) { return s.pText(); }

class FieldAccess : public DataLayerTest {
 protected:
  void SetUp() override {
    DataLayerTest::SetUp();
    table = open(createPeople());
    table->selectIndex(0);
  }
  void TearDown() override {
    table.reset();
    Qel::memoSignatureFix = 0;
    Qel::memoSignatureInited = 0;
    Qel::memoSignatureError = 0;
    DataLayerTest::TearDown();
  }
  // Stores a memo text exactly as given, as a repair would.
  void storeRawMemo(const char* key, const char* memo) {
    // The flag turns signing off for this append, so a memo can be planted with a wrong signature
    // or none. Left on, it would also make getString hand back the memo with its signature.
    Qel::memoSignatureFix = 1;
    appendRow(*table, {key, "Raw", nullptr, nullptr, nullptr, memo});
    Qel::memoSignatureFix = 0;
  }
  void seek(const char* key) {
    String k(key);
    // A failed ASSERT leaves only this helper, not the test that called it, so the checks after it
    // still run.
    ASSERT_EQ(table->seekExact(k, 1), 1) << key;
  }
  std::unique_ptr<DataBase> table;
};

}  // namespace

TEST_F(FieldAccess, FieldsReadAndWriteByType) {
  appendRow(*table, {"0000000001", "Smith  ", "1250", "20240131", "T", nullptr});
  seek("0000000001");
  EXPECT_EQ(text(table->getString(1)), "Smith") << "trailing blanks removed";
  EXPECT_EQ(table->getLong(2), 1250);
  EXPECT_EQ(text(table->getString(2)), "1250");
  Date born;
  born.setDayMonthYear(31, 1, 2024);
  EXPECT_EQ(table->getLong(3), born.dayNumber) << "dates are day numbers";
  EXPECT_EQ(text(table->getString(3)), "20240131");
  EXPECT_EQ(table->getLong(4), 1);
  EXPECT_EQ(text(table->getString(4)), "T");

  ASSERT_EQ(table->lock(0), 1);
  // setLong takes the value first and the field second. The 5 put in logical field 4 reads back as
  // 1 and T, and the day after 31 January 2024 as 20240201.
  table->setLong(5, 4);
  table->setLong(born.dayNumber + 1, 3);
  table->setLong(-75, 2);
  table->flushTable();
  table->unlock();
  seek("0000000001");
  EXPECT_EQ(table->getLong(4), 1);
  EXPECT_EQ(text(table->getString(4)), "T");
  EXPECT_EQ(text(table->getString(3)), "20240201");
  EXPECT_EQ(table->getLong(2), -75);

  ASSERT_EQ(table->lock(0), 1);
  table->setLong(0, 4);
  table->flushTable();
  table->unlock();
  seek("0000000001");
  EXPECT_EQ(table->getLong(4), 0);
  EXPECT_EQ(text(table->getString(4)), "F");
}

TEST_F(FieldAccess, FieldKindsAndOutOfRangeFields) {
  appendRow(*table, {"0000000001", "Smith"});
  seek("0000000001");
  struct Kind {
    int field;
    int isString, isDate, isLogical, isMemo;
  };
  // Field 5, the memo, counts as a string and as a memo. Field 6 is one past the last field of
  // PEOPLE: it passes for a string of length 0 and reads as 0 or empty text.
  const Kind kinds[] = {{0, 1, 0, 0, 0}, {2, 0, 0, 0, 0}, {3, 0, 1, 0, 0},
                        {4, 0, 0, 1, 0}, {5, 1, 0, 0, 1}, {6, 1, 0, 0, 0}};
  for (const Kind& k : kinds) {
    EXPECT_EQ(table->isFieldString(k.field), k.isString) << k.field;
    EXPECT_EQ(table->isFieldDate(k.field), k.isDate) << k.field;
    EXPECT_EQ(table->isFieldLogical(k.field), k.isLogical) << k.field;
    EXPECT_EQ(table->isFieldMemo(k.field), k.isMemo) << k.field;
  }
  EXPECT_EQ(table->getLength(1), 20);
  EXPECT_EQ(table->getLength(6), 0);
  EXPECT_EQ(table->getLong(6), 0);
  EXPECT_EQ(table->getString(6).length(), 0u);
  EXPECT_EQ(table->getFieldName(6).length(), 0u);
  EXPECT_EQ(text(table->getFieldName(1)), "NAME");
}

TEST_F(FieldAccess, FieldAndTagNamesAreFoundAsTheEngineKeepsThem) {
  const std::string path = createTable("LONGNAME", {{"KEY", 'C', 10, 0}, {"REFERENCE1", 'C', 10, 0}},
                                       {{"KEY", "KEY", false, false}, {"REFERENCE1", "REFERENCE1", false, false}});
  auto wide = open(path);
  struct Case {
    const char* name;
    int field;
  };
  // Case and trailing blanks do not matter. An unknown field need only answer a negative number,
  // while an unknown tag must answer exactly -1.
  const Case fields[] = {{"name  ", 1}, {"Amount", 2}, {"NOSUCH", -1}};
  for (const Case& c : fields) {
    if (c.field < 0) {
      EXPECT_LT(table->getFieldNum(c.name), 0) << c.name;
    } else {
      EXPECT_EQ(table->getFieldNum(c.name), c.field) << c.name;
    }
  }
  EXPECT_EQ(wide->getFieldNum("reference1XYZ"), 1) << "names are cut to ten characters";
  EXPECT_EQ(table->getIndexCnt(), 2);
  EXPECT_EQ(table->getIndexNum("key"), 0);
  EXPECT_EQ(table->getIndexNum("name   "), 1);
  EXPECT_EQ(table->getIndexNum("NOSUCH"), -1);
  EXPECT_EQ(wide->getIndexNum("reference1"), 1) << "tag names of ten characters";
}

TEST_F(FieldAccess, MemoCarriesTheSignatureOfItsRecord) {
  table->goEof();
  ASSERT_EQ(table->appendStart(), 1);
  String key("0000000007");
  // The key goes in before the memo, because setString builds the signature from the key the
  // record holds at that moment.
  table->setString(key, 0);
  String memo("Seen today.\r\nBack in a week.");
  table->setString(memo, 5);
  EXPECT_EQ(text(memo), "Note Ref. #: 0000000007\r\nSeen today.\r\nBack in a week.")
      << "the caller's text becomes the signed text";
  table->append();
  table->flushTable();
  table->unlock();

  seek("0000000007");
  EXPECT_EQ(text(table->getString(5)), "Seen today.\r\nBack in a week.");
  EXPECT_EQ(Qel::memoSignatureError, 0);

  Qel::memoSignatureFix = 1;
  EXPECT_EQ(text(table->getString(5)), "Note Ref. #: 0000000007\r\nSeen today.\r\nBack in a week.")
      << "a repair sees the memo as stored";
}

TEST_F(FieldAccess, MemoOfAnotherRecordSetsTheSignatureError) {
  storeRawMemo("0000000001", "Note Ref. #: 0000000002\r\nNot mine.");
  seek("0000000001");
  // Cleared first, so that the 1 found below comes from this read. The foreign signature is still
  // cut from the text; only the flags tell of the mismatch.
  Qel::onIdle = 0;
  EXPECT_EQ(text(table->getString(5)), "Not mine.");
  EXPECT_EQ(Qel::memoSignatureError, 1);
  EXPECT_EQ(Qel::onIdle, 1) << "the idle step reports the problem";
}

TEST_F(FieldAccess, UnsignedMemoIsAnErrorOnlyOnceTheDataIsSigned) {
  storeRawMemo("0000000001", "Old note.");
  seek("0000000001");
  EXPECT_EQ(text(table->getString(5)), "Old note.");
  EXPECT_EQ(Qel::memoSignatureError, 0);
  // The same stored memo is read again: this flag alone turns its missing signature into an error.
  Qel::memoSignatureInited = 1;
  EXPECT_EQ(text(table->getString(5)), "Old note.");
  EXPECT_EQ(Qel::memoSignatureError, 1);
}

TEST_F(FieldAccess, EmptyMemoIsStoredWithoutSignature) {
  appendRow(*table, {"0000000001", "Smith"});
  seek("0000000001");
  ASSERT_EQ(table->lock(0), 1);
  String empty;
  table->setString(empty, 5);
  EXPECT_EQ(empty.length(), 0u);
  table->flushTable();
  table->unlock();
  seek("0000000001");
  EXPECT_EQ(table->getString(5).length(), 0u);
}

TEST_F(FieldAccess, ShortKeyIsSignedAtItsStoredWidth) {
  table->goEof();
  ASSERT_EQ(table->appendStart(), 1);
  // KEY is ten characters wide, so 77 is signed as 77 and eight blanks, and that form passes the
  // signature check on reading.
  String key("77");
  table->setString(key, 0);
  String memo("Short key.");
  table->setString(memo, 5);
  EXPECT_EQ(text(memo), "Note Ref. #: 77        \r\nShort key.");
  table->append();
  table->flushTable();
  table->unlock();
  seek("77");
  EXPECT_EQ(text(table->getString(5)), "Short key.");
  EXPECT_EQ(Qel::memoSignatureError, 0);
}

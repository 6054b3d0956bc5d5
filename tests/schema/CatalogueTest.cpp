/*
 * Checks the table catalogue as data: ids, names, columns, tags and one-row flags. Two helpers
 * judge a column's name and its width against its type, and the tests walk schema::tables() with
 * them. Index expressions are parsed by readKey, which has a test of its own here because the tag
 * test and the index-use test both rest on its answers. In the long loops SCOPED_TRACE puts the
 * table's name into a failure, so a broken entry can be found without a debugger.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>

#include "schema/Catalogue.h"
#include "tests/schema/IndexUses.h"
#include "tests/schema/KeyExpression.h"

namespace {

// "DOCTOR_1" passes, while "1DOCTOR", "Doctor" and names over ten characters fail. The casts are
// needed because isupper and isdigit are undefined for negative values, which a plain char may
// hold.
bool isFieldName(const std::string& name) {
  if (name.empty() || name.size() > 10 || !std::isupper(static_cast<unsigned char>(name[0]))) return false;
  for (char c : name) {
    if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c)) && c != '_')
      return false;
  }
  return true;
}

bool widthFits(const schema::Column& column) {
  switch (column.type) {
    case schema::FieldType::Character: return column.width >= 1 && column.width <= 254 && column.decimals == 0;
    case schema::FieldType::Numeric:
      // Decimals leave room for the point and one digit before it: width 6 allows up to 4
      // decimals. Zero decimals is tested apart, since width 1 would otherwise be refused (0 <= -1
      // is false).
      return column.width >= 1 && column.width <= 20 && column.decimals >= 0 &&
             (column.decimals == 0 || column.decimals <= column.width - 2);
    case schema::FieldType::Date: return column.width == 8 && column.decimals == 0;
    case schema::FieldType::Logical: return column.width == 1 && column.decimals == 0;
    case schema::FieldType::Memo: return column.width == 10 && column.decimals == 0;
  }
  // Reached only by a type value outside the cases above, which then counts as not fitting.
  return false;
}

TEST(Catalogue, HoldsTheTablesInIdOrderAndFindsThemByIdAndName) {
  auto all = schema::tables();
  // Stops on a wrong count, because the lookups further down dereference the results for ids 8, 39
  // and 58 unchecked.
  ASSERT_EQ(all.size(), 58u);
  std::set<std::string> names;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const schema::Table& table = all[i];
    // Ids are positions counted from one: all[0] has id 1 and all[57] has id 58.
    EXPECT_EQ(table.id, static_cast<int>(i) + 1);
    EXPECT_TRUE(names.insert(table.pName).second) << table.pName;
    EXPECT_LE(std::string(table.pName).size(), 8u) << table.pName;
    // Addresses are compared, so both lookups must return the same stored entry that tables()
    // exposes, not an equal copy.
    EXPECT_EQ(schema::tableById(table.id), &table);
    EXPECT_EQ(schema::tableByName(table.pName), &table);
  }
  EXPECT_STREQ(schema::tableById(8)->pName, "PATIENT");
  EXPECT_STREQ(schema::tableById(39)->pName, "ODOMETER");
  EXPECT_STREQ(schema::tableById(58)->pName, "MEMOHOLD");
  // Name lookup ignores case, but a longer name such as "PATIENTS" must not match on its prefix.
  EXPECT_EQ(schema::tableByName("patient"), schema::tableById(8));
  EXPECT_EQ(schema::tableById(0), nullptr);
  EXPECT_EQ(schema::tableById(59), nullptr);
  EXPECT_EQ(schema::tableByName("PATIENTS"), nullptr);
  EXPECT_EQ(schema::tableByName(""), nullptr);
}

TEST(Catalogue, ColumnsAreStorableXBaseFields) {
  for (const schema::Table& table : schema::tables()) {
    SCOPED_TRACE(table.pName);
    ASSERT_FALSE(table.columns.empty());
    EXPECT_LE(table.columns.size(), 255u);
    // The record length limit of FoxPro 2.x tables.
    EXPECT_LE(schema::recordLength(table), 4000);
    EXPECT_EQ(table.columns[0].type, schema::FieldType::Character);
    std::set<std::string> names;
    for (std::size_t i = 0; i < table.columns.size(); ++i) {
      const schema::Column& column = table.columns[i];
      EXPECT_TRUE(isFieldName(column.pName)) << column.pName;
      EXPECT_TRUE(names.insert(column.pName).second) << "duplicate " << column.pName;
      EXPECT_TRUE(widthFits(column)) << column.pName << " " << column.width << "," << column.decimals;
      // Column numbers count from zero, unlike table ids, so they can index a row of values
      // directly.
      EXPECT_EQ(schema::columnNumber(table, column.pName), static_cast<int>(i));
    }
  }
}

TEST(Catalogue, TagZeroIsOnTheKeyAndEveryTagIsAReadableKey) {
  for (const schema::Table& table : schema::tables()) {
    SCOPED_TRACE(table.pName);
    ASSERT_FALSE(table.tags.empty());
    // The first column is the table's key, and index 0 must be built on that bare column.
    EXPECT_STREQ(table.tags[0].pExpression, table.columns[0].pName);
    std::set<std::string> names;
    for (const schema::Tag& tag : table.tags) {
      SCOPED_TRACE(tag.pName);
      std::string name = tag.pName;
      // Tags are looked up by names cut to eight characters.
      EXPECT_TRUE(isFieldName(name) && name.size() <= 8) << name;
      EXPECT_TRUE(names.insert(name).second) << "duplicate tag";
      KeyShape key = readKey(table, tag.pExpression);
      EXPECT_TRUE(key.isValid) << tag.pExpression << ": " << key.error;
      // The compound index's key limit.
      EXPECT_LE(key.length, 240) << tag.pExpression;
      EXPECT_FALSE(tag.isUnique) << "an index-unique tag hides the duplicates the repairs look for";
    }
  }
}

TEST(Catalogue, KeyReaderRejectsWhatTheEngineCouldNotBuild) {
  const schema::Table& patient = *schema::tableById(8);
  struct Case {
    const char* pExpression;
    bool isValid;
    int length;
  };
  // Lengths are sums of the parts: STATUS adds one character to the 45 of the two names, giving
  // 46, and DTOS turns a date into eight. The rejected cases are an unknown field, a bare date,
  // DTOS on a character field, an unclosed bracket and a trailing plus.
  const Case cases[] = {
      {"PATKEY", true, 10},
      {"UPPER(SURNAME+FIRSTNAME)", true, 45},
      {"STATUS+UPPER(SURNAME+FIRSTNAME)", true, 46},
      {"DTOS(BIRTHDATE)", true, 8},
      {"NOSUCH", false, 0},
      {"BIRTHDATE", false, 0},
      {"DTOS(SURNAME)", false, 0},
      {"UPPER(SURNAME", false, 0},
      {"PATKEY+", false, 0},
  };
  for (const Case& c : cases) {
    KeyShape key = readKey(patient, c.pExpression);
    EXPECT_EQ(key.isValid, c.isValid) << c.pExpression;
    if (c.isValid) {
      EXPECT_EQ(key.length, c.length) << c.pExpression;
    }
  }
  const schema::Table& patientCode = *schema::tableById(38);
  // STR(KIND,1) gives one character and CODE the other ten. The fields come back as bare names in
  // expression order, which the next test relies on.
  KeyShape key = readKey(patientCode, "STR(KIND,1)+UPPER(CODE)");
  EXPECT_TRUE(key.isValid) << key.error;
  EXPECT_EQ(key.length, 11);
  EXPECT_EQ(key.fields, (std::vector<std::string>{"KIND", "CODE"}));
}

TEST(Catalogue, EveryIndexNumberInUseExistsAndLeadsWithItsNodeFields) {
  for (const IndexUse& use : indexUses()) {
    SCOPED_TRACE(std::string(use.pTable) + " index " + std::to_string(use.index) + " (" + use.pUser + ")");
    const schema::Table* pTable = schema::tableByName(use.pTable);
    ASSERT_NE(pTable, nullptr);
    // Guards the tags[use.index] reads below. The cast turns a negative index into a huge number,
    // so that fails here too.
    ASSERT_LT(static_cast<std::size_t>(use.index), pTable->tags.size());
    KeyShape key = readKey(*pTable, pTable->tags[use.index].pExpression);
    ASSERT_TRUE(key.isValid) << key.error;
    // A key may have more fields than the use names; just the leading ones are compared, in order.
    ASSERT_GE(key.fields.size(), use.leading.size()) << pTable->tags[use.index].pExpression;
    std::size_t i = 0;
    for (const char* pField : use.leading) {
      EXPECT_EQ(key.fields[i], pField) << pTable->tags[use.index].pExpression;
      ++i;
    }
  }
}

TEST(Catalogue, OneRowTablesAreTheSettingsAndCounters) {
  std::set<std::string> oneRow;
  for (const schema::Table& table : schema::tables()) {
    if (table.isOneRow) oneRow.insert(table.pName);
  }
  EXPECT_EQ(oneRow, (std::set<std::string>{"SETUP", "ODOMETER", "VERSION"}));
  const schema::Table& odometer = *schema::tableByName("ODOMETER");
  ASSERT_EQ(odometer.columns.size(), 10u);
  for (const schema::Column& column : odometer.columns) {
    EXPECT_EQ(column.type, schema::FieldType::Character);
    EXPECT_EQ(column.width, 10);
  }
  EXPECT_EQ(schema::columnNumber(odometer, "CLAIMNO"), 1);
}

}  // namespace

/*
 * Checks which catalogue columns are classed as private. A table of examples goes through
 * isPrivate(), which turns names into a table and a column number, while the second test goes over
 * the whole catalogue. The lookup checks its own steps, so a misspelt or renamed column shows up
 * as a failure of its own.
 */
#include <string>

#include <gtest/gtest.h>

#include "schema/Catalogue.h"
#include "schema/PrivateColumns.h"

namespace {

bool isPrivate(const char* table, const char* column) {
  const schema::Table* t = schema::tableByName(table);
  // Without this check an unknown table would return false and pass unnoticed in the rows that
  // expect false.
  EXPECT_NE(t, nullptr) << table;
  if (!t) return false;
  const int n = schema::columnNumber(*t, column);
  EXPECT_GE(n, 0) << table << "." << column;
  return schema::isPrivateColumn(*t, n);
}

}  // namespace

TEST(PrivateColumns, PersonalAndClinicalColumnsArePrivateKeysAndCodesAreNot) {
  const struct {
    const char* table;
    const char* column;
    bool isPrivate;
  } cases[] = {
      {"PATIENT", "SURNAME", true},     {"PATIENT", "FIRSTNAME", true}, {"PATIENT", "BIRTHDATE", true},
      {"PATIENT", "ADDR1", true},       {"PATIENT", "CITY", true},      {"PATIENT", "POSTAL", true},
      {"PATIENT", "PHONENO", true},     {"PATIENT", "BUSNO", true},     {"PATIENT", "HEALTHNO", true},
      {"CREDIT", "SIN", true},          {"CREDIT", "POLICY3", true},    {"CREDIT", "ADJSURN2", true},
      {"VISIT", "ASSESSMENT", true},    {"VISIT", "REASON", true},      {"VISIT", "BP", true},
      {"LABREPOR", "TEXT", true},       {"LABREQ", "NOTE", true},       {"SCHEDULE", "NOTE", true},
      {"MAIL", "TEXT", true},           {"MAIL", "FROMNAME", true},     {"CPP", "DESCRIPTIO", true},
      {"MEMOHOLD", "MEMO2", true},      {"RAHEAD", "HEALTHNO", true},   {"RX", "SIG", true},
      {"PATIENT", "PATKEY", false},     {"PATIENT", "REFERKEY", false}, {"PATIENT", "SEX", false},
      {"CLAIM", "CLAIMKEY", false},     {"CLAIM", "STATUS", false},     {"VISIT", "DOCTOR", false},
      {"LABREPOR", "PATIENT", false},   {"SERVICE", "FEECODE", false},  {"CPP", "TYPE", false},
      {"MAIL", "STATE", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isPrivate(c.table, c.column), c.isPrivate) << c.table << "." << c.column;
}

// Column number 0 stands for the key, so the test also relies on the catalogue listing a table's
// key first.
TEST(PrivateColumns, TheKeyIsNeverPrivate) {
  for (const schema::Table& t : schema::tables()) EXPECT_FALSE(schema::isPrivateColumn(t, 0)) << t.pName;
}

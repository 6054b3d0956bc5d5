#pragma once

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/Record.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

// A data directory with two doctors (D1 logged on), two patients and the
// claims a test adds, by key.
class ClaimsFixture : public ::testing::Test {
 protected:
  static constexpr const char* kDoctor = "D1";
  static constexpr const char* kOtherDoctor = "D2";
  static constexpr const char* kMinistry = "0000000000";
  static constexpr const char* kPrivate = "9999999999";
  static constexpr const char* kInsurer = "2000000020";
  static constexpr const char* kWorkplace = "1111111111";

  void SetUp() override;

  // A claim row; date as YYYYMMDD.
  using Cells = std::vector<std::pair<int, std::string>>;
  // A claim row with its statement item; date as YYYYMMDD; extra columns
  // of the claim and of its statement item.
  void claim(const char* key, const char* doctor, const char* payer, const char* status, const char* date,
             const char* amount = "50.00", const Cells& extra = {}, const Cells& statementExtra = {});
  // A service item of a claim.
  void item(const char* key, const char* claimKey, const char* date, const char* explCode = "");
  // The column's text in the row of a key.
  std::string cell(int tableId, const std::string& key, int column);
  bool exists(int tableId, const std::string& key);
  // The keys of the table's rows whose column holds the value, sorted.
  std::vector<std::string> keysWhere(int tableId, int column, const std::string& value);

  kvo::test::DocumentHarness d;
  std::string patient;
};

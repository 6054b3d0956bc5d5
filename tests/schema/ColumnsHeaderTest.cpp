/*
 * Compares the stored schema/Columns.h byte for byte with what columnsHeaderText() returns; the
 * file is opened in binary mode so that line endings are compared as they are stored.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "schema/ColumnsText.h"

namespace {

TEST(ColumnsHeader, StoredHeaderMatchesTheCatalogue) {
  const std::string path = std::string(KVO_SCHEMA_SCRIPTS) + "/../../schema/Columns.h";
  std::ifstream in(path, std::ios::binary);
  ASSERT_TRUE(in) << "cannot read " << path;
  std::ostringstream stored;
  stored << in.rdbuf();
  EXPECT_EQ(stored.str(), schema::columnsHeaderText())
      << "schema/Columns.h is out of date: write it again with kvo_write_columns > schema/Columns.h";
}

}  // namespace

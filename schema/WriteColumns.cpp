/*
 * Writes the generated header to standard output; a short write gives exit code 1.
 */
#include <cstdio>

#include "schema/ColumnsText.h"

// Prints schema/Columns.h: kvo_write_columns > schema/Columns.h
int main() {
  const std::string text = schema::columnsHeaderText();
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
}

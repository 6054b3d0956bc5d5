#pragma once

#include <span>

// Creates a new table: the .DBF with its fields, the .FPT when a field is a
// memo, and the structural .CDX with the tags in the order given (that order
// is the tag order the engine reports when the table is opened).
namespace xbase {

struct FieldSpec {
  const char* pName;  // up to 10 characters; stored upper-cased
  char type;          // 'C', 'N', 'D', 'L' or 'M'
  int width;          // C 1-254, N 1-20; D, L and M take their fixed widths
  int decimals;       // N only
};

struct TagSpec {
  const char* pName;        // up to 10 characters; stored upper-cased
  const char* pExpression;  // key expression over the fields
  bool isUnique;
  bool isDescending;
};

struct CreateOptions {
  bool doReplace = false;  // replace existing files instead of refusing
};

// `path` is the directory and the table name without extension. Answers
// 0 (rSuccess) or a negative code of Result.h; on failure no file is left.
int createTable(const char* path, std::span<const FieldSpec> fields, std::span<const TagSpec> tags,
                CreateOptions options = {});

}  // namespace xbase

#pragma once
// Where a report's rows come from. A source gives the fields of one table and its
// records as fixed-width texts laid out like the table's own records (the xBase
// record without its deletion mark), so that a report keeps one compact string per row.
// The texts of memo fields follow the fixed part, each ended by a NUL byte, in the
// order of the memo fields.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvo::report {

struct FieldInfo {
  std::string name;
  char type = 'C';  // C text, N and F number, D date (YYYYMMDD), L logical, M memo text; other kinds read as blank text
  int width = 0;
  int decimals = 0;
  int offset = 0;   // position in the record text
};

// A tag of the table's index: its key expression over the table's fields.
struct TagInfo {
  std::string name;
  std::string expression;
  bool isDescending = false;
};

class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual const std::vector<FieldInfo>& fields() const = 0;
  // Every live record in record order. Answers false with a message when the table cannot be read.
  virtual bool readAll(std::vector<std::string>& records, std::string& error) = 0;
  // The tags the source can read by key; none for a source without an index.
  virtual std::vector<TagInfo> tagList() const { return {}; }
  // The live records of a key range of a tag, in the tag's order: from the
  // first key not below `low` while the key, cut to the length of `high`, is
  // not above `high`. A source without tags answers every record.
  virtual bool readKeyRange(const std::string& tag, const std::string& low, const std::string& high,
                            std::vector<std::string>& records, std::string& error) {
    (void)tag;
    (void)low;
    (void)high;
    return readAll(records, error);
  }
};

// Opens the table at a location (a path, with or without its extension). Answers null
// and a message when the table cannot be opened.
using RowSourceFactory = std::function<std::unique_ptr<RowSource>(const std::string& location, std::string& error)>;

}  // namespace kvo::report

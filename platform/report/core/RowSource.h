#pragma once
// Where a report's rows come from. A source gives the fields of one table and its
// records as fixed-width texts laid out like the table's own records (the xBase
// record without its deletion mark), so that a report keeps one compact string per row.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvo::report {

struct FieldInfo {
  std::string name;
  char type = 'C';  // C text, N and F number, D date (YYYYMMDD), L logical; other kinds read as blank text
  int width = 0;
  int decimals = 0;
  int offset = 0;   // position in the record text
};

class RowSource {
 public:
  virtual ~RowSource() = default;
  virtual const std::vector<FieldInfo>& fields() const = 0;
  // Every live record in record order. Answers false with a message when the table cannot be read.
  virtual bool readAll(std::vector<std::string>& records, std::string& error) = 0;
};

// Opens the table at a location (a path, with or without its extension). Answers null
// and a message when the table cannot be opened.
using RowSourceFactory = std::function<std::unique_ptr<RowSource>(const std::string& location, std::string& error)>;

}  // namespace kvo::report

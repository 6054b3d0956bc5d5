#include "platform/report/core/XbaseRowSource.h"

#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"

namespace kvo::report {

namespace {

std::string failure(int rc, const std::string& path) {
  switch (rc) {
    case xbase::eOpen: return "Cannot open the table " + path;
    case xbase::eDamaged: return "The table " + path + " is damaged or no xBase table";
    case xbase::eMemory: return "Not enough memory to read the table " + path;
    default: return "Cannot read the table " + path + " (engine code " + std::to_string(rc) + ")";
  }
}

}  // namespace

XbaseRowSource::~XbaseRowSource() = default;

std::unique_ptr<RowSource> XbaseRowSource::openLocation(const std::string& location, std::string& error) {
  auto source = std::make_unique<XbaseRowSource>();
  source->path = location;
  int rc = xbase::Table::open(location.c_str(), nullptr, source->table);
  if (rc != xbase::rSuccess) {
    error = failure(rc, location);
    return nullptr;
  }
  for (int j = 0; j < source->table->fieldCount(); ++j) {
    const xbase::FieldInfo& f = source->table->fieldInfo(j);
    // Memo fields hold a block number here, which means nothing to a report.
    char type = f.type == 'M' ? '?' : f.type;
    source->fieldList.push_back({f.name, type, f.width, f.decimals, f.offset});
  }
  return source;
}

bool XbaseRowSource::readAll(std::vector<std::string>& records, std::string& error) {
  records.clear();
  std::uint32_t count = table->recordCount();
  size_t length = size_t(table->recordLength());
  for (std::uint32_t r = 1; r <= count; ++r) {
    int rc = table->go(r);
    if (rc == xbase::rEof) break;
    if (rc != xbase::rSuccess) {
      error = failure(rc, path);
      return false;
    }
    if (table->isDeleted()) continue;
    const unsigned char* record = table->record();
    records.emplace_back(reinterpret_cast<const char*>(record) + 1, length - 1);
  }
  return true;
}

}  // namespace kvo::report

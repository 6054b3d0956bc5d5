#include "tools/mkdata/EngineStore.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/TableCreator.h"

namespace mkdata {
namespace {

std::string resultText(int code) {
  switch (code) {
    case xbase::eOpen: return "the files could not be created or opened";
    case xbase::eRead: return "reading failed";
    case xbase::eWrite: return "writing failed";
    case xbase::eDamaged: return "the files are damaged";
    case xbase::eExists: return "the table already exists";
    case xbase::eExpression: return "a tag expression was refused";
    case xbase::eFieldName: return "a tag names a field the table lacks";
    case xbase::eParameter: return "a field was refused";
    case xbase::eMemory: return "out of memory";
    case xbase::rUnique: return "a unique tag refused a key";
    case xbase::rLocked: return "the table is locked by another user";
    default: return "engine code " + std::to_string(code);
  }
}

// Appends as one batch under the file lock for the whole run: the directory
// is new and no one else has it open, and the rows are written in large
// blocks instead of one write (and one lock round trip) per row. The
// table's compound index is set aside while the rows go in and rebuilt from
// them in one pass at the end, which is many times faster than keeping
// every tag up to date row by row.
class EngineAppender : public TableAppender {
 public:
  EngineAppender(std::string path, std::filesystem::path index, std::filesystem::path aside)
      : path_(std::move(path)), index_(std::move(index)), aside_(std::move(aside)) {}
  ~EngineAppender() override { finish(); }

  bool open(std::string& error) {
    std::error_code code;
    std::filesystem::rename(index_, aside_, code);
    if (code) {
      error = "could not set the index aside: " + code.message();
      return false;
    }
    isAside_ = true;
    int rc = xbase::Table::open(path_.c_str(), nullptr, table_);
    if (rc == xbase::rSuccess) rc = table_->beginBulk();
    if (rc == xbase::rSuccess) return true;
    error = resultText(rc);
    return false;
  }

  bool append(const std::vector<std::string>& values) override {
    if (table_->appendStart(false) != xbase::rSuccess) return false;
    for (std::size_t j = 0; j < values.size(); ++j) {
      if (values[j].empty()) continue;
      if (table_->assignText(static_cast<int>(j), values[j]) != xbase::rSuccess) return false;
    }
    return table_->append() == xbase::rSuccess;
  }

  bool close() override { return finish(); }

 private:
  bool finish() {
    bool ok = true;
    if (table_) {
      ok = table_->flush() == xbase::rSuccess;
      ok = table_->unlock() == xbase::rSuccess && ok;
      ok = table_->close() == xbase::rSuccess && ok;
      table_.reset();
    }
    if (isAside_) {
      std::error_code code;
      std::filesystem::rename(aside_, index_, code);
      isAside_ = false;
      if (code) return false;
      std::unique_ptr<xbase::Table> table;
      if (!ok || xbase::Table::open(path_.c_str(), nullptr, table) != xbase::rSuccess) return false;
      ok = table->reindex() == xbase::rSuccess;
      ok = table->close() == xbase::rSuccess && ok;
    }
    return ok;
  }

  std::string path_;
  std::filesystem::path index_;
  std::filesystem::path aside_;
  bool isAside_ = false;
  std::unique_ptr<xbase::Table> table_;
};

}  // namespace

bool EngineStore::create(const std::string& path, const schema::Table& table, std::string& error) {
  std::vector<xbase::FieldSpec> fields;
  for (const schema::Column& column : table.columns)
    fields.push_back({column.pName, static_cast<char>(column.type), column.width, column.decimals});
  std::vector<xbase::TagSpec> tags;
  for (const schema::Tag& tag : table.tags)
    tags.push_back({tag.pName, tag.pExpression, tag.isUnique, tag.isDescending});
  int code = xbase::createTable(path.c_str(), fields, tags);
  if (code == xbase::rSuccess) return true;
  error = resultText(code);
  return false;
}

std::unique_ptr<TableAppender> EngineStore::openForAppend(const std::string& path, const schema::Table&,
                                                          std::string& error) {
  std::filesystem::path index = path + ".CDX";
  auto appender = std::make_unique<EngineAppender>(path, index, path + ".CD~");
  if (!appender->open(error)) return nullptr;
  return appender;
}

}  // namespace mkdata

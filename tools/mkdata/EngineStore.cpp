#include "tools/mkdata/EngineStore.h"

#include <vector>

#include "platform/xbase/Result.h"
#include "platform/xbase/TableCreator.h"

namespace mkdata {
namespace {

std::string resultText(int code) {
  switch (code) {
    case xbase::eOpen: return "the files could not be created";
    case xbase::eWrite: return "writing failed";
    case xbase::eExists: return "the table already exists";
    case xbase::eExpression: return "a tag expression was refused";
    case xbase::eFieldName: return "a tag names a field the table lacks";
    case xbase::eParameter: return "a field was refused";
    case xbase::eMemory: return "out of memory";
    default: return "engine code " + std::to_string(code);
  }
}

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

std::unique_ptr<TableAppender> EngineStore::openForAppend(const std::string&, const schema::Table&,
                                                          std::string& error) {
  error = "the engine has no row appending yet";
  return nullptr;
}

}  // namespace mkdata

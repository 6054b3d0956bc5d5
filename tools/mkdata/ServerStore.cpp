/*
 * Creates database tables and fills them through one ODBC session, either from the catalogue with
 * rows handed over as texts, or from local DBF files with their record numbers kept. Both ways
 * meet in RowInserter, which builds one INSERT text per table and runs it with fresh parameters
 * for each row. ServerStore gives the first way to the data-directory creator, while copyToServer
 * walks a folder for the second and then creates the catalogue tables it did not meet. Nothing
 * here begins, commits or rolls back a transaction, so the caller must do so around these calls.
 */
#include "tools/mkdata/ServerStore.h"

#include <cctype>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <system_error>
#include <vector>

#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/TableCreator.h"
#include "platform/xbase-client/ServerSchema.h"
#include "platform/xbase-client/ServerSql.h"

namespace mkdata {
namespace {

namespace fs = std::filesystem;

// Turns a catalogue column into the field description the SQL helpers take. A name too long for
// f.name is cut to leave room for the terminating zero. Dates, logicals and memos get the fixed
// widths 8, 1 and 10 whatever the catalogue says; other types keep their own width.
xbase::FieldInfo fieldOf(const schema::Column& column) {
  xbase::FieldInfo f{};
  const std::string name = std::string(column.pName).substr(0, sizeof f.name - 1);
  std::memcpy(f.name, name.c_str(), name.size() + 1);
  f.type = static_cast<char>(column.type);
  f.width = column.type == schema::FieldType::Date      ? 8
            : column.type == schema::FieldType::Logical ? 1
            : column.type == schema::FieldType::Memo    ? 10
                                                        : column.width;
  f.decimals = column.decimals;
  return f;
}

// One prepared INSERT per table, run row after row; the record number is
// given when the rows come from a local table, so that it stays the same.
class RowInserter {
 public:
  // Columns and placeholders are added in the same order, and the parameters of insertTexts and
  // insertRecord must follow it: the optional recno, then deleted, then the fields. Values travel
  // as texts, hence the casts. The loop reads fields_ because the fields argument has already been
  // moved from.
  RowInserter(xclient::OdbcSession& session, const std::string& name, std::vector<xbase::FieldInfo> fields,
              bool keepsNumbers)
      : session_(session), fields_(std::move(fields)) {
    std::string columns = keepsNumbers ? "recno, deleted" : "deleted";
    std::string values = keepsNumbers ? "CAST(? AS bigint), CAST(? AS boolean)" : "CAST(? AS boolean)";
    for (const xbase::FieldInfo& f : fields_) {
      columns += ", " + xclient::sqlColumns(f, true);
      values += ", " + xclient::sqlFieldValue(f, true);
    }
    table_ = xclient::sqlName(name);
    sql_ = "INSERT INTO " + table_ + " (" + columns + ") VALUES (" + values + ")";
  }

  // Texts as the engine would be given them (RowTarget's form).
  bool insertTexts(const std::vector<std::string>& texts) {
    // The single leading value fills the deleted column, so this method fits only an inserter
    // built with keepsNumbers false; the server then numbers the row itself.
    std::vector<xclient::SqlValue> params{{"false"}};
    for (std::size_t j = 0; j < fields_.size(); ++j) {
      // A row shorter than the field list is filled up with empty texts: with 5 fields and 3
      // texts, fields 3 and 4 get an empty one. Surplus texts are ignored.
      const std::string text = j < texts.size() ? texts[j] : std::string();
      xclient::addParameters(fields_[j], xclient::recordTextOf(fields_[j], text), true, params);
    }
    return session_.run(sql_, params) == 0;
  }

  // A record of a local table, as stored.
  bool insertRecord(xbase::Table& table) {
    // Two leading values, the record number and the delete mark, so the inserter must have been
    // built with keepsNumbers true. The table has to stand on the record to be copied.
    std::vector<xclient::SqlValue> params{{std::to_string(table.recordNumber())},
                                          {table.isDeleted() ? "true" : "false"}};
    for (std::size_t j = 0; j < fields_.size(); ++j) {
      xclient::addParameters(fields_[j], table.fieldText(static_cast<int>(j)), true, params);
    }
    return session_.run(sql_, params) == 0;
  }

  // The next record number after the copied ones.
  bool continueNumbers() {
    // Rows inserted with an explicit recno do not advance the sequence behind that column, so a
    // later insert without a number would collide with a copied one. The last argument, false,
    // makes the given value itself the next number: after a highest recno of 57 the next row gets
    // 58, and in an empty table it gets 1.
    return session_.run("SELECT setval(pg_get_serial_sequence('" + table_ + "', 'recno'), coalesce(max(recno), 0) + 1, "
                        "false) FROM " + table_) == 0;
  }

 private:
  // Borrowed, not owned: the session must outlive the inserter and any appender that holds one.
  xclient::OdbcSession& session_;
  std::vector<xbase::FieldInfo> fields_;
  std::string table_;
  std::string sql_;
};

// Each append runs its INSERT at once, so close has nothing left to write and reports success.
class ServerAppender : public TableAppender {
 public:
  ServerAppender(xclient::OdbcSession& session, const std::string& name, std::vector<xbase::FieldInfo> fields)
      : inserter_(session, name, std::move(fields), false) {}
  bool append(const std::vector<std::string>& values) override { return inserter_.insertTexts(values); }
  bool close() override { return true; }

 private:
  RowInserter inserter_;
};

int createFromCatalogue(xclient::OdbcSession& session, const schema::Table& table, std::string& error) {
  std::vector<xbase::FieldSpec> fields;
  for (const schema::Column& column : table.columns)
    fields.push_back({column.pName, static_cast<char>(column.type), column.width, column.decimals});
  std::vector<xbase::TagSpec> tags;
  for (const schema::Tag& tag : table.tags) tags.push_back({tag.pName, tag.pExpression, tag.isUnique, tag.isDescending});
  return xclient::createServerTable(session, table.pName, fields, tags, error);
}

// A local table with its own structure (which may be older than the
// catalogue's) and every record.
bool copyTable(xclient::OdbcSession& session, const fs::path& file, std::string& name, long& rows, std::string& error) {
  std::unique_ptr<xbase::Table> table;
  // The engine is given the path without its extension, so data/ABC.DBF is opened as data/ABC.
  const std::string path = (file.parent_path() / file.stem()).string();
  name = xclient::bareTableName(file.stem().string().c_str());
  // A file without a usable table name is no failure: the name stays empty and copyToServer passes
  // over it without counting it.
  if (name.empty()) return true;
  if (xbase::Table::open(path.c_str(), nullptr, table) != xbase::rSuccess) {
    error = "could not open " + file.string();
    return false;
  }
  std::vector<xbase::FieldSpec> fields;
  std::vector<xbase::FieldInfo> infos;
  for (int j = 0; j < table->fieldCount(); ++j) {
    const xbase::FieldInfo& f = table->fieldInfo(j);
    fields.push_back({f.name, f.type, f.width, f.decimals});
    infos.push_back(f);
  }
  std::vector<xbase::TagSpec> tags;
  for (const xbase::Tag* t : table->tags()) {
    tags.push_back({t->name.c_str(), t->expression.c_str(), t->isUnique, t->isDescending});
  }
  if (xclient::createServerTable(session, name, fields, tags, error) != 0) return false;
  RowInserter inserter(session, name, infos, true);
  // No tag is selected for the walk, so no index decides which records are met or in what order.
  table->selectTag(nullptr);
  rows = 0;
  for (int rc = table->top(); rc == xbase::rSuccess && !table->isEof(); rc = table->skip(1)) {
    if (!inserter.insertRecord(*table)) {
      error = "could not copy a row of " + name + ": " + session.lastError();
      return false;
    }
    ++rows;
  }
  table->close();
  // This has to follow the last row, since it reads the highest record number from the table just
  // filled.
  return inserter.continueNumbers();
}

std::string upperName(std::string name) {
  // The cast to unsigned char is needed because toupper is undefined for negative values, which
  // letters above 127 can have in a plain char.
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name;
}

}  // namespace

bool ServerStore::create(const std::string&, const schema::Table& table, std::string& error) {
  return createFromCatalogue(session_, table, error) == 0;
}

// Only prepares the INSERT text and sends nothing, so a missing table first shows when append
// fails.
std::unique_ptr<TableAppender> ServerStore::openForAppend(const std::string&, const schema::Table& table,
                                                          std::string&) {
  std::vector<xbase::FieldInfo> fields;
  for (const schema::Column& column : table.columns) fields.push_back(fieldOf(column));
  return std::make_unique<ServerAppender>(session_, table.pName, std::move(fields));
}

bool copyToServer(const std::string& directory, xclient::OdbcSession& session, std::vector<std::string>& lines,
                  std::string& error) {
  std::error_code code;
  if (!fs::is_directory(directory, code)) {
    error = directory + " is not a data directory";
    return false;
  }
  std::set<std::string> copied;
  long total = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, code)) {
    // The extension is compared in capitals, so .dbf and .Dbf files count as well.
    if (upperName(entry.path().extension().string()) != ".DBF") continue;
    std::string name;
    long rows = 0;
    if (!copyTable(session, entry.path(), name, rows, error)) return false;
    if (name.empty()) continue;
    copied.insert(name);
    total += rows;
  }
  int made = 0;
  for (const schema::Table& table : schema::tables()) {
    // The set holds names as bareTableName gives them and the comparison is exact, so both
    // spellings must agree for a copied table to be left alone here.
    if (copied.count(table.pName)) continue;
    if (createFromCatalogue(session, table, error) != 0) return false;
    ++made;
  }
  lines.push_back("copied " + std::to_string(copied.size()) + " tables with " + std::to_string(total) + " rows from " +
                  directory);
  if (made) lines.push_back("created " + std::to_string(made) + " tables the directory lacked");
  return true;
}

bool writeServerMarker(const std::string& directory, std::string& error) {
  // Binary mode keeps the line end exactly as spelled in the text on every platform.
  std::ofstream out(fs::path(directory) / "S4SERVER.ERR", std::ios::binary);
  out << "The tables of this data directory live on the database server: start the program with /C.\r\n";
  if (out) return true;
  error = "could not write " + (fs::path(directory) / "S4SERVER.ERR").string();
  return false;
}

}  // namespace mkdata

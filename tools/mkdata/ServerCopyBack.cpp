/*
 * Copies the program's tables from the SQL server into local xBase files in a folder that holds
 * none yet. The table names come from kvo_field; for each one the fields and tags are read from
 * kvo_field and kvo_tag, an empty local table is created from them, and the rows are appended in
 * record order. Records keep their numbers and deletion marks. The first table that fails ends the
 * run, and the tables created before it stay in the folder, so a new run there is refused until
 * they are removed.
 */
#include "tools/mkdata/ServerCopyBack.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"
#include "platform/xbase/TableCreator.h"
#include "platform/xbase-client/ServerTable.h"

namespace mkdata {

namespace fs = std::filesystem;

namespace {

// The specs are built from c_str() pointers into fieldNames and tagTexts, so those strings must
// stay unchanged for as long as the specs are used.
struct TableShape {
  std::vector<std::string> fieldNames;
  std::vector<xbase::FieldSpec> fields;
  std::vector<std::string> tagTexts;  // name, expression, name, expression, ...
  std::vector<xbase::TagSpec> tags;
};

bool shapeOf(xclient::OdbcSession& session, const std::string& name, TableShape& shape) {
  std::vector<xclient::SqlRow> rows;
  if (session.run("SELECT name, type, width, decimals FROM kvo_field WHERE tab = ? ORDER BY pos", {{name}}, &rows) != 0)
    return false;
  // The names are all stored before the first pointer is taken, because a growing vector would
  // move its strings.
  shape.fieldNames.reserve(rows.size());
  for (const xclient::SqlRow& row : rows) shape.fieldNames.push_back(row[0].text);
  for (std::size_t j = 0; j < rows.size(); ++j) {
    const xclient::SqlRow& row = rows[j];
    // A field without a type becomes a character field.
    shape.fields.push_back({shape.fieldNames[j].c_str(), row[1].text.empty() ? 'C' : row[1].text[0],
                            std::atoi(row[2].text.c_str()), std::atoi(row[3].text.c_str())});
  }
  rows.clear();
  if (session.run("SELECT name, expression, isunique, isdescending FROM kvo_tag WHERE tab = ? ORDER BY pos", {{name}},
                  &rows) != 0)
    return false;
  shape.tagTexts.reserve(rows.size() * 2);
  for (const xclient::SqlRow& row : rows) {
    shape.tagTexts.push_back(row[0].text);
    shape.tagTexts.push_back(row[1].text);
  }
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // A logical may arrive as "1" or as "t", so both count as true.
    const auto isTrue = [](const std::string& t) { return t == "1" || t == "t"; };
    shape.tags.push_back({shape.tagTexts[2 * i].c_str(), shape.tagTexts[2 * i + 1].c_str(), isTrue(rows[i][2].text),
                          isTrue(rows[i][3].text)});
  }
  return true;
}

// Appends a blank record marked deleted, which holds the place of a record number the server no
// longer has.
bool appendGap(xbase::Table& local) {
  if (local.appendStart(false) != xbase::rSuccess) return false;
  local.markDeleted();
  return local.append() == xbase::rSuccess;
}

bool copyRows(xclient::ServerTable& server, xbase::Table& local, long& rows) {
  // With no tag selected the rows come by record number, which the gap filling below relies on.
  server.selectTag(nullptr);
  if (local.beginBulk() != xbase::rSuccess) return false;
  rows = 0;
  for (int rc = server.top(); rc == xbase::rSuccess && !server.isEof(); rc = server.skip(1)) {
    // With server records 1, 2 and 5, the local count is 2 when 5 comes up: 2 + 1 and 3 + 1 are
    // below 5, so two gaps go in and the row lands on number 5.
    while (static_cast<long>(local.recordCount()) + 1 < server.recordNumber()) {
      if (!appendGap(local)) return false;
    }
    if (local.appendStart(false) != xbase::rSuccess) return false;
    for (int j = 0; j < server.fieldCount(); ++j) local.assignText(j, server.fieldText(j));
    if (server.isDeleted()) local.markDeleted();
    if (local.append() != xbase::rSuccess) return false;
    // Deleted rows count here, gaps don't.
    ++rows;
  }
  return local.unlock() == xbase::rSuccess;
}

bool copyTable(xclient::OdbcSession& session, const std::string& directory, const std::string& name, long& rows,
               std::string& error) {
  TableShape shape;
  std::unique_ptr<xclient::ServerTable> server;
  if (!shapeOf(session, name, shape) || xclient::ServerTable::open(session, name.c_str(), nullptr, server) != 0) {
    error = "could not read the table " + name + " on the server: " + session.lastError();
    return false;
  }
  const std::string path = (fs::path(directory) / name).string();
  std::unique_ptr<xbase::Table> local;
  if (xbase::createTable(path.c_str(), shape.fields, shape.tags) != xbase::rSuccess ||
      xbase::Table::open(path.c_str(), nullptr, local) != xbase::rSuccess) {
    error = "could not create " + path;
    return false;
  }
  if (!copyRows(*server, *local, rows)) {
    error = "could not copy the rows of " + name + ": " + session.lastError();
    return false;
  }
  return true;
}

bool holdsTables(const std::string& directory) {
  std::error_code code;
  for (const fs::directory_entry& entry : fs::directory_iterator(directory, code)) {
    std::string extension = entry.path().extension().string();
    // Upper-cased so that "x.dbf" is found too on file systems that tell case apart.
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (extension == ".DBF") return true;
  }
  return false;
}

}  // namespace

bool copyFromServer(const std::string& directory, xclient::OdbcSession& session, std::vector<std::string>& lines,
                    std::string& error) {
  std::error_code code;
  fs::create_directories(directory, code);
  // The folder may have existed before, so what counts is that it is there now, not whether the
  // call above created it.
  if (!fs::is_directory(directory, code)) {
    error = directory + " is not a folder";
    return false;
  }
  if (holdsTables(directory)) {
    error = directory + " holds tables already";
    return false;
  }
  std::vector<xclient::SqlRow> names;
  if (session.run("SELECT DISTINCT tab FROM kvo_field ORDER BY tab", {}, &names) != 0) {
    error = "the server holds no tables of the program: " + session.lastError();
    return false;
  }
  long total = 0;
  for (const xclient::SqlRow& row : names) {
    long rows = 0;
    if (!copyTable(session, directory, row[0].text, rows, error)) return false;
    total += rows;
  }
  // The error code is ignored, as the file need not exist.
  fs::remove(fs::path(directory) / "S4SERVER.ERR", code);
  lines.push_back("copied " + std::to_string(names.size()) + " tables with " + std::to_string(total) +
                  " rows from the server to " + directory);
  return true;
}

}  // namespace mkdata

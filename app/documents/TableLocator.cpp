/*
 * Works out the path of a table from its id. tablePath starts from the data directory, prefers the
 * doctor's folder when a full private copy is there, and lets the data source folder overrule both
 * for the tables that isDataSourceTable picks. The disk is searched for a doctor's copy once per
 * table, and the answer stays in cache until setDoctorPath or clearCache empties it.
 */
#include "app/documents/TableLocator.h"

#include "framework/core/Qel.h"
#include "framework/services/find_t.h"
#include "schema/Catalogue.h"
#include "schema/Columns.h"

namespace {

// Files a private copy of a code table has in the doctor's folder: the
// table and its index, and for REPORT also its memo file.
int expectedFileCount(int tableId) { return tableId == tbl::kReport ? 3 : 2; }

int countNormalFiles(const String& pattern) {
  find_t search;
  int count = 0;
  for (int found = search.first(pattern.pText(), 0); found; found = search.next()) ++count;
  return count;
}

}  // namespace

String TableLocator::tableName(int tableId) {
  const schema::Table* table = schema::tableById(tableId);
  return table ? String(table->pName) : String();
}

int TableLocator::isDataSourceTable(int tableId) {
  switch (tableId) {
    case tbl::kFeecode:
    case tbl::kDiagcode:
    case tbl::kLabcode0:
    case tbl::kReport:
    case tbl::kProvince:
      return 1;
    default:
      return 0;
  }
}

// The name is joined to a folder, so only one to eight letters, digits or underscores pass: LAB_2
// does, LAB-2 does not.
int TableLocator::isSafeTableName(const String& name) {
  const unsigned n = name.length();
  if (n == 0 || n > 8) return 0;
  const char* p = name.pText();
  for (unsigned i = 0; i < n; ++i) {
    const char c = p[i];
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return 0;
  }
  return 1;
}

void TableLocator::setDoctorPath(const String& folderWithBackslash) {
  xPath = folderWithBackslash;
  clearCache();
}

void TableLocator::clearCache() { cache.fill(-1); }

int TableLocator::isDoctorFolderUsed(int tableId, const String& name) {
  if (tableId >= tbl::kSetup || xPath.length() == 0) return 0;
  if (cache[tableId] < 0) {
    String pattern = xPath + name + String(".*");
    // The count has to match exactly, so a table without its index is not taken.
    cache[tableId] = countNormalFiles(pattern) == expectedFileCount(tableId) ? 1 : 0;
  }
  return cache[tableId];
}

String TableLocator::tablePath(int tableId, int fromActiveDocument) {
  String name = tableName(tableId);
  if (name.length() == 0) return String();
  String folder = dataDirectory;
  if (isDoctorFolderUsed(tableId, name)) folder = xPath;
  if (tableId == tbl::kLabcode0) {
    String labTable = labCodeTable;
    // The active record's field replaces labCodeTable even when it is blank; a blank name then
    // leaves the catalogue's name in place.
    if (fromActiveDocument) {
      Record current = activeRecord ? activeRecord() : Record();
      labTable = current.getString(kActiveLabTableField);
    }
    labTable.trim();
    if (isSafeTableName(labTable)) name = labTable;
  }
  if (isDataSourceTable(tableId) && dataSourcePath.length()) folder = dataSourcePath;
  if (Qel::cbVersion == 1 || Qel::isOdbc) return name;
  return folder + name;
}

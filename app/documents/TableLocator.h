#pragma once

#include <array>
#include <functional>

#include "framework/core/Record.h"
#include "framework/core/String.h"

// Where a table lives: turns a table id (1 to 58) into the path the data
// layer opens, without extension. The logged-on doctor may keep private
// copies of the code tables in a folder of his own, a shared data source may
// serve the reference tables, and the client/server and ODBC modes name
// tables without a folder.
class TableLocator {
 public:
  // The path of the table, empty for an unknown id. fromActiveDocument 1
  // takes the laboratory's code-table name (table 4) from the active
  // document's current record instead of labCodeTable.
  String tablePath(int tableId, int fromActiveDocument);

  // The table's name (the catalogue's), empty for an unknown id.
  static String tableName(int tableId);
  // 1 for the tables a data source serves: FEECODE, DIAGCODE, LABCODE0,
  // REPORT and PROVINCE.
  static int isDataSourceTable(int tableId);
  // A laboratory's code-table name is used as a table name only when it is
  // 1 to 8 letters, digits or underscores.
  static int isSafeTableName(const String& name);

  // A new doctor logged on (or off): his own folder is tested afresh.
  void setDoctorPath(const String& folderWithBackslash);
  const String& doctorPath() const { return xPath; }
  void clearCache();

  // The data directory and the data source, each with its trailing "\"
  // (the data source empty when none is given).
  String dataDirectory;
  String dataSourcePath;
  // Code-table name of the laboratory chosen last for the laboratory codes.
  String labCodeTable;
  // The current record of the active document; unset or blank: none.
  std::function<Record()> activeRecord;

  // Record field of the laboratory's code-table name in the laboratory
  // requisition's record.
  static constexpr int kActiveLabTableField = 42;

 private:
  int isDoctorFolderUsed(int tableId, const String& name);

  String xPath;
  // Per code table (ids 1 to 5): -1 not tested yet, else whether the
  // doctor's folder holds the table.
  std::array<signed char, 6> cache{-1, -1, -1, -1, -1, -1};
};

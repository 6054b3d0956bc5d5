/*
 * These tests check which path TableLocator gives for a table id. Client/server and ODBC modes
 * yield the bare table name. Otherwise the data source serves a few tables, the doctor's folder
 * serves code tables whose files are complete there, and the data directory serves the rest. The
 * look into the doctor's folder happens once and is remembered until setDoctorPath is called
 * again, so the order of those calls matters.
 */
#include <windows.h>

#include <string>

#include <gtest/gtest.h>

#include "app/documents/TableLocator.h"
#include "framework/core/Qel.h"
#include "schema/Columns.h"
#include "tests/harness/RemoveTree.h"
#include "ServicesData.h"

using kvo::test::writeFile;

namespace {

// A doctor's folder holding private copies of some code tables.
class DoctorFolder {
 public:
  // The files are chosen to meet the completeness rule from both sides. FEECODE has the two files
  // it needs, DIAGCODE has one too many, REPORT has its three, and PATIENT is complete but is no
  // code table.
  DoctorFolder() {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    path = std::string(base) + "kvo-xpath-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryA(path.c_str(), nullptr);
    for (const char* name : {"FEECODE.DBF", "FEECODE.CDX", "DIAGCODE.DBF", "DIAGCODE.CDX", "DIAGCODE.FPT",
                             "SUPERCOD.DBF", "SUPERCOD.CDX", "LABCODE0.DBF", "LABCODE0.CDX", "REPORT.DBF",
                             "REPORT.CDX", "REPORT.FPT", "PATIENT.DBF", "PATIENT.CDX"}) {
      writeFile(path + name);
    }
    // Shares FEECODE's base name but is a folder, so it must not count as a third file.
    CreateDirectoryA((path + "FEECODE.OLD").c_str(), nullptr);
  }
  ~DoctorFolder() { kvo::test::removeTree(path.substr(0, path.size() - 1)); }
  std::string path;
};

// One row of the rule table. labTable is the chosen laboratory's table; activeLab is the one named
// in the active document's record and is used when fromActive is 1.
struct Case {
  const char* what;
  int tableId;
  int fromActive;
  bool doctor;
  bool dataSource;
  const char* labTable;
  const char* activeLab;
  int mode;  // 0 folders, 1 client/server, 2 ODBC
  const char* expected;  // D: data directory, X: the doctor's folder, S: the data source
};

// Turns the short form into a full path: the first letter picks the place and the two leading
// characters are dropped. "X:FEECODE" becomes the doctor's folder plus FEECODE, and "-:FEECODE"
// the bare name.
std::string expand(const char* expected, const std::string& xPath) {
  std::string text = expected;
  const char prefix = text[0];
  text.erase(0, 2);
  if (prefix == 'D') return "C:\\PRACTICE\\DATA\\" + text;
  if (prefix == 'X') return xPath + text;
  if (prefix == 'S') return "\\\\SERVER\\CODES\\" + text;
  return text;
}

}  // namespace

// The rows pin down the precedence. FEECODE with both a doctor and a data source comes from the
// data source, while SUPERCOD, which the source does not serve, still comes from the doctor's
// folder. A laboratory name with a folder, a dot or more than eight characters is dropped in
// favour of LABCODE0. The doctor's folder holds LABCODE0 files but none for LABDYN, yet LABDYN is
// expected there: completeness is judged by the table's own name.
TEST(TableLocator, PathOfEveryRule) {
  DoctorFolder doctor;
  const Case cases[] = {
      {"no doctor, no data source", tbl::kPatient, 0, false, false, "", "", 0, "D:PATIENT"},
      {"the last table", tbl::kMemohold, 0, false, false, "", "", 0, "D:MEMOHOLD"},
      {"a code table without doctor", tbl::kFeecode, 0, false, false, "", "", 0, "D:FEECODE"},
      {"two files of a code table in the doctor's folder", tbl::kFeecode, 0, true, false, "", "", 0, "X:FEECODE"},
      {"a third file keeps the table in the data directory", tbl::kDiagcode, 0, true, false, "", "", 0,
       "D:DIAGCODE"},
      {"REPORT needs its three files", tbl::kReport, 0, true, false, "", "", 0, "X:REPORT"},
      {"only code tables come from the doctor's folder", tbl::kPatient, 0, true, false, "", "", 0, "D:PATIENT"},
      {"SETUP is no code table", tbl::kSetup, 0, true, false, "", "", 0, "D:SETUP"},
      {"the data source wins over the doctor's folder", tbl::kFeecode, 0, true, true, "", "", 0, "S:FEECODE"},
      {"PROVINCE from the data source", tbl::kProvince, 0, false, true, "", "", 0, "S:PROVINCE"},
      {"SUPERCOD still from the doctor's folder", tbl::kSupercod, 0, true, true, "", "", 0, "X:SUPERCOD"},
      {"SUPERCOD is not served by the data source", tbl::kSupercod, 0, false, true, "", "", 0, "D:SUPERCOD"},
      {"the chosen laboratory's code table", tbl::kLabcode0, 0, false, false, "LABDYN", "", 0, "D:LABDYN"},
      {"the laboratory's table in the doctor's folder", tbl::kLabcode0, 0, true, false, "LABDYN", "", 0,
       "X:LABDYN"},
      {"the laboratory's table from the data source", tbl::kLabcode0, 0, true, true, "LABDYN", "", 0, "S:LABDYN"},
      {"the active document's laboratory", tbl::kLabcode0, 1, false, false, "LABDYN", "LAB_2", 0, "D:LAB_2"},
      {"no laboratory chosen", tbl::kLabcode0, 0, false, false, "", "", 0, "D:LABCODE0"},
      {"a name with a folder in it is not used", tbl::kLabcode0, 0, false, false, "..\\..\\X", "", 0, "D:LABCODE0"},
      {"a name of nine characters is not used", tbl::kLabcode0, 0, false, false, "LABCODE12", "", 0, "D:LABCODE0"},
      {"a name with a dot is not used", tbl::kLabcode0, 1, false, false, "", "LAB.DBF", 0, "D:LABCODE0"},
      {"client/server: bare names", tbl::kFeecode, 0, true, true, "", "", 1, "-:FEECODE"},
      {"client/server laboratory table", tbl::kLabcode0, 0, false, false, "LABDYN", "", 1, "-:LABDYN"},
      {"ODBC: bare names", tbl::kPatient, 0, false, false, "", "", 2, "-:PATIENT"},
      {"an unknown id", 59, 0, false, false, "", "", 0, "-:"},
      {"id 0", 0, 0, false, false, "", "", 0, "-:"},
  };
  for (const Case& c : cases) {
    // A new locator for each row, because a remembered answer about the doctor's folder would
    // carry over to the next.
    TableLocator locator;
    locator.dataDirectory = "C:\\PRACTICE\\DATA\\";
    if (c.dataSource) locator.dataSourcePath = "\\\\SERVER\\CODES\\";
    if (c.doctor) locator.setDoctorPath(String(doctor.path.c_str()));
    locator.labCodeTable = c.labTable;
    const std::string activeLab = c.activeLab;
    locator.activeRecord = [activeLab] {
      Record r;
      r.setString(String("1"), 0);
      r.setString(String(activeLab.c_str()), TableLocator::kActiveLabTableField);
      return r;
    };
    Qel::cbVersion = c.mode == 1 ? 1 : 0;
    Qel::isOdbc = c.mode == 2 ? 1 : 0;
    EXPECT_EQ(locator.tablePath(c.tableId, c.fromActive).pText(), expand(c.expected, doctor.path)) << c.what;
  }
  // Both mode flags are process-wide, so they go back to 0 for the tests that follow.
  Qel::cbVersion = 0;
  Qel::isOdbc = 0;
}

TEST(TableLocator, TheDoctorsFolderIsTestedOncePerLogOn) {
  DoctorFolder doctor;
  TableLocator locator;
  locator.dataDirectory = "C:\\DATA\\";
  locator.setDoctorPath(String(doctor.path.c_str()));
  EXPECT_EQ(locator.tablePath(tbl::kFeecode, 0).pText(), doctor.path + "FEECODE");
  EXPECT_EQ(locator.tablePath(tbl::kDiagcode, 0).pText(), std::string("C:\\DATA\\DIAGCODE"));

  // Reverses both situations on disk: FEECODE now has a file too many and DIAGCODE just the two it
  // needs. Unchanged answers show that the folder is not looked at again.
  writeFile(doctor.path + "FEECODE.FPT");
  DeleteFileA((doctor.path + "DIAGCODE.FPT").c_str());
  EXPECT_EQ(locator.tablePath(tbl::kFeecode, 0).pText(), doctor.path + "FEECODE") << "the answer is remembered";
  EXPECT_EQ(locator.tablePath(tbl::kDiagcode, 0).pText(), std::string("C:\\DATA\\DIAGCODE"));

  // The same path is set once more. The call itself drops the remembered answers, even though the
  // folder has not changed.
  locator.setDoctorPath(String(doctor.path.c_str()));
  EXPECT_EQ(locator.tablePath(tbl::kFeecode, 0).pText(), std::string("C:\\DATA\\FEECODE")) << "a new log-on tests again";
  EXPECT_EQ(locator.tablePath(tbl::kDiagcode, 0).pText(), doctor.path + "DIAGCODE");

  locator.setDoctorPath(String());
  EXPECT_EQ(locator.tablePath(tbl::kDiagcode, 0).pText(), std::string("C:\\DATA\\DIAGCODE")) << "logged off";
}

// Covers the ids from 0 to 59, both ends being ids for which tablePath gives no name. Only 1, 2,
// 4, 5 and 13 may come from the data source.
TEST(TableLocator, DataSourceTables) {
  for (int id = 0; id <= 59; ++id) {
    const bool expected = id == 1 || id == 2 || id == 4 || id == 5 || id == 13;
    EXPECT_EQ(TableLocator::isDataSourceTable(id), expected ? 1 : 0) << id;
  }
}

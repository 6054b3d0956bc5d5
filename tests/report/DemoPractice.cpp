/*
 * Builds three linked tables in memory and offers them to report code as row sources or as xBase
 * files. practice() feeds both routes, so a report is given the same rows either way. Column
 * names, types and widths come from the schema catalogue, and the rows here fill only the columns
 * they name. Temporary folders that are not to be kept are noted in a static object, whose
 * destructor deletes them when the program ends.
 */
#include "tests/report/DemoPractice.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "schema/Catalogue.h"

using kvo::report::FieldInfo;

namespace demo {

namespace {

using Row = std::vector<std::pair<const char*, const char*>>;

// A table with every column of the catalogue, in its order; the rows name the columns they fill.
DemoTable fromCatalogue(const char* name, const std::vector<Row>& rows) {
  DemoTable t;
  t.name = name;
  const schema::Table* table = schema::tableByName(name);
  for (const schema::Column& c : table->columns)
    t.fields.push_back({c.pName, static_cast<char>(c.type), c.width, c.decimals, 0});
  for (const Row& row : rows) {
    std::vector<std::string> values(t.fields.size());
    // The value lands at the column's catalogue position, so pairs may come in any order and
    // columns not named stay empty.
    for (const auto& [column, value] : row) values[size_t(schema::columnNumber(*table, column))] = value;
    t.rows.push_back(std::move(values));
  }
  return t;
}

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string lastPart(const std::string& location) {
  size_t slash = location.find_last_of("\\/");
  std::string name = slash == std::string::npos ? location : location.substr(slash + 1);
  // Cuts at the first dot, so data/claim.old.dbf becomes CLAIM; upper case lets a location in
  // small letters match the table names.
  size_t dot = name.find('.');
  return upper(dot == std::string::npos ? name : name.substr(0, dot));
}

}  // namespace

std::vector<DemoTable> practice() {
  DemoTable doctor = fromCatalogue("DOCTOR", {
      {{"KEY", "2000000001"}, {"SURNAME", "Tremblay"}, {"FIRSTNAME", "Anne"}, {"PROVIDER", "012345"}},
      {{"KEY", "2000000002"}, {"SURNAME", "O'Neil"}, {"FIRSTNAME", "Brian"}, {"PROVIDER", "023456"}},
      {{"KEY", "2000000003"}, {"SURNAME", "Singh"}, {"FIRSTNAME", "Chandra"}, {"PROVIDER", "034567"}},
  });
  auto patient = [](const char* key, const char* born, const char* surname, const char* first, const char* healthNo,
                    const char* version, const char* sex, const char* chart, const char* phone, const char* doctor,
                    const char* inactive) {
    return Row{{"PATKEY", key},   {"BIRTHDATE", born}, {"SURNAME", surname}, {"FIRSTNAME", first},
               {"HEALTHNO", healthNo}, {"HCPROV", "ON"}, {"VERSION", version}, {"SEX", sex},
               {"CHARTNO", chart}, {"PHONENO", phone}, {"DOCTORKEY", doctor}, {"INACTIVE", inactive}};
  };
  // DOCTORKEY repeats a KEY from the doctors. Special cases are a patient without a doctor and
  // with a comma in the first name, one without a phone number, one inactive, and two who share a
  // surname.
  DemoTable patients = fromCatalogue("PATIENT", {
      patient("2000000101", "19620314", "Martin", "Louise", "1234567897", "AB", "F", "1001", "6135550101", "2000000001", "F"),
      patient("2000000102", "19851102", "Nguyen", "Thanh", "2345678904", "", "M", "1002", "6135550102", "2000000002", "F"),
      patient("2000000103", "20010730", "Cote", "Marc", "3456789019", "CD", "M", "1003", "", "2000000001", "F"),
      patient("2000000104", "19400101", "Abbott", "Ruth", "4567890126", "", "F", "1004", "6135550104", "2000000003", "T"),
      patient("2000000105", "19770519", "Baker", "Sam, Jr.", "5678901231", "EF", "M", "1005", "6135550105", "", "F"),
      patient("2000000106", "19931225", "Martin", "Alain", "6789012348", "", "M", "1006", "6135550106", "2000000002", "F"),
  });
  auto claim = [](const char* key, const char* doctor, const char* patient, const char* date, const char* status,
                  const char* program, const char* number, const char* paid, const char* amount) {
    return Row{{"CLAIMKEY", key}, {"DOCTOR", doctor}, {"PATKEY", patient}, {"CLAIMDATE", date}, {"STATUS", status},
               {"PAYPROG", program}, {"CLAIMNO", number}, {"PAID", paid}, {"AMOUNT", amount}};
  };
  // Claims are out of date order, as the last is the oldest; patient 2000000105 has none, and
  // claim 2000000203 is paid 21.00 of 25.00. Amounts are padded to ten characters.
  DemoTable claims = fromCatalogue("CLAIM", {
      claim("2000000201", "2000000001", "2000000101", "20260105", "A", "0", "1", "     33.70", "     33.70"),
      claim("2000000202", "2000000002", "2000000102", "20260106", "T", "0", "2", "      0.00", "     77.20"),
      claim("2000000203", "2000000001", "2000000103", "20260112", "E", "0", "3", "     21.00", "     25.00"),
      claim("2000000204", "2000000003", "2000000104", "20260120", "X", "0", "4", "      0.00", "    142.55"),
      claim("2000000205", "2000000001", "2000000101", "20260203", "T", "0", "5", "      0.00", "     33.70"),
      claim("2000000206", "2000000002", "2000000106", "20260210", "A", "3", "6", "     60.00", "     60.00"),
      claim("2000000207", "2000000002", "2000000102", "20251230", "A", "0", "7", "     33.70", "     33.70"),
  });
  return {doctor, patients, claims};
}

kvo::report::RowSourceFactory memoryFactory() {
  return [](const std::string& location, std::string& error) -> std::unique_ptr<kvo::report::RowSource> {
    // The tables are built anew for each open, so no source depends on an earlier one.
    for (const DemoTable& t : practice()) {
      if (t.name != lastPart(location)) continue;
      auto source = std::make_unique<kvo::report::MemoryRowSource>(t.fields);
      for (const auto& row : t.rows) source->addRow(row);
      return source;
    }
    error = "Cannot open the table " + location;
    return nullptr;
  };
}

bool writeDbf(const std::string& path, const DemoTable& table) {
  std::string header(32, '\0');
  // Starts at 1 for the deletion flag in front of each record.
  int recordLength = 1;
  std::string descriptors;
  for (const FieldInfo& f : table.fields) {
    std::string d(32, '\0');
    // Overwrites the zero bytes in place, keeping the descriptor at 32. The name has to fit in the
    // first 11 bytes, as the type follows at byte 11.
    d.replace(0, f.name.size(), f.name);
    d[11] = f.type;
    d[16] = char(f.width);
    d[17] = char(f.decimals);
    descriptors += d;
    recordLength += f.width;
  }
  // The fixed header, 32 bytes a field and the closing 0x0D: 10 fields give 353, or 0x0161, stored
  // below as 0x61, 0x01.
  int headerLength = 32 + int(descriptors.size()) + 1;
  uint32_t count = uint32_t(table.rows.size());
  header[0] = 0x03;
  header[1] = 126;  // last update 2026-03-15
  header[2] = 3;
  header[3] = 15;
  for (int i = 0; i < 4; ++i) header[size_t(4 + i)] = char(count >> (8 * i));
  header[8] = char(headerLength & 0xFF);
  header[9] = char(headerLength >> 8);
  header[10] = char(recordLength & 0xFF);
  header[11] = char(recordLength >> 8);
  std::string file = header + descriptors + "\x0D";
  kvo::report::MemoryRowSource packer(table.fields);
  std::vector<bool> deleted;
  for (const auto& row : table.rows) {
    bool isDeleted = !row.empty() && row[0] == "*";
    std::vector<std::string> values = row;
    // The mark is an extra value in front of the columns; without it the rest line up with the
    // fields again.
    if (isDeleted) values.erase(values.begin());
    packer.addRow(values);
    deleted.push_back(isDeleted);
  }
  std::vector<std::string> records;
  std::string ignored;
  packer.readAll(records, ignored);
  // The packer appends memo texts after each record; the table holds only the record.
  for (size_t i = 0; i < records.size(); ++i)
    file += (deleted[i] ? "*" : " ") + records[i].substr(0, size_t(recordLength - 1));
  file += '\x1A';
  // Binary mode keeps Windows from turning a 0x0A byte, such as a length of 10, into two bytes.
  std::ofstream out(path, std::ios::binary);
  out.write(file.data(), std::streamsize(file.size()));
  return bool(out);
}

bool writePractice(const std::string& folder) {
  for (const DemoTable& t : practice())
    if (!writeDbf(folder + "/" + t.name + ".DBF", t)) return false;
  return true;
}

std::string readFile(const std::string& path) {
  // A file that cannot be opened answers an empty string, just like an empty file.
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

std::string sourceDir() { return KVO_SOURCE_DIR; }

namespace {

// Folders made for one test run, removed when the run ends.
struct TempFolders {
  std::vector<std::filesystem::path> paths;
  ~TempFolders() {
    for (const auto& p : paths) {
      std::error_code ignored;
      // The error_code form does not throw for a file system error; an exception leaving a
      // destructor would end the program.
      std::filesystem::remove_all(p, ignored);
    }
  }
};

}  // namespace

std::string tempFolder(const std::string& name, bool keep) {
  static TempFolders made;
  // A distinct folder per process, so that two test runs at once never share one.
  static const std::string run = std::to_string(std::chrono::steady_clock::now().time_since_epoch().count());
  std::filesystem::path p = std::filesystem::temp_directory_path() / ("kvo-report-" + run + "-" + name);
  std::error_code ec;
  // The same name in one run means the same folder, so a second call wipes what the first one left
  // there.
  std::filesystem::remove_all(p, ec);
  std::filesystem::create_directories(p);
  if (!keep) made.paths.push_back(p);
  return p.string();
}

}  // namespace demo

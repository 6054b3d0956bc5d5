/*
 * Reads report tables through the client library already loaded in the process, or else through
 * XbaseRowSource. reportTableSources makes that choice and returns a factory; the factory opens a
 * ServerRowSource, which loads the field and tag lists once and then fetches records through scan.
 * The entry points bound in ClientRows are copied into each source, so a source does not depend on
 * the factory's lifetime.
 */
#include "platform/report/server/ServerRowSource.h"

#include "platform/report/core/XbaseRowSource.h"

namespace kvo::report {

namespace {

constexpr const char* clientLibrary = "KVOR6630.DLL";
constexpr int connectionLost = -110;

template <class F>
bool bindEntry(HMODULE module, const char* pName, F& entry) {
  entry = reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module, pName)));
  return entry != nullptr;
}

// Turns a file location into a bare table name: "C:\DATA\ITEMS.dbf" becomes "ITEMS". Without a
// separator, npos + 1 wraps to 0 and the whole text is kept.
std::string tableName(const std::string& location) {
  std::string name = location.substr(location.find_last_of("\\/:") + 1);
  if (name.size() > 4 && _stricmp(name.c_str() + name.size() - 4, ".DBF") == 0) name.resize(name.size() - 4);
  return name;
}

// Called by the library for a row, with the vector given to scan as its context. The explicit
// length keeps null bytes inside a record.
void addRow(void* pContext, const char* pRow, long length) {
  static_cast<std::vector<std::string>*>(pContext)->emplace_back(pRow, size_t(length));
}

}  // namespace

// Looks the library up without loading it, and fails if a single entry point is missing.
bool ClientRows::bind() {
  HMODULE module = GetModuleHandleA(clientLibrary);
  if (!module) return false;
  using namespace xclient::report;
  return bindEntry(module, openName, open) && bindEntry(module, closeName, close) &&
         bindEntry(module, fieldName, fieldAt) && bindEntry(module, tagName, tagAt) &&
         bindEntry(module, scanName, scan);
}

ServerRowSource::~ServerRowSource() {
  // table is null when opening failed, and then there is nothing to close.
  if (table) client.close(table);
}

std::unique_ptr<RowSource> ServerRowSource::open(const ClientRows& client, const std::string& location,
                                                 std::string& error) {
  auto source = std::make_unique<ServerRowSource>();
  source->client = client;
  source->name = tableName(location);
  source->table = client.open(source->name.c_str());
  if (!source->table) {
    error = "Cannot open the table " + source->name + " on the server";
    return nullptr;
  }
  KvoReportField f{};
  // The library ends the list by answering 0 for the first index past the last field.
  for (int j = 0; client.fieldAt(source->table, j, &f); ++j) {
    // Memo texts follow the record; other binary kinds mean nothing to a report.
    const char type = f.type == 'G' || f.type == 'B' ? '?' : f.type;
    source->fieldList.push_back({f.name, type, f.width, f.decimals, f.offset});
  }
  KvoReportTag t{};
  for (int i = 0; client.tagAt(source->table, i, &t); ++i) {
    // Tags that are not ranged are left out, so readKeyRange treats them as unknown.
    if (t.isRanged) source->tags.push_back({t.name, t.expression, t.isDescending != 0});
  }
  return source;
}

// On failure the records are cleared again, so rows delivered before the error are not mistaken
// for a full result.
bool ServerRowSource::scan(const char* pTag, const std::string& low, const std::string& high,
                           std::vector<std::string>& records, std::string& error) {
  records.clear();
  const int rc = client.scan(table, pTag, low.c_str(), high.c_str(), addRow, &records);
  if (rc == 0) return true;
  records.clear();
  error = "Cannot read the table " + name + " on the server" +
          (rc == connectionLost ? std::string(": the connection to the server is lost")
                                : " (server code " + std::to_string(rc) + ")");
  return false;
}

bool ServerRowSource::readAll(std::vector<std::string>& records, std::string& error) {
  return scan(nullptr, "", "", records, error);
}

// The tag name is compared without regard to case, and the server's own spelling is passed on. For
// an unknown tag the whole table is read, so the result can hold records outside low and high.
bool ServerRowSource::readKeyRange(const std::string& tag, const std::string& low, const std::string& high,
                                   std::vector<std::string>& records, std::string& error) {
  for (const TagInfo& t : tags)
    if (_stricmp(t.name.c_str(), tag.c_str()) == 0) return scan(t.name.c_str(), low, high, records, error);
  return readAll(records, error);
}

RowSourceFactory reportTableSources() {
  // Without the client library in the process, the tables are read from their files.
  if (!GetModuleHandleA(clientLibrary)) return XbaseRowSource::openLocation;
  ClientRows client;
  // The folder's files hold no current rows in this mode: never fall back to them.
  if (!client.bind()) {
    // The failure is put off until a table is opened, where it reaches the caller as an ordinary
    // error text.
    return [](const std::string&, std::string& error) -> std::unique_ptr<RowSource> {
      error = std::string("Cannot open the tables on the server: ") + clientLibrary + " reads no tables for reports";
      return nullptr;
    };
  }
  // Captures client by value because the factory is used after this function has returned.
  return [client](const std::string& location, std::string& error) {
    return ServerRowSource::open(client, location, error);
  };
}

}  // namespace kvo::report

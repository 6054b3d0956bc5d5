#pragma once
// Reads a table for a report from the database server, in client/server
// mode: through the client library that the data layer has loaded in this
// process and on its connection, never through the table files of the
// data directory, which in that mode hold no current rows. A key range or
// the whole table comes a block of rows per statement; memo texts and
// dates come as the engine stores them, as on a folder.
#include <windows.h>

#include <memory>
#include <string>

#include "platform/report/core/RowSource.h"
#include "platform/xbase-client/ReportRows.h"

namespace kvo::report {

// The client library's entries for reports; bound only where it is loaded.
struct ClientRows {
  KvoReportOpen open = nullptr;
  KvoReportClose close = nullptr;
  KvoReportFieldAt fieldAt = nullptr;
  KvoReportTagAt tagAt = nullptr;
  KvoReportScan scan = nullptr;

  // False when the client library is not loaded in this process or lacks an entry.
  bool bind();
};

class ServerRowSource : public RowSource {
 public:
  ~ServerRowSource() override;
  const std::vector<FieldInfo>& fields() const override { return fieldList; }
  bool readAll(std::vector<std::string>& records, std::string& error) override;
  std::vector<TagInfo> tagList() const override { return tags; }
  bool readKeyRange(const std::string& tag, const std::string& low, const std::string& high,
                    std::vector<std::string>& records, std::string& error) override;

  // Opens the table a location names (its last part, with or without ".DBF") on the server.
  static std::unique_ptr<RowSource> open(const ClientRows& client, const std::string& location, std::string& error);

 private:
  ClientRows client;
  std::string name;
  void* table = nullptr;
  std::vector<FieldInfo> fieldList;
  std::vector<TagInfo> tags;

  bool scan(const char* pTag, const std::string& low, const std::string& high, std::vector<std::string>& records,
            std::string& error);
};

// The tables of a report: on the server when this process runs in
// client/server mode (the client library is loaded), else the files at
// their locations. A client library without the entries for reports
// fails every table.
RowSourceFactory reportTableSources();

}  // namespace kvo::report

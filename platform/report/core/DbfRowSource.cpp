/*
 * Reads a table of fixed-length records into one string per record that is not deleted. open takes
 * the sizes and the field list from the header, and readAll opens the file again and relies on
 * those sizes, so open must have succeeded first. The field offsets count from the start of the
 * strings that readAll returns.
 */
#include "platform/report/core/DbfRowSource.h"

#include <cstdint>
#include <cstdio>
#include <memory>

namespace kvo::report {

namespace {

struct FileCloser {
  // unique_ptr does not call its deleter for a null pointer, so a failed fopen closes nothing.
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The numbers are stored low byte first; building them from bytes works on any host. The bytes
// 0x34 0x12 give 0x1234.
uint32_t le16(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t le32(const unsigned char* p) { return le16(p) | le16(p + 2) << 16; }

bool hasExtension(const std::string& path) {
  size_t slash = path.find_last_of("\\/");
  size_t dot = path.find_last_of('.');
  // A dot in a folder name does not count: data.v1\stock has no extension.
  return dot != std::string::npos && (slash == std::string::npos || dot > slash);
}

}  // namespace

bool DbfRowSource::open(const std::string& file, std::string& error) {
  path = file;
  File f(std::fopen(path.c_str(), "rb"));
  if (!f) {
    error = "Cannot open the table " + path;
    return false;
  }
  unsigned char header[32];
  if (std::fread(header, 1, sizeof header, f.get()) != sizeof header) {
    error = "The table " + path + " is not an xBase table (short header)";
    return false;
  }
  recordCount = le32(header + 4);
  headerLength = le16(header + 8);
  recordLength = le16(header + 10);
  // The smallest header is 32 bytes and the end mark of the field list, and a record holds at
  // least its deletion mark.
  if (headerLength < 33 || recordLength < 1) {
    error = "The table " + path + " is not an xBase table (bad header)";
    return false;
  }
  fieldList.clear();
  int offset = 0;  // record texts exclude the deletion mark
  for (uint32_t at = 32; at + 32 <= headerLength; at += 32) {
    unsigned char d[32];
    // The first byte is read alone, because the end mark 0x0D need not be followed by another 31
    // bytes.
    if (std::fread(d, 1, 1, f.get()) != 1) break;
    if (d[0] == 0x0D) break;
    if (std::fread(d + 1, 1, 31, f.get()) != 31) {
      error = "The table " + path + " has a cut field list";
      return false;
    }
    FieldInfo fi;
    for (int i = 0; i < 11 && d[i]; ++i) fi.name += char(d[i]);
    fi.type = char(d[11]);
    fi.width = d[16];
    fi.decimals = d[17];
    // Character fields use the decimals byte as the high byte of their width: 44 and 1 give 300.
    if (fi.type == 'C') fi.width = int(d[16] | d[17] << 8), fi.decimals = 0;
    fi.offset = offset;
    offset += fi.width;
    fieldList.push_back(fi);
  }
  // One byte is added for the deletion mark. A longer record is accepted, so every field lies
  // within its record.
  if (fieldList.empty() || uint32_t(offset) + 1 > recordLength) {
    error = "The table " + path + " has a field list that does not fit its records";
    return false;
  }
  return true;
}

bool DbfRowSource::readAll(std::vector<std::string>& records, std::string& error) {
  records.clear();
  File f(std::fopen(path.c_str(), "rb"));
  // Records start where the header says, wherever the field list ended.
  if (!f || std::fseek(f.get(), long(headerLength), SEEK_SET) != 0) {
    error = "Cannot read the table " + path;
    return false;
  }
  std::string buffer(recordLength, ' ');
  // The header's count may be behind a record another workstation is appending; the file's end decides.
  for (uint32_t i = 0; i < recordCount; ++i) {
    // A partly written last record is left out without an error.
    if (std::fread(buffer.data(), 1, recordLength, f.get()) != recordLength) break;
    // 0x1A marks the end of the data, and an asterisk in the first byte marks a deleted record.
    if (buffer[0] == 0x1A) break;
    if (buffer[0] == '*') continue;
    // Dropping the mark makes the strings agree with the field offsets.
    records.push_back(buffer.substr(1));
  }
  return true;
}

std::unique_ptr<RowSource> DbfRowSource::openLocation(const std::string& location, std::string& error) {
  auto source = std::make_unique<DbfRowSource>();
  std::string file = hasExtension(location) ? location : location + ".DBF";
  if (!source->open(file, error)) return nullptr;
  return source;
}

}  // namespace kvo::report

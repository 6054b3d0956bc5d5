/*
 * Creates an empty table on disk from lists of field and tag specifications. The specifications
 * are checked and turned into field layouts and compiled tags before any file is touched, so a
 * rejected parameter or expression leaves existing files as they were. The field layout comes
 * first because tag expressions are compiled against it and the header is built from it. The table
 * file is then written, followed by the memo file and the index if the fields or tags call for
 * them.
 */
#include "platform/xbase/TableCreator.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/xbase/IndexFile.h"
#include "platform/xbase/MemoFile.h"
#include "platform/xbase/OsFile.h"
#include "platform/xbase/Result.h"
#include "platform/xbase/Table.h"

namespace xbase {
namespace {

// Appends to `fields`, which must come in empty, since duplicate names are looked for among its
// entries. On an error it may hold only the fields before the bad one.
int fieldsOf(std::span<const FieldSpec> specs, std::vector<FieldInfo>& fields, bool& hasMemo) {
  int offset = 0;
  hasMemo = false;
  if (specs.empty() || specs.size() > 255) return eParameter;
  for (const FieldSpec& s : specs) {
    std::string name;
    if (!validName(s.pName, name)) return eParameter;
    for (const FieldInfo& f : fields) {
      if (name == f.name) return eParameter;
    }
    FieldInfo f {};
    std::memcpy(f.name, name.c_str(), name.size() + 1);
    f.type = s.type;
    f.width = s.width;
    f.decimals = 0;
    switch (s.type) {
      case 'C':
        if (s.width < 1 || s.width > 254) return eParameter;
        break;
      case 'N':
        // Decimals need room for the point and one digit before it, so width 5 takes at most 3.
        // Zero decimals skip that test, which lets width 1 pass.
        if (s.width < 1 || s.width > 20 || s.decimals < 0 || (s.decimals > 0 && s.decimals > s.width - 2))
          return eParameter;
        f.decimals = s.decimals;
        break;
      // Types D, L and M have a fixed width, and the one the caller gave is ignored.
      case 'D': f.width = 8; break;
      case 'L': f.width = 1; break;
      case 'M':
        f.width = 10;
        hasMemo = true;
        break;
      default: return eParameter;
    }
    f.offset = offset;
    offset += f.width;
    fields.push_back(f);
  }
  // The extra byte is the deletion mark that starts each record; the total has to fit the header's
  // two-byte record length.
  return offset + 1 > 65535 ? eParameter : rSuccess;
}

std::vector<unsigned char> headerOf(const std::vector<FieldInfo>& fields, bool hasMemo, bool hasTags) {
  std::size_t headerBytes = 32 + 32 * fields.size() + 1;
  std::vector<unsigned char> h(headerBytes + 1, 0);
  int year, month, day;
  osToday(year, month, day);
  h[0] = hasMemo ? 0xF5 : 0x03;
  h[1] = static_cast<unsigned char>(year - 1900);
  h[2] = static_cast<unsigned char>(month);
  h[3] = static_cast<unsigned char>(day);
  h[8] = static_cast<unsigned char>(headerBytes);
  h[9] = static_cast<unsigned char>(headerBytes >> 8);
  int recordBytes = 1;
  for (const FieldInfo& f : fields) recordBytes += f.width;
  h[10] = static_cast<unsigned char>(recordBytes);
  h[11] = static_cast<unsigned char>(recordBytes >> 8);
  h[28] = hasTags ? 1 : 0;
  h[29] = 0x03;  // code page 1252
  for (std::size_t i = 0; i < fields.size(); ++i) {
    unsigned char* d = h.data() + 32 + 32 * i;
    const FieldInfo& f = fields[i];
    std::memcpy(d, f.name, std::strlen(f.name));
    d[11] = static_cast<unsigned char>(f.type);
    // Offsets count from the first field, displacements from the deletion mark: fields of widths
    // 10 and 8 have offsets 0 and 10, displacements 1 and 11, and a record of 19 bytes.
    std::uint32_t displacement = static_cast<std::uint32_t>(f.offset + 1);
    for (int b = 0; b < 4; ++b) d[12 + b] = static_cast<unsigned char>(displacement >> (8 * b));
    d[16] = static_cast<unsigned char>(f.width);
    d[17] = static_cast<unsigned char>(f.decimals);
  }
  h[headerBytes - 1] = 0x0D;
  // This end mark lies just past the header length stored above, at the place where the first
  // record will go.
  h[headerBytes] = 0x1A;
  return h;
}

}  // namespace

int createTable(const char* path, std::span<const FieldSpec> fieldSpecs, std::span<const TagSpec> tagSpecs,
                CreateOptions options) {
  if (!path || !*path) return eParameter;
  std::vector<FieldInfo> fields;
  bool hasMemo = false;
  int rc = fieldsOf(fieldSpecs, fields, hasMemo);
  if (rc != rSuccess) return rc;

  std::vector<std::unique_ptr<Tag>> tags;
  std::vector<IndexFile::TagContent> content;
  for (const TagSpec& s : tagSpecs) {
    auto t = std::make_unique<Tag>();
    if (!validName(s.pName, t->name) || !s.pExpression) return eParameter;
    for (auto& other : tags) {
      if (other->name == t->name) return eParameter;
    }
    t->expression = s.pExpression;
    if (!t->key.compile(t->expression, fields)) return eExpression;
    ValueType type = t->key.type();
    // Numeric and date keys take 8 bytes whatever the width of their field; other keys take the
    // width of the compiled expression.
    t->keyLength = (type == ValueType::Numeric || type == ValueType::Date) ? 8 : t->key.width();
    if (t->keyLength < 1 || t->keyLength > 240) return eExpression;
    t->trailByte = (type == ValueType::Numeric || type == ValueType::Date) ? 0 : ' ';
    t->isUnique = s.isUnique;
    t->isDescending = s.isDescending;
    // `content` borrows the tag that `tags` owns. Moving the unique_ptr leaves the Tag at its
    // address, so the pointer stays good as long as `tags` lives.
    content.push_back({t.get(), {}});
    tags.push_back(std::move(t));
  }
  if (tags.size() > 40) return eParameter;

  std::string base = path;
  std::string dbfPath = base + ".DBF", fptPath = base + ".FPT", cdxPath = base + ".CDX";
  if (!options.doReplace &&
      (OsFile::exists(dbfPath.c_str()) || OsFile::exists(fptPath.c_str()) || OsFile::exists(cdxPath.c_str())))
    return eExists;

  auto fail = [&](int code) {
    OsFile::remove(dbfPath.c_str());
    if (hasMemo) OsFile::remove(fptPath.c_str());
    if (!tags.empty()) OsFile::remove(cdxPath.c_str());
    return code;
  };
  std::vector<unsigned char> header = headerOf(fields, hasMemo, !tags.empty());
  {
    OsFile dbf;
    if (!dbf.create(dbfPath.c_str(), options.doReplace)) return eOpen;
    if (!dbf.write(0, header.data(), header.size())) return fail(eWrite);
  }
  if (hasMemo && (rc = MemoFile::create(fptPath.c_str(), options.doReplace)) != rSuccess) return fail(rc);
  // When replacing, an old memo file or index that the new table does not use must go, or it would
  // be left beside a table it doesn't belong to.
  if (!hasMemo && options.doReplace) OsFile::remove(fptPath.c_str());
  if (!tags.empty() && (rc = IndexFile::createEmpty(cdxPath.c_str(), content, options.doReplace)) != rSuccess)
    return fail(rc);
  if (tags.empty() && options.doReplace) OsFile::remove(cdxPath.c_str());
  return rSuccess;
}

}  // namespace xbase

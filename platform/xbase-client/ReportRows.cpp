// KVOR6630.DLL's entries for the report engine (ReportRows.h): tables
// opened for reading on the library's connection, apart from the data
// layer's, and read a block of rows per statement. No exception leaves
// the library.
#include "platform/xbase-client/ReportRows.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/xbase/Result.h"
#include "platform/xbase-client/ClientSession.h"
#include "platform/xbase-client/ServerTable.h"

using xclient::ServerTable;

namespace {

// Owns the tables. A caller's handle is the bare address of one of them, which stays the same when
// the vector grows or another table is closed.
std::vector<std::unique_ptr<ServerTable>> reportTables;

// Compares addresses only, so a null or already closed handle gives null without being
// dereferenced.
ServerTable* opened(void* pTable) {
  for (const auto& t : reportTables)
    if (t.get() == pTable) return t.get();
  return nullptr;
}

// Copies a text with its NUL into a buffer; false when it does not fit.
template <std::size_t N>
bool copyName(char (&buffer)[N], const std::string& text) {
  const std::size_t n = std::min(text.size(), N - 1);
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return n == text.size();
}

// A range of text keys needs a character tag in ascending order. kvorpt4tag reports this rule and
// kvorpt4scan enforces it.
bool isRanged(const xclient::ClientTag& tag) {
  return tag.isUsable && !tag.isDescending && tag.type == xbase::ValueType::Character;
}

// Carries the C callback and its context through the scan's lambda, with one text buffer used
// again for each row.
struct RowContext {
  KvoReportRow row;
  void* pContext;
  std::string text;
};

}  // namespace

#define KVO_CLIENT_EXPORT extern "C" __declspec(dllexport)

KVO_CLIENT_EXPORT void* kvorpt4open(const char* pName) {
  try {
    std::unique_ptr<ServerTable> table;
    if (ServerTable::open(xclient::clientSession(), pName, nullptr, table) != xbase::rSuccess) return nullptr;
    reportTables.push_back(std::move(table));
    return reportTables.back().get();
  } catch (...) {
    return nullptr;
  }
}

// Erasing the entry destroys the table and ends its handle; an unknown handle is ignored.
KVO_CLIENT_EXPORT void kvorpt4close(void* pTable) {
  auto it = std::find_if(reportTables.begin(), reportTables.end(), [&](const auto& t) { return t.get() == pTable; });
  if (it != reportTables.end()) reportTables.erase(it);
}

KVO_CLIENT_EXPORT int kvorpt4field(void* pTable, int at, KvoReportField* pField) {
  ServerTable* t = opened(pTable);
  if (!t || !pField || at < 0 || at >= t->fieldCount()) return 0;
  const xbase::FieldInfo& f = t->fieldInfo(at);
  copyName(pField->name, f.name);
  pField->type = f.type;
  pField->width = f.width;
  pField->decimals = f.decimals;
  pField->offset = f.offset;
  return 1;
}

KVO_CLIENT_EXPORT int kvorpt4tag(void* pTable, int at, KvoReportTag* pTag) {
  ServerTable* t = opened(pTable);
  const xclient::ClientTag* tag = t && at >= 0 ? t->tagAt(static_cast<std::size_t>(at)) : nullptr;
  if (!tag || !pTag) return 0;
  // A name of more than 15 characters or an expression of more than 255 is cut, and the tag then
  // counts as not ranged.
  const bool isWhole = copyName(pTag->name, tag->name) && copyName(pTag->expression, tag->expression);
  pTag->isDescending = tag->isDescending ? 1 : 0;
  pTag->isRanged = isWhole && isRanged(*tag) ? 1 : 0;
  return 1;
}

KVO_CLIENT_EXPORT int kvorpt4scan(void* pTable, const char* pTag, const char* pLow, const char* pHigh, KvoReportRow row,
                                  void* pContext) {
  ServerTable* t = opened(pTable);
  if (!t || !row) return xbase::eParameter;
  try {
    const xclient::ClientTag* tag = pTag ? t->tag(pTag) : nullptr;
    // A named tag that is unknown or not ranged is refused, not read in record order instead; only
    // a null pTag asks for that order.
    if (pTag && (!tag || !isRanged(*tag))) return xbase::eParameter;
    RowContext context{row, pContext, {}};
    return t->scanRows(tag, pLow ? pLow : "", pHigh ? pHigh : "",
                       [&context](const std::string& record, const std::vector<std::string>& memos) {
                         context.text = record;
                         for (const std::string& memo : memos) {
                           // NUL bytes within a memo are dropped, since NUL ends each memo: the
                           // memos "ab" and "" add "ab", NUL, NUL, and the receiver can count them
                           // off by field.
                           for (char c : memo)
                             if (c != '\0') context.text += c;
                           context.text += '\0';
                         }
                         // The pointer holds only during the call, as the next row overwrites the
                         // buffer.
                         context.row(context.pContext, context.text.data(), static_cast<long>(context.text.size()));
                       });
  } catch (...) {
    // An exception must not cross the C boundary, so whatever was thrown ends the scan with this
    // one code, even after rows were delivered.
    return xbase::eMemory;
  }
}

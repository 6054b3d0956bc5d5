/*
 * Exposes the tables as plain C functions over pointers. Most functions check the handle, then
 * pass the call to the Table, with exceptions turned into a failure value on the way. Tables
 * opened through a block are owned by the state hung on that block, while a list shared by all
 * blocks leads from a table back to its block. d4open enters a table in both; d4close and
 * code4initUndo take it out of both. A table or field handle must not be used after its table is
 * closed.
 */
#include "platform/xbase/EngineApi.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "platform/xbase/Result.h"

using xbase::EngineBlock;
using xbase::Field;
using xbase::Table;
using xbase::Tag;

namespace {

// The tables opened through one engine block, closed by code4initUndo.
struct EngineState {
  // Callers hold plain pointers to these tables. The pointers survive growth of the vector, but
  // erasing an entry destroys its table.
  std::vector<std::unique_ptr<Table>> tables;
};

// Tables remember their block so that d4close can leave its list.
std::vector<std::pair<Table*, EngineBlock*>>& owners() {
  static std::vector<std::pair<Table*, EngineBlock*>> list;
  return list;
}

// Without doCreate a block that has no state gives null. Any non-null pEngine is taken for an
// existing state, so the caller must hand over a new block with that member null. The allocation
// does not throw because code4initLow calls this outside safely.
EngineState* stateOf(EngineBlock* pBlock, bool doCreate) {
  if (!pBlock) return nullptr;
  if (!pBlock->pEngine && doCreate) pBlock->pEngine = new (std::nothrow) EngineState();
  return static_cast<EngineState*>(pBlock->pEngine);
}

// No exception leaves the library: a failed allocation is answered as such.
template <class Result, class Body>
Result safely(Result failure, Body body) {
  // Whatever is thrown, not just a failed allocation, comes back as the failure value the caller
  // chose.
  try {
    return body();
  } catch (...) {
    return failure;
  }
}

// For functions without a result: the caller is not told that the body stopped early.
template <class Body>
void safelyDo(Body body) {
  try {
    body();
  } catch (...) {
  }
}

// A failure that the function cannot answer itself is left in the
// engine block of the table's opener.
void setErrorCode(Table* pTable, int rc) {
  // A table missing from the list has no block to write to, and the code is dropped.
  auto& list = owners();
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.first == pTable; });
  if (it != list.end()) it->second->errorCode = rc;
}

// Declared as int so that safely deduces int as its result; the bare constants in the bodies are
// cast for the same reason.
constexpr int noMemory = xbase::eMemory;
constexpr int noTable = xbase::eParameter;

}  // namespace

extern "C" {

// The protocol and version arguments are ignored. A second call on the same block resets these
// settings but keeps its state and open tables.
int code4initLow(EngineBlock* pBlock, const char*, long) {
  if (!pBlock) return xbase::eParameter;
  pBlock->errorCode = 0;
  pBlock->errFieldName = 1;
  pBlock->readLock = 0;
  pBlock->autoOpen = 1;
  pBlock->safety = 1;
  pBlock->lockEnforce = 0;
  pBlock->accessMode = 0;
  pBlock->lockAttempts = 1;
  pBlock->log = 0;
  return stateOf(pBlock, true) ? xbase::rSuccess : xbase::eMemory;
}

// Without a state there is nothing to close and the answer is success, so calling this twice does
// no harm.
int code4initUndo(EngineBlock* pBlock) {
  return safely(noMemory, [&] {
    EngineState* pState = stateOf(pBlock, false);
    if (!pState) return static_cast<int>(xbase::rSuccess);
    int rc = xbase::rSuccess;
    auto& list = owners();
    for (auto& t : pState->tables) {
      // A failed close does not stop the loop, and the last failure is the one returned: results
      // 0, -40, 0 give -40.
      int closed = t->close();
      if (closed != xbase::rSuccess) rc = closed;
      list.erase(std::remove_if(list.begin(), list.end(), [&](const auto& p) { return p.first == t.get(); }),
                 list.end());
    }
    // This destroys the tables, so their list entries had to go first. Clearing pEngine lets a
    // later d4open or code4initLow start a new state.
    delete pState;
    pBlock->pEngine = nullptr;
    return rc;
  });
}

Table* d4open(EngineBlock* pBlock, const char* pName) {
  return safely<Table*>(nullptr, [&]() -> Table* {
    EngineState* pState = stateOf(pBlock, true);
    if (!pState) return nullptr;
    std::unique_ptr<Table> table;
    int rc = Table::open(pName, &pBlock->readLock, table);
    if (rc != xbase::rSuccess) {
      pBlock->errorCode = rc;
      return nullptr;
    }
    Table* p = table.get();
    pState->tables.push_back(std::move(table));
    // The list keeps the block's address, so the block must stay in place while the table is open.
    owners().emplace_back(p, pBlock);
    return p;
  });
}

int d4close(Table* pTable) {
  if (!pTable) return noTable;
  return safely(noMemory, [&] {
    auto& list = owners();
    // Only the address is compared, so a handle no longer listed gets eParameter without being
    // dereferenced.
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.first == pTable; });
    if (it == list.end()) return static_cast<int>(xbase::eParameter);
    // The block is read from the entry before the erase below makes the iterator invalid.
    EngineState* pState = stateOf(it->second, false);
    list.erase(it);
    // Closing comes before the removal that destroys the table. The table goes even when the close
    // fails, and the caller gets that code.
    int rc = pTable->close();
    if (pState) {
      auto& tables = pState->tables;
      tables.erase(std::remove_if(tables.begin(), tables.end(), [&](const auto& t) { return t.get() == pTable; }),
                   tables.end());
    }
    return rc;
  });
}

int d4append(Table* p) { return p ? safely(noMemory, [&] { return p->append(); }) : noTable; }
int d4appendBlank(Table* p) { return p ? safely(noMemory, [&] { return p->appendBlank(); }) : noTable; }
int d4appendStart(Table* p, int useMemo) {
  return p ? safely(noMemory, [&] { return p->appendStart(useMemo != 0); }) : noTable;
}
void d4blank(Table* p) {
  if (p) safelyDo([&] { p->blank(); });
}
void d4delete(Table* p) {
  if (p) p->markDeleted();
}
int d4deleted(Table* p) { return p && p->isDeleted() ? 1 : 0; }
// A null table reports both ends reached, so a loop that runs until either end stops at once.
int d4bof(Table* p) { return !p || p->isBof() ? 1 : 0; }
int d4eof(Table* p) { return !p || p->isEof() ? 1 : 0; }
int d4top(Table* p) { return p ? safely(noMemory, [&] { return p->top(); }) : noTable; }
int d4bottom(Table* p) { return p ? safely(noMemory, [&] { return p->bottom(); }) : noTable; }
int d4goEof(Table* p) { return p ? safely(noMemory, [&] { return p->goEof(); }) : noTable; }
int d4skip(Table* p, long count) { return p ? safely(noMemory, [&] { return p->skip(count); }) : noTable; }
int d4seek(Table* p, const char* pKey) { return p ? safely(noMemory, [&] { return p->seek(pKey); }) : noTable; }
long d4recNo(Table* p) { return p ? static_cast<long>(p->recordNumber()) : -1; }
int d4flush(Table* p) { return p ? safely(noMemory, [&] { return p->flush(); }) : noTable; }
int d4lock(Table* p, long record) {
  // Tested before the cast, which would turn -1 into record 4294967295.
  if (!p || record < 1) return xbase::eParameter;
  return safely(noMemory, [&] { return p->lockRecord(static_cast<std::uint32_t>(record)); });
}
int d4lockAppend(Table* p) { return p ? safely(noMemory, [&] { return p->lockAppend(); }) : noTable; }
int d4unlock(Table* p) { return p ? safely(noMemory, [&] { return p->unlock(); }) : noTable; }
int d4pack(Table* p) { return p ? safely(noMemory, [&] { return p->pack(); }) : noTable; }
int d4memoCompress(Table* p) { return p ? safely(noMemory, [&] { return p->memoCompress(); }) : noTable; }
int d4checkTags(Table* p, Tag** pDisagreeing, int room) {
  // A null array is accepted with a room of 0, for a caller that wants just the count.
  if (!p || room < 0 || (room > 0 && !pDisagreeing)) return noTable;
  return safely(noMemory, [&] {
    std::vector<Tag*> tags;
    int rc = p->checkTags(tags);
    // eDamaged still goes on to the count; other failures are returned as they are.
    if (rc != xbase::rSuccess && rc != xbase::eDamaged) return rc;
    // The result can exceed the room: with five tags and a room of 2, two pointers are stored and
    // 5 is returned.
    for (std::size_t i = 0; i < tags.size() && i < static_cast<std::size_t>(room); ++i) pDisagreeing[i] = tags[i];
    return static_cast<int>(tags.size());
  });
}
int d4numFields(Table* p) { return p ? p->fieldCount() : 0; }
// Callers count fields from 1, the table from 0: j = 1 asks for field 0.
Field* d4fieldJ(Table* p, int j) { return p ? p->field(j - 1) : nullptr; }

int d4fieldNumber(Table* p, const char* pName) {
  if (!p) return noTable;
  return safely(noMemory, [&] {
    int n = p->fieldNumber(pName);
    if (n > 0) return n;
    auto& list = owners();
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& o) { return o.first == p; });
    // The caller gets -1 for an unknown name either way; errFieldName decides only whether the
    // block's errorCode is set too.
    if (it != list.end() && it->second->errFieldName) it->second->errorCode = xbase::eFieldName;
    return -1;
  });
}

Tag* d4tag(Table* p, const char* pName) {
  return p ? safely<Tag*>(nullptr, [&] { return p->tag(pName); }) : nullptr;
}

Tag* d4tagDefault(Table* p) {
  if (!p) return nullptr;
  return safely<Tag*>(nullptr, [&]() -> Tag* {
    auto tags = p->tags();
    return tags.empty() ? nullptr : tags.front();
  });
}

// A null tag starts the walk and a null answer ends it: with tags A and B, null gives A, A gives
// B, B gives null. A tag that is not in this table also gives null.
Tag* d4tagNext(Table* p, Tag* pTag) {
  if (!p) return nullptr;
  return safely<Tag*>(nullptr, [&]() -> Tag* {
    auto tags = p->tags();
    if (!pTag) return tags.empty() ? nullptr : tags.front();
    auto it = std::find(tags.begin(), tags.end(), pTag);
    // The iterator advances only when the tag was found, since stepping past the end is undefined.
    if (it == tags.end() || ++it == tags.end()) return nullptr;
    return *it;
  });
}

void d4tagSelect(Table* p, Tag* pTag) {
  if (p) p->selectTag(pTag);
}

const char* f4name(Field* f) { return f ? f->pTable->fieldInfo(f->index).name : ""; }
int f4type(Field* f) { return f ? f->pTable->fieldInfo(f->index).type : 0; }
int f4len(Field* f) { return f ? f->pTable->fieldInfo(f->index).width : 0; }
long f4long(Field* f) { return f ? safely(0L, [&] { return f->pTable->fieldLong(f->index); }) : 0; }
int f4true(Field* f) { return f && f->pTable->fieldTrue(f->index) ? 1 : 0; }

// A memo that cannot be read gives an empty text and leaves eDamaged in
// the engine block.
const char* f4memoStr(Field* f) {
  if (!f) return "";
  return safely<const char*>("", [&] {
    // The text lives in the field itself, so the returned pointer holds only until the next read
    // of the same field; copy it to keep it.
    int rc = f->pTable->fieldTextInto(f->index, f->text);
    if (rc < 0) setErrorCode(f->pTable, rc);
    return f->text.c_str();
  });
}

int f4memoAssign(Field* f, const char* pText) {
  if (!f) return noTable;
  // A null text is stored as an empty one.
  return safely(noMemory, [&] { return f->pTable->assignText(f->index, pText ? pText : ""); });
}

void f4assignChar(Field* f, int c) {
  if (f) safelyDo([&] { f->pTable->assignChar(f->index, static_cast<char>(c)); });
}

void f4assignLong(Field* f, long value) {
  if (f) safelyDo([&] { f->pTable->assignLong(f->index, value); });
}

}  // extern "C"

#pragma once

#include "platform/xbase/EngineBlock.h"
#include "platform/xbase/Table.h"

// The engine functions, exported by name from KVOR2630.DLL. Result codes:
// 0 success, 2 a seek stopped after the key, 3 end of file, 4 beginning of
// file, 20 a unique tag refused the key, 50 locked by another user; negative
// codes (Result.h) when an operation could not be done at all. A memo that
// cannot be read (f4memoStr) and positioning by a tag that a read-only
// handle cannot trust answer -40 (eDamaged).
extern "C" {

int code4initLow(xbase::EngineBlock* pBlock, const char* pProtocol, long version);
int code4initUndo(xbase::EngineBlock* pBlock);

xbase::Table* d4open(xbase::EngineBlock* pBlock, const char* pName);
int d4close(xbase::Table* pTable);

int d4append(xbase::Table* pTable);
int d4appendBlank(xbase::Table* pTable);
int d4appendStart(xbase::Table* pTable, int useMemo);
void d4blank(xbase::Table* pTable);
void d4delete(xbase::Table* pTable);
int d4deleted(xbase::Table* pTable);
int d4bof(xbase::Table* pTable);
int d4eof(xbase::Table* pTable);
int d4top(xbase::Table* pTable);
int d4bottom(xbase::Table* pTable);
int d4goEof(xbase::Table* pTable);
int d4skip(xbase::Table* pTable, long count);
int d4seek(xbase::Table* pTable, const char* pKey);
long d4recNo(xbase::Table* pTable);
int d4flush(xbase::Table* pTable);
int d4lock(xbase::Table* pTable, long record);
int d4lockAppend(xbase::Table* pTable);
int d4unlock(xbase::Table* pTable);
int d4pack(xbase::Table* pTable);
int d4memoCompress(xbase::Table* pTable);
// For table maintenance: the number of tags whose entries are not exactly
// the rows' keys (0 when every tag agrees), the first `room` of them in
// pDisagreeing; a negative code when the check could not be made.
int d4checkTags(xbase::Table* pTable, xbase::Tag** pDisagreeing, int room);
int d4numFields(xbase::Table* pTable);
xbase::Field* d4fieldJ(xbase::Table* pTable, int j);
int d4fieldNumber(xbase::Table* pTable, const char* pName);
xbase::Tag* d4tag(xbase::Table* pTable, const char* pName);
xbase::Tag* d4tagDefault(xbase::Table* pTable);
xbase::Tag* d4tagNext(xbase::Table* pTable, xbase::Tag* pTag);
void d4tagSelect(xbase::Table* pTable, xbase::Tag* pTag);

const char* f4name(xbase::Field* pField);
int f4type(xbase::Field* pField);
int f4len(xbase::Field* pField);
long f4long(xbase::Field* pField);
int f4true(xbase::Field* pField);
const char* f4memoStr(xbase::Field* pField);
int f4memoAssign(xbase::Field* pField, const char* pText);
void f4assignChar(xbase::Field* pField, int c);
void f4assignLong(xbase::Field* pField, long value);

}  // extern "C"

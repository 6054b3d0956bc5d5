#pragma once

#include <windows.h>

// The functions the data layer binds by name from the database engine.
// Handles are opaque to the framework. Local entries take the engine block
// first where the engine needs its settings; client entries take none (the
// client library holds its own) and answer by return value.
struct EngineTable;
struct EngineField;
struct EngineTag;
struct EngineBlock;

namespace engine {

using AppendFn = int (*)(EngineTable*);
using AppendStartFn = int (*)(EngineTable*, int useMemo);
using TableIntFn = int (*)(EngineTable*);
using TableVoidFn = void (*)(EngineTable*);
using RecNoFn = long (*)(EngineTable*);
using LockFn = int (*)(EngineTable*, long record);
using SkipFn = int (*)(EngineTable*, long count);
using SeekFn = int (*)(EngineTable*, const char* key);
using FieldJFn = EngineField* (*)(EngineTable*, int j);
using FieldNumberFn = int (*)(EngineTable*, const char* name);
using TagFn = EngineTag* (*)(EngineTable*, const char* name);
using TagDefaultFn = EngineTag* (*)(EngineTable*);
using TagNextFn = EngineTag* (*)(EngineTable*, EngineTag* tag);
using TagSelectFn = void (*)(EngineTable*, EngineTag* tag);
using FieldIntFn = int (*)(EngineField*);
using FieldLongFn = long (*)(EngineField*);
using FieldTextFn = const char* (*)(EngineField*);
using MemoAssignFn = int (*)(EngineField*, const char* text);
using AssignCharFn = void (*)(EngineField*, int c);
using AssignLongFn = void (*)(EngineField*, long value);

// Local forms of the engine's start, stop and open.
using InitLowFn = int (*)(EngineBlock*, const char* protocol, long version);
using InitUndoFn = int (*)(EngineBlock*);
using OpenFn = EngineTable* (*)(EngineBlock*, const char* name);

// Client forms.
using ClientInitLowFn = int (*)(const char* protocol, long version);
using ClientInitUndoFn = int (*)();
using ClientOpenFn = EngineTable* (*)(const char* name);
using ClientConnectFn = int (*)(const char* serverId, const char* processId, const char* user,
                                const char* password, const char* protocol);
using ClientReconnectFn = int (*)(long* lostLocks);
// Length of a field's name or text, then the text into a buffer of length + 1.
using ClientLengthFn = long (*)(EngineField*);
using ClientFillFn = void (*)(char* buffer, EngineField*);
using ClientSetFn = void (*)(int value);
using ClientSetHandleFn = void (*)(void* handle);
using ClientGetFn = int (*)();

}  // namespace engine

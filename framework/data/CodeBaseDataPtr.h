#pragma once

#include "framework/data/DataPtr.h"

struct EngineTable;

// A table opened through the database engine, shared by its handles.
class KVO_API CodeBaseDataPtr : public DataPtr {
 public:
  // Opens the table at once; see isOpen.
  explicit CodeBaseDataPtr(const String& path);
  ~CodeBaseDataPtr() override;

  void closeNOpen(int close) override;
  int flush() override;
  // 1 while the table is open or closed only until closeNOpen(0).
  int isOpen() override;

  // The engine's table; null while closed.
  EngineTable* table() const { return pTable; }

  // Set by the first table that cannot be opened: no table opens after it.
  static int openFailure;

 private:
  void open();
  void closeTable();

  EngineTable* pTable = nullptr;
  bool isSuspended = false;
};

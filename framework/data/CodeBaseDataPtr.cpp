#include "framework/data/CodeBaseDataPtr.h"

#include <cstdio>

#include "framework/core/Qel.h"
#include "framework/data/CodeBase.h"
#include "framework/data/DataText.h"
#include "framework/data/Question.h"
#include "framework/data/ServerReconnect.h"

int CodeBaseDataPtr::openFailure = 0;

namespace {

// The one message of a failed open, then the program closes.
void reportOpenFailure(const String& path, int code) {
  const String format(DataText::tableNotOpened, 0);
  const String title(DataText::tableError, 0);
  char text[600];
  std::snprintf(text, sizeof text, format.pText(), path.pText(), code);
  MessageBeep(0);
  Question::ask(text, title.pText(), Question::buttonOk, Question::iconStop);
}

}  // namespace

CodeBaseDataPtr::CodeBaseDataPtr(const String& path) : DataPtr(path) { open(); }

CodeBaseDataPtr::~CodeBaseDataPtr() { closeTable(); }

void CodeBaseDataPtr::open() {
  isSuspended = false;
  // After a failed binding or open no table opens; the program closes.
  if (Qel::cbOpenFailure || openFailure) {
    openFailure = 1;
    Qel::close();
    return;
  }
  CodeBase::setEngineWindow();
  pTable = CodeBase::d4open(name.pText());
  while (!pTable && CodeBase::isClient() && ServerReconnect::recover()) pTable = CodeBase::d4open(name.pText());
  if (!pTable) {
    openFailure = 1;
    reportOpenFailure(name, CodeBase::errorCode());
    Qel::close();
    return;
  }
  fieldCount = static_cast<std::int16_t>(CodeBase::d4numFields(pTable));
  for (EngineTag* tag = CodeBase::d4tagDefault(pTable); tag; tag = CodeBase::d4tagNext(pTable, tag)) {
    tags.push_back(tag);
  }
}

void CodeBaseDataPtr::closeTable() {
  if (pTable) CodeBase::d4close(pTable);
  pTable = nullptr;
  tags.clear();
}

// While closed the table still counts as open, so that its handles stay
// bound, but no engine call reaches the closed table.
void CodeBaseDataPtr::closeNOpen(int close) {
  if (close) {
    pendingFlush = 0;
    const bool wasOpen = pTable != nullptr;
    closeTable();
    isSuspended = wasOpen;
    return;
  }
  if (!pTable) open();
}

int CodeBaseDataPtr::flush() {
  if (!pendingFlush) return 0;
  pendingFlush = 0;
  if (!pTable) return 1;
  if (CodeBase::isClient()) {
    CodeBase::d4flush(pTable);
    return 1;
  }
  closeTable();
  open();
  return 1;
}

int CodeBaseDataPtr::isOpen() { return pTable != nullptr || isSuspended; }

/*
 * Numbers shared tables from 1, leaving 0 for unbound handles, and marks a written table for
 * flushing at idle time.
 */
#include "framework/data/DataPtr.h"

#include "framework/core/Qel.h"

std::int16_t DataPtr::lastId = 0;

DataPtr::DataPtr(const String& path) : id(++lastId), name(path) {}

DataPtr::~DataPtr() = default;

void DataPtr::closeNOpen(int) {}

int DataPtr::flush() { return 0; }

int DataPtr::isOpen() { return 1; }

void DataPtr::markWritten() {
  if (!Qel::doFlush) return;
  pendingFlush = 1;
  Qel::onIdle = 1;
}

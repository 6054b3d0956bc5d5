#pragma once

#include <cstdint>
#include <vector>

#include "framework/core/Object.h"
#include "framework/core/String.h"

struct EngineTag;

// One open table shared by every DataBase handle on the same path. The
// registry of DataBase owns it; the handles count themselves in refCount.
class KVO_API DataPtr : public Object {
 public:
  explicit DataPtr(const String& path);
  DataPtr(const DataPtr&) = delete;
  DataPtr& operator=(const DataPtr&) = delete;
  ~DataPtr() override;

  // 1 closes the table (it stays registered), 0 opens it again.
  virtual void closeNOpen(int close);
  // Writes the table out when a write is pending; 1 when it did.
  virtual int flush();
  virtual int isOpen();

  // A write changed the table: flush it at idle time (while flushing is on).
  void markWritten();

  // Ids start at 1 and are never reused while the program runs.
  std::int16_t id;
  std::int16_t refCount = 0;
  std::int16_t pendingFlush = 0;
  // Index tags in the engine's order: index number n is tags[n].
  std::vector<EngineTag*> tags;
  std::int16_t fieldCount = 0;
  // The damage of its index has been shown once.
  std::int16_t isDamageReported = 0;
  // The path exactly as given to DataBase::open: the registry key.
  String name;

  static std::int16_t lastId;
};

#pragma once

#include <string>
#include <vector>

#include "framework/core/Window.h"
#include "framework/data/Vue.h"

// Stands in for the main frame as the application window: numbers come
// from the one-row counter table, and record actions are collected.
class CounterFrame : public Window {
 public:
  struct Action {
    std::string key;
    RecordActionType kind;
    int tableId;
  };

  explicit CounterFrame(const std::string& counterTable);
  ~CounterFrame() override;

  String nextNumber(int counter, int useDataSource, int startIfBlank) override;
  void recordAction(String& key, RecordActionType kind, int tableId) override;

  Vue counters;
  std::vector<Action> actions;
  // Set: every number is refused, as when the counter row stays locked.
  bool refuseNumbers = false;

 private:
  Window* previous;
};

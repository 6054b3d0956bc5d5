/*
 * Takes the place of the application window from construction to destruction, so that requests for
 * numbers and reports of record actions come here. Numbers are drawn through a Vue bound to the
 * given counter table.
 */
#include "CounterFrame.h"

#include "framework/core/Qel.h"
#include "framework/data/Link.h"

CounterFrame::CounterFrame(const std::string& counterTable) : previous(*Qel::pApplic()) {
  List links(1);
  links.insert(new Link(0, Link::linkCharacter, 0, 0, 0));
  counters.setLinks(links);
  List paths(1);
  paths.insert(new String(counterTable.c_str()));
  counters.setDataBases(paths);
  *Qel::pApplic() = this;
}

// Restores the window found at the start, so nested frames must end in reverse order.
CounterFrame::~CounterFrame() { *Qel::pApplic() = previous; }

String CounterFrame::nextNumber(int counter, int, int startIfBlank) {
  // An empty text is the refusal.
  if (refuseNumbers) return String();
  return counters.nextCounter(counter, startIfBlank);
}

void CounterFrame::recordAction(String& key, RecordActionType kind, int tableId) {
  actions.push_back({key.pText(), kind, tableId});
}

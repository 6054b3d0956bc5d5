#pragma once

#include <initializer_list>
#include <span>

// One index number a part of the system opens a table in, with the fields
// its seeks and nodes need at the front of the key.
struct IndexUse {
  const char* pTable;
  int index;
  std::initializer_list<const char*> leading;
  const char* pUser;
};

std::span<const IndexUse> indexUses();

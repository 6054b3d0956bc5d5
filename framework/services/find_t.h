#pragma once

#include <windows.h>

#include <cstdint>

#include "framework/core/Api.h"

// One directory search of the communications tree: the system's search,
// carried by the caller from a "first" search to its "next" searches, and the
// entry found last. Like the DOS search it stands for, it answers an entry only
// when the entry's hidden, system and directory bits all lie within the
// attributes asked for (0: ordinary files; 16: ordinary files and folders).
struct KVO_API find_t {
  find_t() = default;
  find_t(const find_t&) = delete;
  find_t& operator=(const find_t&) = delete;
  ~find_t();

  // Starts a search of pattern (a full path that may end in wild cards);
  // 1 with the first entry in the fields below.
  int first(const char* pattern, unsigned attributes);
  // 1 with the next entry; 0 when there is none (the search is then closed).
  int next();
  void close();

  HANDLE search = INVALID_HANDLE_VALUE;
  unsigned searchAttributes = 0;
  unsigned char attrib = 0;
  std::uint16_t wr_time = 0;
  std::uint16_t wr_date = 0;
  std::uint32_t size = 0;
  char name[MAX_PATH] = {};

 private:
  int take(const WIN32_FIND_DATAA& entry);
};

#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

#include "framework/core/Array.h"
#include "framework/core/List.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/ui/Field.h"
#include "tests/harness/RemoveTree.h"

// Helpers that the grid tests, the grid benchmark and the grid picture
// share: a folder of their own, views over one table and grid columns.
namespace griddata {

using kvo::test::removeTree;

// A view over one table in key order (index 0) whose record field i is
// column i, linked with the flags given for it.
inline Vue tableView(const std::string& path, std::initializer_list<long> linkFlags) {
  Vue view;
  List links(1);
  int i = 0;
  for (long flags : linkFlags) {
    links.insert(new Link(i, flags, i, 0, 0));
    ++i;
  }
  view.setLinks(links);
  List paths(1);
  paths.insert(new String(path.c_str()));
  view.setDataBases(paths);
  view.body()->indexNumber = 0;
  return view;
}

// A grid column over record field `field`, appended to `columns` (which
// owns it); `index` is the index its title button orders by.
inline Field* addColumn(Array& columns, const char* caption, unsigned long style, int field, int width,
                        ClassType type = ClassType(0), int index = 0) {
  Attr attr(nullptr, Rect(0, 0, width, 19), String(caption));
  CallBack none;
  auto* f = new Field(attr, none, static_cast<long>(style), field, type, index);
  columns.insert(f);
  return f;
}

}  // namespace griddata

#pragma once

#include <cstddef>

#include "framework/core/Array.h"
#include "framework/core/CallBack.h"
#include "framework/core/String.h"
#include "framework/ui/Field.h"

class Window;

// One control of a document form's table: its class, the group it lies in
// and the group it opens, its place, caption, record field (kNoField for
// none), field and edit styles, and the document member that keeps it.
template <class Doc>
struct FormRow {
  static constexpr int kNoField = -1;
  ClassType kind;
  int parent;
  int own;
  int x, y, width, height;
  const char* caption;
  int field;
  unsigned long style;
  unsigned long editStyle;
  Window* Doc::* handle;
};

template <class Doc>
void addFormRows(Array& fields, Doc* doc, const FormRow<Doc>* rows, std::size_t count) {
  CallBack none;
  for (std::size_t n = 0; n < count; ++n) {
    const FormRow<Doc>& f = rows[n];
    Attr attr(nullptr, Rect(f.x, f.y, f.width, f.height), String(f.caption), 0, static_cast<long>(f.editStyle));
    const int field = f.field == FormRow<Doc>::kNoField ? 0 : f.field;
    Window* Object::* member = f.handle ? static_cast<Window* Object::*>(f.handle) : nullptr;
    fields.insert(new Field(attr, none, static_cast<long>(f.style), field, f.kind, f.parent, f.own,
                            f.handle ? doc : nullptr, member));
  }
}

// One column of a document's edited grid: its title, class and width, its
// record field, field and edit styles, and the document member that keeps
// its cell.
template <class Doc>
struct GridCellRow {
  const char* title;
  ClassType kind;
  int width;
  int field;
  unsigned long style;
  unsigned long editStyle;
  Window* Doc::* handle;
};

template <class Doc>
void addGridCellRows(Array& columns, Doc* doc, const GridCellRow<Doc>* rows, std::size_t count) {
  CallBack none;
  for (std::size_t n = 0; n < count; ++n) {
    const GridCellRow<Doc>& c = rows[n];
    Attr attr(nullptr, Rect(0, 0, c.width, 0), String(c.title), 0, static_cast<long>(c.editStyle));
    Window* Object::* member = c.handle ? static_cast<Window* Object::*>(c.handle) : nullptr;
    columns.insert(new Field(attr, none, static_cast<long>(c.style), c.field, c.kind, 0, 0, c.handle ? doc : nullptr,
                             member));
  }
}

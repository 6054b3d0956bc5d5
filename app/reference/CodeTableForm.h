#pragma once

#include <initializer_list>

#include "framework/core/Array.h"
#include "framework/core/Event.h"
#include "framework/core/List.h"
#include "framework/core/Object.h"

class Window;

// The pieces every code-table form is built of: sunken group boxes placed
// on the form, edits and check boxes placed in a box, labels painted at
// fixed points, and the links of record fields to table columns.
namespace codeform {

// Buttons of a code-table window: OK, Cancel, Save, Add, Delete, Find and
// the four walks, with or without the "Edited:" panel.
constexpr long kButtons = static_cast<long>(0xF80F9000UL);
constexpr long kButtonsWithoutPanel = static_cast<long>(0xF80F8000UL);

// Edit styles of the form tables (the system edit's and the framework's).
constexpr unsigned long kUpper = 0x8;
constexpr unsigned long kScroll = 0x80;

// Field styles beyond the text kind: the initial focus and a lookup code.
constexpr unsigned long kFocus = 0x20000;
constexpr unsigned long lookUp(unsigned code) { return static_cast<unsigned long>(code) << 24; }

// A box; style 0x10 (Field::flagRegionFocus) puts its controls in the
// form's focus order.
void group(Array& fields, int id, int x, int y, int width, int height, unsigned long style = 0);
// A box whose radio buttons choose the number in a record field.
void radioGroup(Array& fields, int id, int field, int x, int y, int width, int height);
void radio(Array& fields, int box, int x, int y, int width, int height, const char* caption);
// A sunken caption in a box.
void recess(Array& fields, int box, int x, int y, int width, int height, const char* caption);
// A text edit of a record field in a box.
void edit(Array& fields, int box, int field, int x, int y, int width, int height, unsigned long editStyle,
          unsigned long fieldStyle = 0, Object* owner = nullptr, Window* Object::* member = nullptr);
// A phone-number edit: digits only, shown through the phone mask.
void phone(Array& fields, int box, int field, int x, int y, int width, int height);
void check(Array& fields, int box, int field, int x, int y, int width, int height, const char* caption);

struct Label {
  const char* text;
  int x, y;
};
// The form's paint handler: writes the labels when the event asks for
// painting and answers 0.
void paintLabels(Window* form, Event& e, std::initializer_list<Label> labels);

// Link kinds of the column tables.
constexpr long kKeyLink = 0x88;
constexpr long kChar = 0x8;
constexpr long kRequired = 0x48;
constexpr long kUniqueRequired = static_cast<long>(0x80000048UL);
constexpr long kNode = 0x10000008;
constexpr long kDate = 0x1;
constexpr long kNumeric = 0x4;
constexpr long kLogical = 0x2;

void link(List& links, int field, long flags, int column);

// Refuses a delete: the message (string id) under "No Deleting Record".
void refuseDelete(int textId);
void refuseDelete(const char* text);

}  // namespace codeform

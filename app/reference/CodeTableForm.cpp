/*
 * Builds the field tables, column links, painted labels and delete refusals that the code-table
 * windows share. A form first adds a box with group or radioGroup, then passes that box's id to
 * the helpers that put controls in it. Each helper appends to the caller's array or list, and
 * nothing is kept here between calls.
 */
#include "app/reference/CodeTableForm.h"

#include "framework/core/Attr.h"
#include "framework/core/CallBack.h"
#include "framework/core/Point.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/core/Window.h"
#include "framework/data/DataText.h"
#include "framework/data/Link.h"
#include "framework/ui/Edit.h"
#include "framework/ui/Field.h"
#include "framework/ui/Message.h"

namespace codeform {

// The frame is bound to no record field; id is the number that the controls inside it pass as box.
void group(Array& fields, int id, int x, int y, int width, int height, unsigned long style) {
  CallBack none;
  Attr frame(nullptr, Rect(x, y, width, height), String());
  fields.insert(new Field(frame, none, static_cast<long>(Field::kindNone | style), 0, ctGroup, 0, id));
}

void radioGroup(Array& fields, int id, int field, int x, int y, int width, int height) {
  CallBack none;
  Attr frame(nullptr, Rect(x, y, width, height), String());
  fields.insert(new Field(frame, none, static_cast<long>(static_cast<unsigned long>(Field::kindIndex) | Field::flagRegionFocus), field, ctGroup,
                          0, id));
}

// A button has no record field of its own, since the choice is held by the field given to
// radioGroup.
void radio(Array& fields, int box, int x, int y, int width, int height, const char* caption) {
  CallBack none;
  Attr attr(nullptr, Rect(x, y, width, height), String(caption));
  fields.insert(new Field(attr, none, Field::kindNone, 0, ctRadioButton, box));
}

void recess(Array& fields, int box, int x, int y, int width, int height, const char* caption) {
  CallBack none;
  Attr attr(nullptr, Rect(x, y, width, height), String(caption));
  fields.insert(new Field(attr, none, Field::kindNone, 0, ctRecess, box));
}

// fieldStyle is or-ed into the field kind, so focus and a lookup code combine: lookUp(0x40) |
// kFocus is 0x40020000. owner and member name the form's Window pointer that belongs to this
// control, as DoctorHoursWindow does for its surname and alias edits.
void edit(Array& fields, int box, int field, int x, int y, int width, int height, unsigned long editStyle,
          unsigned long fieldStyle, Object* owner, Window* Object::* member) {
  CallBack none;
  Attr attr(nullptr, Rect(x, y, width, height), String(), 0, static_cast<long>(editStyle));
  fields.insert(new Field(attr, none, static_cast<long>(Field::kindTextAlt | fieldStyle), field, ctEdit, box, 0,
                          owner, member));
}

void phone(Array& fields, int box, int field, int x, int y, int width, int height) {
  CallBack none;
  Attr attr(nullptr, Rect(x, y, width, height), String(), 0, static_cast<long>(Edit::kPhone));
  fields.insert(new Field(attr, none, Field::kindText, field, ctEdit, box));
}

void check(Array& fields, int box, int field, int x, int y, int width, int height, const char* caption) {
  CallBack none;
  Attr attr(nullptr, Rect(x, y, width, height), String(caption));
  fields.insert(new Field(attr, none, Field::kindCheck, field, ctCheckBox, box));
}

void paintLabels(Window* form, Event& e, std::initializer_list<Label> labels) {
  if (e.modifier == 1 && form) {
    for (const Label& l : labels) {
      Point at(l.x, l.y);
      form->labelOut(at, l.text);
    }
  }
  // Set on every path, also when nothing was painted or the form is null.
  e.handled = 0;
}

// The record field and the table column are separate numbers, though the forms here pass the same
// one for both.
void link(List& links, int field, long flags, int column) { links.insert(new Link(field, flags, column, 0, 0)); }

void refuseDelete(int textId) {
  const String title(DataText::noDeletingRecord, 0);
  // The call takes a record for answers; with OK as the one button there is nothing to read back
  // from it.
  Record answers;
  Message::make(textId, title.pText(), Message::kOk, Message::kStop, 1, answers);
}

void refuseDelete(const char* text) {
  const String title(DataText::noDeletingRecord, 0);
  Record answers;
  Message::make(text, title.pText(), Message::kOk, Message::kStop, 1, answers);
}

}  // namespace codeform

#pragma once

#include <cstdint>

#include "framework/core/String.h"
#include "framework/ui/CustomControl.h"

// What the date and the time field share: a windowless control that keeps
// the characters typed since it took the focus (separators included, added
// by itself), draws them with its own caret and turns them into its value
// only when it loses the focus, or on Enter and Escape. Typing and Backspace
// beep at the limits; Delete and a typed blank clear the field with a beep.
// The kind of field says which characters it takes, where separators go,
// what Backspace removes and how the entry becomes its value.
class KVO_API EntryField : public CustomControl {
 public:
  EntryField(Attr& attr, CallBack& callBack);
  ~EntryField() override;

  void character(Event& e) override;
  void keyDown(Event& e) override;
  // A click on the field while it has the focus keeps what was typed.
  void setFocus(Event& e) override;
  void killFocus(Event& e) override;
  using Window::setFocus;
  void rButtonDown(Event& e) override;
  void drawText(int down) override;
  Point textPoint(int down) override;

  // Beeps and blanks the value and the entry; no event is raised.
  void clearEdit();
  void setCaret();
  // The caret of the date and time fields: 1 x 14 pixels after the typed
  // text, 3 pixels in from the field's corner; off destroys it.
  static void placeCaret(Window* field, int on, const String& typed);

  // The longest entry the field takes.
  virtual int maxTyped() const = 0;

  String typed;
  std::int16_t changed = 0;
  std::int16_t caretOn = 0;
  // Delete or a blank cleared the field since it took the focus: leaving it
  // then commits the blank, so that what shows the value hears of it.
  std::int16_t cleared = 0;

 protected:
  // What a typed character adds to the entry; empty when it is refused.
  virtual String typedFor(int c) = 0;
  // The separator that follows by itself when the entry had that length
  // before the character; empty for none.
  virtual String separatorAfter(int before) = 0;
  // How many characters of an entry of that length Backspace keeps.
  virtual int keptAfterBackspace(int length) = 0;
  // The entry becomes the field's value (the focus is leaving).
  virtual void commitTyped() = 0;
  // The value becomes blank.
  virtual void clearValue() = 0;
  // The field has just taken the focus.
  virtual void focusTaken() {}

 private:
  void showTyped();
  // Whether the character is the one the field shows last, which it put
  // there itself (a separator, the blank, the day half's second letter).
  bool echoesShown(int c) const;
};

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/Date.h"
#include "framework/ui/Field.h"
#include "tests/harness/GuiHarness.h"

namespace {

// The owner of a control made from a field.
class Owner : public Object {
 public:
  Window* pWinName = nullptr;
};

class Fields : public ::testing::Test {
 protected:
  // A field of the kind over a control of the class, made under the
  // application window.
  Field* make(unsigned long kind, ClassType type, int index = 0) {
    Attr attr(h.applic(), Rect(10, 10, 100, 20), String());
    CallBack none;
    fields.push_back(std::make_unique<Field>(attr, none, static_cast<long>(kind), index, type));
    Field* f = fields.back().get();
    f->pWin = Window::make(type, f->attr, f->callBack);
    return f;
  }
  kvo::test::GuiHarness h;
  std::vector<std::unique_ptr<Field>> fields;
};

}  // namespace

TEST_F(Fields, ADescriptorStartsUnmadeAndBindsTheCreatedControlToItsOwner) {
  Owner owner;
  Attr attr(nullptr, Rect(1, 2, 30, 19), String("Name"), 7, 0x800000L);
  CallBack none;
  Field f(attr, none, 0x80 | 0x20000, 3, ctEdit, 2, 0, &owner, static_cast<Window* Object::*>(&Owner::pWinName));
  EXPECT_EQ(f.isA(ctField), 1);
  EXPECT_EQ(f.isA(ctEdit), 0);
  EXPECT_EQ(f.made, 0);
  EXPECT_EQ(f.columnX, 0);
  EXPECT_EQ(f.pWin, nullptr);
  EXPECT_EQ(f.kind(), 0x80u);
  EXPECT_TRUE(f.has(Field::flagInitialFocus));
  EXPECT_EQ(std::string(f.attr.caption.pText()), "Name");
  EXPECT_EQ(f.parentRegion, 2);
  f.attr.pParent = h.applic();
  f.pWin = Window::make(f.classType, f.attr, f.callBack);
  ASSERT_NE(f.pWin, nullptr);
  f.bindOwner();
  EXPECT_EQ(owner.pWinName, f.pWin);
}

// A time is stored as the text of its seconds plus one million; a blank
// time is an empty text both ways, never the text of one million.
TEST_F(Fields, ATimeMovesBetweenItsTextAndTheControl) {
  Field* f = make(Field::kindTime, ctEditTime);
  Record rec;
  rec.setString(String("1032400"), 0);
  f->showValue(rec);
  EXPECT_EQ(f->pWin->getWindowLong(), 32400) << "nine o'clock";
  EXPECT_EQ(f->sameValue(rec), 1);
  f->pWin->setWindowLong(0);
  EXPECT_EQ(f->sameValue(rec), 0);
  f->readValue(rec);
  EXPECT_EQ(rec.getString(0).length(), 0u);
  EXPECT_EQ(f->sameValue(rec), 1);
  f->showValue(rec);
  EXPECT_EQ(f->pWin->getWindowLong(), 0);
  f->pWin->setWindowLong(45000);
  f->readValue(rec);
  EXPECT_EQ(std::string(rec.getString(0).pText()), "1045000");
}

TEST_F(Fields, TextDateAndCheckKindsCompareByTheirOwnRules) {
  Record rec;
  Field* text = make(Field::kindTextAlt, ctEdit, 0);
  rec.setString(String("Ann"), 0);
  text->showValue(rec);
  EXPECT_EQ(text->sameValue(rec), 1);
  text->pWin->setWindowText("Anne");
  EXPECT_EQ(text->sameValue(rec), 0);
  text->readValue(rec);
  EXPECT_EQ(std::string(rec.getString(0).pText()), "Anne");

  Field* date = make(Field::kindDate, ctEditDate, 1);
  const Date day(2460385L);
  rec.setLong(day.dayNumber, 1);
  date->showValue(rec);
  EXPECT_EQ(date->pWin->getWindowLong(), day.dayNumber);
  EXPECT_EQ(date->sameValue(rec), 1);

  Field* check = make(Field::kindCheck, ctCheckBox, 2);
  rec.setLong(5, 2);
  check->showValue(rec);
  EXPECT_EQ(check->sameValue(rec), 1) << "any non-zero value is a set check";
  check->pWin->setCheck(0, 1);
  EXPECT_EQ(check->sameValue(rec), 0);
  check->readValue(rec);
  EXPECT_EQ(rec.getLong(2), 0);
}

// Display texts and kinds without a value are shown at most, never read
// back and never a change.
TEST_F(Fields, DisplayAndValuelessKindsAreNeverReadBack) {
  for (unsigned long kind : {static_cast<unsigned long>(Field::kindDisplay), static_cast<unsigned long>(Field::kindNone)}) {
    Field* f = make(kind, ctEdit);
    Record rec;
    rec.setString(String("stored"), 0);
    f->showValue(rec);
    f->pWin->setWindowText("typed");
    EXPECT_EQ(f->sameValue(rec), 1) << "kind " << kind;
    f->readValue(rec);
    EXPECT_EQ(std::string(rec.getString(0).pText()), "stored") << "kind " << kind;
  }
}

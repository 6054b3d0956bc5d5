/*
 * Builds the card reader's set-up form from one table, kSettings. paintHeader draws the captions
 * from it and makeFields turns each entry into a group with its radio buttons, while makeLinks
 * ties each group's field to its column in the SETUP table. A new setting therefore needs an entry
 * in the table and its field in makeLinks.
 */
#include "app/admin/CardReaderSetupWindow.h"

#include "app/admin/AdminText.h"
#include "app/documents/DocumentFrame.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

namespace {

constexpr int kSideBarSetupPanel = 3;
constexpr int kSideBarCardReaderItem = 1;
constexpr int kFirstGroup = 20;
constexpr int kButtonY = 5;
constexpr int kButtonHeight = 17;

// The x counts from the group's left edge: the first stop bits button, at 85 in a group at 161,
// stands at 246 in the dialog.
struct Choice {
  const char* caption;
  int x;
  int width;
};

struct Setting {
  int field;
  const char* caption;
  Point captionAt;
  Rect group;
  // An initializer_list does not own its elements. They last here because kSettings is
  // brace-initialised with static storage; a Setting built inside a function could be left
  // pointing at a list that is gone.
  std::initializer_list<Choice> choices;
};

// The order of the choices is part of the stored data, since a row keeps the button's position. A
// rate inserted ahead of 9600 would make a row saved for 9600 select the button before it.
const Setting kSettings[] = {
    {CardReaderSetupWindow::kPort,
     "Port",
     Point(8, 10),
     Rect(4, 4, 390, 25),
     {{"COM1:", 65, 52}, {"COM2:", 130, 52}, {"COM3:", 195, 52}, {"COM4:", 270, 52}, {"None:", 335, 52}}},
    {CardReaderSetupWindow::kBaudRate,
     "Baud Rate",
     Point(8, 38),
     Rect(4, 32, 390, 25),
     {{"300", 65, 40},
      {"600", 108, 40},
      {"1200", 150, 44},
      {"2400", 196, 44},
      {"4800", 242, 44},
      {"9600", 288, 44},
      {"19200", 334, 48}}},
    {CardReaderSetupWindow::kParity,
     "Parity",
     Point(8, 66),
     Rect(4, 60, 321, 25),
     {{"Even", 65, 48}, {"Odd", 150, 48}, {"None", 242, 48}}},
    {CardReaderSetupWindow::kDataBits,
     "Data Bits",
     Point(8, 94),
     Rect(4, 88, 154, 25),
     {{"7", 65, 30}, {"8", 108, 30}}},
    {CardReaderSetupWindow::kStopBits,
     "Stop Bits",
     Point(170, 94),
     Rect(161, 88, 164, 25),
     {{"0", 85, 30}, {"1", 131, 30}}},
};

}  // namespace

CardReaderSetupWindow::CardReaderSetupWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 404, 143), text::admin::kCardReaderTitle, kSideBarSetupPanel, kSideBarCardReaderItem,
                   initial, hidden) {
  initDocument(1);
}

int CardReaderSetupWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

void CardReaderSetupWindow::validateRecord(Event& e) {
  DocumentFrame::get().reloadSetup();
  e.handled = 0;
}

void CardReaderSetupWindow::paintHeader(Event& e) {
  if (e.modifier == 1) {
    for (const Setting& s : kSettings) {
      Point at = s.captionAt;
      dialog->textOut(at, s.caption);
    }
  }
  e.handled = 0;
}

long CardReaderSetupWindow::buttonSet() {
  return static_cast<long>(Dialog::kOk | Dialog::kCancel | Dialog::kSave);
}

void CardReaderSetupWindow::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kSetup))); }

void CardReaderSetupWindow::makeFields(Array& fields) {
  CallBack none;
  // Each group needs its own number, by which its radio buttons name it. The five settings get 20
  // to 24; a shared number would mix the buttons of two settings.
  int region = kFirstGroup;
  for (const Setting& s : kSettings) {
    Attr group(nullptr, s.group, String());
    fields.insert(new Field(group, none, Field::kindIndex, s.field, ctGroup, 0, region));
    for (const Choice& c : s.choices) {
      Attr radio(nullptr, Rect(c.x, kButtonY, c.width, kButtonHeight), String(c.caption));
      fields.insert(new Field(radio, none, Field::kindNone, 0, ctRadioButton, region));
    }
    ++region;
  }
}

void CardReaderSetupWindow::makeLinks(List& links) {
  links.insert(new Link(kKey, Link::linkCharacter | Link::linkAutoKey, col::setup::kSetupkey, 0, 0));
  for (int field : {kPort, kBaudRate, kParity, kDataBits, kStopBits}) {
    // The same number serves as record field and as column, so the constants must keep to the
    // column positions: kPort links field 2 to column 2.
    links.insert(new Link(field, Link::linkNumeric, field, 0, 0));
  }
}

#pragma once

#include <memory>
#include <vector>

#include "framework/ui/Edit.h"

class ListBox;

// A text field (Edit) with the drop-down arrow at its right edge and a list
// of texts kept in the control itself (it has no system combo box, so no
// combo-box message is ever sent to another window). A click on the arrow,
// F4 or Alt+Down drops the list below the field; picking an entry puts its
// text into the field and reports the selection as evControl, then
// evListSelect. Up and Down step through the list without dropping it.
class KVO_API ComboBox : public Edit {
 public:
  ComboBox(Attr& attr, CallBack& callBack);
  ~ComboBox() override;

  int isA(ClassType t) override;
  // The width of the arrow plus 1.
  int adjBitMap();
  void moveWindow(Rect& r) override;

  void clearList() override;
  // -1 appends; an index beyond the end inserts nothing and answers -1 in
  // lastAnswer, as the system list would.
  void insertList(const char* text, int index) override;
  void removeList(int index) override;
  int getListCnt() override;
  // -1 when nothing is selected.
  int getListIdx() override;
  // Empty when nothing is selected.
  String getListString() override;
  // Selects an entry (-1 none) and shows its text, reporting it as a pick.
  void selectList(int index);
  // Selection changes and double clicks of the list, and the text changes
  // of the field while it is edited.
  void control(Event& e) override;

  Rect getTextRect() override;
  // The plain character event: no filtering and no automatic lookup.
  void character(Event& e) override;
  int isIBeam(Event& e) override;
  int down() override;

  // A click on the arrow drops or closes the list; elsewhere it edits.
  void lButtonDown(Event& e) override;
  void keyDown(Event& e) override;
  void killFocus(Event& e) override;
  using Window::setFocus;

  // The drop-down list: a list box in the parent's window, made on the first
  // drop and shown below the field; closing it only hides it, since a pick
  // arrives while the list box is still handling the click.
  void dropDown();
  void closeDropDown();
  int isDropped();
  ListBox* dropDownList();

  Rect textRect;
  std::int16_t selected = -1;
  std::vector<String> entries;
  long lastAnswer = 0;

  // Rows shown by the drop-down before it scrolls.
  static constexpr int kDropRows = 8;

 private:
  ComboBox(Attr& attr, CallBack& callBack, CallBack original);
  void dropPicked(Event& e);
  ListBox* pDropDown = nullptr;
  std::unique_ptr<WindowGuard> dropDownGuard;
};

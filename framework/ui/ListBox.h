#pragma once

#include "framework/ui/Control.h"

// A system list box: texts with one selected entry; selection changes and
// double clicks reach the owners as evListSelect and evListDoubleClick,
// after evControl has offered them.
class KVO_API ListBox : public Control {
 public:
  ListBox(Attr& attr, CallBack& callBack);

  int isA(ClassType t) override;
  void clearList() override;
  // -1 appends.
  void insertList(const char* text, int index) override;
  void removeList(int index) override;
  void setListRedraw(int on) override;
  int getListCnt() override;
  // -1 when nothing is selected.
  int getListIdx() override;
  // Empty when nothing is selected.
  String getListString() override;
  void control(Event& e) override;

  // The answer of the last insert or remove: the system list's own (an
  // error code for an index beyond the end).
  LRESULT lastAnswer = 0;
};

#pragma once

#include <cstdint>

#include "framework/core/Array.h"
#include "framework/core/List.h"
#include "framework/core/MdiChild.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"

class Field;

// The record form: shows one Record of a Vue in controls made from Field
// descriptors, with a button bar (a right-hand column and a bottom row), an
// optional grid and an optional "Edited:" panel. The form decides nothing
// about the data: at every step it raises a numbered event on itself and the
// document registered for it answers through the Event.
class KVO_API Dialog : public MdiChild {
 public:
  // Button set bits, from the column's first button to the row's last.
  static constexpr unsigned long kOk = 0x80000000UL;
  static constexpr unsigned long kCancel = 0x40000000UL;
  static constexpr unsigned long kSave = 0x20000000UL;
  static constexpr unsigned long kAdd = 0x10000000UL;
  static constexpr unsigned long kDelete = 0x08000000UL;
  static constexpr unsigned long kCopy = 0x04000000UL;
  static constexpr unsigned long kMulti = 0x02000000UL;
  static constexpr unsigned long kIncomplete = 0x01000000UL;
  static constexpr unsigned long kCorrect = 0x00800000UL;
  static constexpr unsigned long kArchive = 0x00400000UL;
  static constexpr unsigned long kSend = 0x00200000UL;
  static constexpr unsigned long kCpp = 0x00100000UL;
  static constexpr unsigned long kFind = 0x00080000UL;
  static constexpr unsigned long kFirst = 0x00040000UL;
  static constexpr unsigned long kPrior = 0x00020000UL;
  static constexpr unsigned long kNext = 0x00010000UL;
  static constexpr unsigned long kLast = 0x00008000UL;
  // Options of the bar: the first button takes the initial focus; the
  // "Edited:" panel.
  static constexpr unsigned long kFirstButtonFocus = 0x2000UL;
  static constexpr unsigned long kEditedPanel = 0x1000UL;
  // The button set of a data document.
  static constexpr unsigned long kDataDocument = 0xE80F8000UL;

  // Extended style bit of the attributes that makes an MDI child.
  static constexpr unsigned long kMdiStyle = 0x20;

  // Commands without a button: the grid's own command and "store as default".
  static constexpr int kCommandTable = 11005;
  static constexpr int kCommandPutDefault = 11118;

  Dialog(Attr& attr, CallBack& callBack);
  ~Dialog() override;

  int isA(ClassType t) override;
  void close() override;
  int doCompareRecord() override;
  int doConfirm() override;
  int doSaveRecord() override;
  int doSaveRecordReport(Record& rec, VueCode code, int failField) override;
  void doShowRecord(int dataBaseId) override;
  void loadButtons(Array& fields, long buttonSet) override;
  void makeFields(Array& fields) override;
  void mdiActivate() override;
  void recordAction(String& name, RecordActionType type, int dataBaseId) override;
  void refresh() override;
  void refreshButtons() override;
  void setDateTimeStampIndexes(int date, int time) override;
  void setFields(Array& fields) override;
  void setRectRegion(Rect& r) override;
  void setpOwner(Object* owner) override;
  void setpTable(Window* table) override;
  void setRecord(Record& rec, int show, int asLoaded, int saveWhenBlank, int noShowEvents) override;
  void setRectInitial(Rect& r) override;
  void setVue(Vue& vue) override;
  void setWindowText(const char* text) override;
  void setWindowTextSuffix(const char* text) override;
  void showButtons(RegionType region, int show, int relayout) override;
  void showWindow(int show) override;
  void updateWindow(Rect* r, int update, int erase) override;
  void command(Event& e) override;
  void size(Event& e) override;
  Rect getRectRegion() override;
  void getLookUpInfo(Window*& pWin, long& linkFlags, int& dataBaseId, int& relatedField) override;
  Object* getpOwner() override;
  Record getRecord() override;
  Record getRecordLoaded() override;
  int isBlank() override;
  int isWindowVisible() override;
  Rect getRectInitial() override;
  int okClose() override;
  Window* getpWinMdiFocus() override;
  void setpWinMdiFocus(Window* w) override;
  void doCancel(Event& e) override;
  using Window::close;
  using Window::mdiActivate;
  using Window::size;
  using Window::showWindow;

  // Layout of the bar's regions and the "Edited:" panel.
  void sizeBottomRegion(Event& e);
  void paintOverLastEdit(Event& e);
  void enableButtons();

  // The record cycle.
  void showRecord(int dataBaseId);
  int compareRecord();
  int confirm();
  int saveRecord();
  int saveRecordReport(Record& rec, VueCode code, int failField);
  void setFocusField(int fieldIndex);
  int isEnabled();
  int isSavable();

  // The buttons' actions.
  void doOk(Event& e);
  void doSave(Event& e);
  void doAdd(Event& e);
  void doDelete(Event& e);
  void doCopy(Event& e);
  void doMulti(Event& e);
  void doIncomplete(Event& e);
  void doCorrect(Event& e);
  void doArchive(Event& e);
  void doSend(Event& e);
  void doCpp(Event& e);
  void doPutDefault(Event& e);
  void doFind(Event& e);
  void doFirst(Event& e);
  void doPrior(Event& e);
  void doNext(Event& e);
  void doLast(Event& e);

  // Moves, re-reads and lookups.
  void moveRecord(int n);
  void refreshIdle(Event& e);
  void terminate();
  void lookUpAuto(Event& e);
  void lookUpDoubleClick(Event& e);

  // The region window of a number; null when none was made.
  Window* pRegion(int n);
  // The field whose control is w; null when none.
  Field* fieldOf(Window* w);

  std::int16_t atBeg = 0;
  std::int16_t atEnd = 0;
  std::int16_t dateStampIndex = -1;
  Array fields{0};
  std::int16_t hasDataFields = 0;
  std::int16_t isMdi = 0;
  std::int16_t saveWhenBlank = 0;
  std::int16_t noShowEvents = 0;
  std::int16_t busy = 0;
  Array regions{0};
  CallBack* pIdleCallBack = nullptr;
  Object* pOwner = nullptr;
  Window* pWinOk = nullptr;
  Window* pWinCancel = nullptr;
  Window* pWinSave = nullptr;
  Window* pWinAdd = nullptr;
  Window* pWinDelete = nullptr;
  Window* pWinCopy = nullptr;
  Window* pWinMulti = nullptr;
  Window* pWinIncomplete = nullptr;
  Window* pWinCorrect = nullptr;
  Window* pWinArchive = nullptr;
  Window* pWinSend = nullptr;
  Window* pWinCpp = nullptr;
  Window* pWinFind = nullptr;
  Window* pWinFirst = nullptr;
  Window* pWinPrior = nullptr;
  Window* pWinNext = nullptr;
  Window* pWinLast = nullptr;
  Window* pWinEdited = nullptr;
  Window* pTable = nullptr;
  Record record;
  Record recordLoaded;
  Rect rectInitial;
  std::int16_t saved = 0;
  List tables{0};
  std::int16_t timeStampIndex = -1;
  Vue vue;
  String title;
  String titleSuffix;
  std::int16_t nextButtonX = 0;

 private:
  // Raises an event with a fresh Event; answers its handled flag.
  int ask(CallBackEvent n);
  // The answer to "do it again?" after a save or delete that did not complete.
  int retryNotCompleted(int textId);
  // After a write of a new record stopped at a table: keeps the key when
  // the primary row was written, else drops it.
  void settleNewKey(int stoppedAt);
  void showField(Field& f, int isEditable, int dataBaseId);
  void showTitle();
  void repaintEdited();
  // Runs a question and, when it comes back handled, its action.
  void askAndDo(CallBackEvent question, CallBackEvent action);
  void moveToEnd(int toEnd);
  // Tells the view's table of a record field; 0 without a view.
  int tableOfField(int fieldIndex);
  void fitBar();
  // Gives the focus to the first field of the order that takes it, unless
  // a field has it already.
  void focusFirstField();
};

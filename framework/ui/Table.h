#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/core/Array.h"
#include "framework/core/Brush.h"
#include "framework/core/Dictionary.h"
#include "framework/core/Record.h"
#include "framework/data/Vue.h"
#include "framework/ui/Navigator.h"

class Box;
class Field;
class Group;
class Recess;

// The record grid: the records of a view as rows and the Field descriptors
// of an array as columns, with title rows above and below (radio buttons
// that choose the order, search edits), a vertical bar that pages through a
// view whose length is never counted, a horizontal bar that slides the
// unlocked columns, a multi-selection of rows, incremental search, an idle
// re-read after record actions and, on request, in-place editing of one
// row at a time through a strip of real controls.
//
// The grid reads only the rows it shows: slot i of the row buffer holds the
// record i records after the top row's, and an empty slot is read from the
// nearest filled one.
class KVO_API Table : public Navigator {
 public:
  // Style bits (the top byte of the Attr style).
  static constexpr unsigned long kSmallFont = 0x01000000UL;
  static constexpr unsigned long kFitColumns = 0x02000000UL;
  static constexpr unsigned long kEditMode = 0x04000000UL;
  static constexpr unsigned long kWholeRow = 0x08000000UL;
  static constexpr unsigned long kMultiSelect = 0x10000000UL;
  static constexpr unsigned long kBottomTitles = 0x20000000UL;
  static constexpr unsigned long kTopTitles = 0x40000000UL;
  static constexpr unsigned long kFramed = 0x80000000UL;
  // Codes of doTableMove besides a number of rows.
  static constexpr int kMoveEnd = 10000;
  static constexpr int kMoveBegin = -10000;
  static constexpr int kMoveLastEdit = 34463;
  // The command a record form hands to its grid.
  static constexpr int kCommandOpenRow = 11005;
  // Column kinds drawn as bitmaps.
  static constexpr unsigned long kKindDecorate = 0x0200;
  static constexpr unsigned long kKindDelete = 0x0400;
  static constexpr unsigned long kKindDeleteSmall = 0x0800;

  Table(Attr& attr, CallBack& callBack);
  ~Table() override;

  int isA(ClassType t) override;
  void clearSelectRecords() override;
  void close() override;
  int doCompareRecord() override;
  int doSaveRecord() override;
  int doSaveRecordReport(Record& record, VueCode code, int field) override;
  void doTableMove(int n) override;
  void insertSelectRecord(Record& record, int column) override;
  void lockFields(int n) override;
  void makeFields(Array& fields) override;
  void moveWindow(Rect& r) override;
  void recordAction(String& key, RecordActionType type, int dataBaseId) override;
  void refresh() override;
  void setColorBkgdSelect(long colour) override;
  void setColorTextSelect(long colour) override;
  void setConvergeText(String& text) override;
  // A view without tables seeks on the record field of the column searched.
  void searchOnField(int recordField);
  void setRecord(Record& record, int show, int setLoaded, int c, int d) override;
  void setStyle(long style) override;
  void setVue(Vue& v) override;
  void showWindow(int show) override;
  void updateWindow(Rect* r, int update, int erase) override;
  void command(Event& e) override;
  void hScroll(Event& e) override;
  void keyDown(Event& e) override;
  void lButtonDoubleClick(Event& e) override;
  void lButtonDown(Event& e) override;
  void paintOver(Event& e) override;
  void vScroll(Event& e) override;
  void getLookUpInfo(Window*& control, long& lookUpKind, int& table, int& relateField) override;
  Record getRecord() override;
  Record getRecordLoaded() override;
  Dictionary getSelectRecords() override;
  int getTableMaxWidth() override;
  Rect getWindowRect() override;
  int okSetFocus() override;
  // The grid itself takes the focus, not its title controls.
  int setFocus() override;
  using Window::setFocus;
  Vue getVue();

  // Rows and vertical scrolling.
  Record& recordAt(int row);
  void refreshTable(int fromTop);
  void rowHeightAndInset();
  void vSetRangeAndPage();
  // The page of the vertical bar: pageRows, at most 63.
  int barPage() const;
  void tryVScroll(int n);
  void scrollRows(int first, int count, int n);
  void updateTableArea();
  void hScrollTitle(int shown, Window* group, int force);
  void emptyBuffer();
  // Visible row whose record compares equal to r; rows when none.
  int rowOf(Record& r);

  // Painting.
  void drawVert(Event& e, Rect& r);
  void drawHoriz(Event& e, Rect& r, int row);
  void drawCell(Event& e, Rect& cell, Record& rec, int column, int row, Record* marks);
  void drawBar(Event& e, Rect& r, int x, int outer);

  // Navigation and selection.
  int point2RowAndCol(Point& p, int& column, int& row);
  Rect rowAndCol2Rect(int column, int row);
  Record* pSelectColRecord(Record& r);

  // Search, ordering and refresh.
  void botTitleEditChange(Event& e);
  void topTitleClicked(Event& e);
  void refreshIdle(Event& e);
  void terminate();

  // Editing in place.
  void editMoveGroup(int force);
  void editShowRecord();
  int editTryMove(int n, int beep);
  int editCompareRecord();
  int editSaveRecord();
  int editSaveRecordReport(Record& r, VueCode code, int field);
  void editSetFocusField(int field);
  void editKeyDown(Event& e);
  void editLookUpAuto(Event& e);
  void editLookUpDoubleClick(Event& e);
  int isEnabled();

  // Column c's field (null outside the columns).
  Field* column(int c) const;
  int columnWidth(int c) const;
  int isColumnVisible(int c) const;
  // Screen left edge of column c.
  int columnEdge(int c) const;

  std::int16_t fitColumns = 0;
  std::int16_t bottomTitles = 0;
  COLORREF colorTextSelect = 0xFFFFFF;
  std::int16_t hPass = 0;
  std::int16_t editMode = 0;
  std::int16_t editRow = -3;
  std::int16_t editStripRow = -3;
  Array fields{0};
  std::int16_t columnCount = 0;
  std::int16_t lockedColumns = 1;
  std::int16_t scrollBaseX = 0;
  std::int16_t totalWidth = 0;
  std::int16_t hOffset = 0;
  std::int16_t hPosition = 0;
  std::int16_t hScrolling = 0;
  std::int16_t multiSelect = 0;
  std::int16_t framed = 0;
  std::int16_t pageRows = 1;
  CallBack* idleCallBack = nullptr;
  Group* bottomTitleGroup = nullptr;
  Box* editStrip = nullptr;
  Recess* frameRecess = nullptr;
  Group* topTitleGroup = nullptr;
  Record record;
  Record recordLoaded;
  Record idleRecord;
  Rect rowsArea;
  Rect rectWindow;
  std::int16_t rows = 0;
  std::int16_t rowHeight = 1;
  std::int16_t idleRow = 0;
  std::int16_t rowInset = 0;
  std::vector<std::unique_ptr<Record>> rowBuffer;
  std::int16_t wholeRow = 0;
  Brush brushSelect;
  Dictionary selection{1};
  std::int16_t smallFont = 0;
  std::int16_t topTitleHeight = 20;
  std::int16_t bottomTitleHeight = 20;
  std::int16_t topTitles = 0;
  Vue vue;

 private:
  // The columns of the shared field array, in order.
  std::vector<Field*> columns;
  // Blank record answered for rows outside the buffer.
  Record blank;
  // Sets the eight flags of the style's top byte.
  void takeStyle(unsigned long style);
  // The column's control stands in the editing strip.
  int isStripControl(Field* f) const;
  void buildTitles();
  void buildPlainTitles();
  void buildStrip();
  void closeTitleChildren();
  int titleHeight(Window* group) const;
  // Column of a title or strip control; -1 when none.
  int columnOfControl(Window* control) const;
  // Title control of column c in the bottom row.
  Window* bottomTitleOf(int c);
  void placeFound(Record& found);
  void clickDeleteColumn(int row);
  void clickEditing(int column, int row);
  // Asks Retry or Cancel with a question icon; 1 when the answer was not
  // Retry.
  int askRetry(int textId, int titleId);
  int giveUpRow();
  HFONT gridFont() const;
  // The focus order the title and strip controls join: the nearest
  // navigator above the grid.
  Navigator* parentNavigator() const;
};

#pragma once

#include <cstdint>

#include "app/documents/FormWindow.h"
#include "framework/data/Vue.h"

// The base of every data window of the program: code tables, lists,
// patient-bound documents and processing windows. It asks its subclass for
// buttons, fields, links, tables, order, node, unique indexes, delete rule
// and stamp fields, hands them to the form and its views, and binds every
// form and grid event to one virtual operation, so that a document changes
// a behaviour by overriding one operation.
//
// Answers go through the event's handled flag: 1 handled or allowed, 0 not
// handled or refused, except okDelete, okClose and validateRecord, where 1
// refuses.
class DataDocument : public FormWindow {
 public:
  static constexpr int kTypeId = 1007;
  // Button set of a data document: OK, Cancel, Save, Delete, Find, First,
  // Prior, Next and Last (no Add).
  static constexpr long kDefaultButtons = static_cast<long>(0xE80F8000UL);
  // Button regions of the form: the edit buttons and the file buttons.
  static constexpr int kEditButtonRegion = 5;
  static constexpr int kFileButtonRegion = 1;

  DataDocument(const Rect& size, int titleId, int sideBarPanel, int sideBarItem, Record& initial, int hidden);
  ~DataDocument() override;

  int isA(ClassType typeId) override;
  void activate() override;
  Record getRecord() override;
  List reportRecords() override;
  void gotoRecord(Record& target) override;

  // Builds the form: every document constructor calls it last. show 1 shows
  // the window at the end; 0 leaves it hidden for the caller.
  void initDocument(int show);
  // Brings the frame and the document forward and beeps once.
  void callAttention();
  // The handlers of the MDI activation and of the placed button regions.
  void selectPanel(Event& e);
  void onButtonsShown(Event& e);
  // The form's and the grid's lookup request, handed to the frame's lookup.
  void lookUpRequest(Event& e);

  virtual void layoutGrid();
  virtual void onActivate(Event& e);
  virtual void archive(Event& e);
  virtual void copy(Event& e);
  virtual void correct(Event& e);
  virtual void cpp(Event& e);
  virtual void stampRecord(Event& e);
  virtual void add(Event& e);
  virtual void beforeDelete(Event& e);
  virtual void find(Event& e);
  virtual void compareRecord(Event& e);
  virtual void multi(Event& e);
  virtual void incomplete(Event& e);
  virtual void beforeShowRecord(Event& e);
  virtual void afterShowRecord(Event& e);
  virtual void okArchive(Event& e);
  virtual void okClose(Event& e);
  virtual void okCopy(Event& e);
  virtual void okCorrect(Event& e);
  virtual void okCpp(Event& e);
  virtual void okDelete(Event& e);
  virtual void okEdit(Event& e);
  virtual void okMulti(Event& e);
  virtual void okIncomplete(Event& e);
  virtual void okSave(Event& e);
  virtual void okSend(Event& e);
  virtual void afterDelete(Event& e);
  virtual void writeRecord(Event& e);
  virtual void validateRecord(Event& e);
  virtual void saveDefault(Event& e);
  virtual void refresh(Event& e);
  virtual void send(Event& e);
  virtual void refreshButtons(Event& e);
  virtual void initRecord(Event& e);
  virtual void statusText(Event& e);
  virtual void fillDisplayFields(Event& e);
  virtual void gridDoubleClick(Event& e);
  virtual void gridButtonDown(Event& e);
  virtual void okEditGrid(Event& e);
  virtual void gridSaveRecord(Event& e);
  virtual void gridSetRecord(Event& e);
  virtual void paintHeader(Event& e);
  virtual void beforeWrite(Event& e);
  virtual Rect gridInsets();
  virtual int gridLockedColumns();
  virtual long buttonSet();
  virtual void dependentCheck(String& table, int& index, int& messageId, int& cascade);
  virtual void tableList(List& tables);
  virtual void dateTimeStampIndexes(int& dateField, int& timeField);
  virtual void indexNumber(int& index);
  virtual void direction(int& direction);
  virtual void makeFields(Array& fields);
  virtual void makeLinks(List& links);
  virtual void uniqueIndexes(List& indexes);
  virtual void gridTableList(List& tables);
  virtual void gridIndexNumber(int& index);
  virtual void gridDirection(int& direction);
  virtual void makeGridFields(Array& fields);
  virtual void makeGridLinks(List& links);
  virtual void gridUniqueIndexes(List& indexes);

  // The path of a table, as the frame gives it.
  static String tablePath(int tableId);

  Window* gridTable = nullptr;
  std::int16_t dateStampField = -1;
  Vue formVue;
  Vue gridVue;
  std::int16_t hidden = 0;
  Record initialRecord;
  std::int16_t sideBarPanel = -1;
  std::int16_t sideBarItem = 0;
  std::int16_t timeStampField = -1;

  // The form's fields and the grid's columns, kept for the controls' life.
  Array fields{1};
  Array gridFields{1};

 private:
  void bindFormEvents();
  void buildGrid();
};

#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/documents/DataDocument.h"
#include "framework/data/Link.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"

// A data document over the patient code table that notes every virtual
// operation the base calls, in order, and answers each event as the base
// does unless the test set an answer for it.
class ProbeDocument : public DataDocument {
 public:
  struct Setup {
    bool grid = false;
    int hidden = 0;
    int dateField = 3;
    int timeField = 4;
    Rect insets;
    long buttons = kDefaultButtons;
    // Where the names go; the document's own list when null. A test that
    // outlives the document (a delete closes it) gives its own.
    std::vector<std::string>* log = nullptr;
  };

  ProbeDocument(Record& initial, const Setup& setup);

  // Answers set by the test, by operation name.
  std::map<std::string, int> answers;
  std::vector<std::string>& log() { return *pLog; }
  Setup setup;
  Window* codeEdit = nullptr;

  int isA(ClassType t) override { return t == 4242 ? 1 : 0; }
  void layoutGrid() override;
  Rect gridInsets() override;
  long buttonSet() override;
  void dependentCheck(String& table, int& index, int& messageId, int& cascade) override;
  void tableList(List& tables) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void indexNumber(int& index) override;
  void direction(int& direction) override;
  void nodeRecord(Record& node, int& fragment) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;
  void uniqueIndexes(List& indexes) override;
  void gridTableList(List& tables) override;
  void gridIndexNumber(int& index) override;
  void gridDirection(int& direction) override;
  void gridNodeRecord(Record& node, int& fragment) override;
  void makeGridFields(Array& fields) override;
  void makeGridLinks(List& links) override;
  void gridUniqueIndexes(List& indexes) override;
  int gridLockedColumns() override;
  void gotoRecord(Record& target) override;

#define KVO_PROBE_EVENT(name)          \
  void name(Event& e) override {       \
    DataDocument::name(e);             \
    note(#name, e);                    \
  }
  KVO_PROBE_EVENT(onActivate)
  KVO_PROBE_EVENT(archive)
  KVO_PROBE_EVENT(copy)
  KVO_PROBE_EVENT(correct)
  KVO_PROBE_EVENT(cpp)
  KVO_PROBE_EVENT(stampRecord)
  KVO_PROBE_EVENT(add)
  KVO_PROBE_EVENT(beforeDelete)
  KVO_PROBE_EVENT(find)
  KVO_PROBE_EVENT(compareRecord)
  KVO_PROBE_EVENT(multi)
  KVO_PROBE_EVENT(incomplete)
  KVO_PROBE_EVENT(beforeShowRecord)
  KVO_PROBE_EVENT(afterShowRecord)
  KVO_PROBE_EVENT(okArchive)
  KVO_PROBE_EVENT(okClose)
  KVO_PROBE_EVENT(okCopy)
  KVO_PROBE_EVENT(okCorrect)
  KVO_PROBE_EVENT(okCpp)
  KVO_PROBE_EVENT(okDelete)
  KVO_PROBE_EVENT(okEdit)
  KVO_PROBE_EVENT(okMulti)
  KVO_PROBE_EVENT(okIncomplete)
  KVO_PROBE_EVENT(okSave)
  KVO_PROBE_EVENT(okSend)
  KVO_PROBE_EVENT(afterDelete)
  KVO_PROBE_EVENT(writeRecord)
  KVO_PROBE_EVENT(validateRecord)
  KVO_PROBE_EVENT(saveDefault)
  KVO_PROBE_EVENT(refresh)
  KVO_PROBE_EVENT(send)
  KVO_PROBE_EVENT(refreshButtons)
  KVO_PROBE_EVENT(initRecord)
  KVO_PROBE_EVENT(statusText)
  KVO_PROBE_EVENT(fillDisplayFields)
  KVO_PROBE_EVENT(gridDoubleClick)
  KVO_PROBE_EVENT(gridButtonDown)
  KVO_PROBE_EVENT(okEditGrid)
  KVO_PROBE_EVENT(gridSaveRecord)
  KVO_PROBE_EVENT(gridSetRecord)
  KVO_PROBE_EVENT(paintHeader)
  KVO_PROBE_EVENT(beforeWrite)
#undef KVO_PROBE_EVENT

  // The names noted so far that are in `names`, in order.
  std::vector<std::string> seen(const std::vector<std::string>& names) const;

 private:
  void note(const char* name, Event& e);
  std::vector<std::string> ownLog;
  std::vector<std::string>* pLog;
};

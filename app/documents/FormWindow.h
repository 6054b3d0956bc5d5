#pragma once

#include "framework/core/Array.h"
#include "framework/core/Date.h"
#include "framework/core/Event.h"
#include "framework/core/List.h"
#include "framework/core/Object.h"
#include "framework/core/Record.h"
#include "framework/core/Rect.h"
#include "framework/core/String.h"

class Dialog;
class Window;

// The root of every program window object: documents, side-bar panels, the
// tool bar and the status bar. It is a plain object that owns a framework
// Dialog, in which the framework builds the controls; the dialog knows this
// object as its owner and deletes it when its window goes. The frame, the
// framework's events and the other windows talk to it through the virtual
// operations below, each of which answers harmlessly here.
class FormWindow : public Object {
 public:
  static constexpr int kTypeId = 25;

  // inMdiClient set: the dialog is an MDI child of the frame's MDI client
  // (documents); otherwise a child window of the main frame placed later
  // (bars and panels), with a zero rectangle until then.
  FormWindow(int inMdiClient, const Rect& rect);
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;
  ~FormWindow() override;

  int isA(ClassType typeId) override;
  virtual void activate();
  virtual void syncSchedule(int reset);
  virtual int lookUpRow();
  virtual Date scheduleDate();
  virtual Record scheduleDoctor();
  virtual int helpContext();
  virtual Record getRecord();
  virtual int docuNumber();
  virtual List reportRecords();
  virtual int refreshPending();
  virtual void nodeRecord(Record& node, int& fragment);
  virtual void gridNodeRecord(Record& node, int& fragment);
  // What a lookup of the code asks first: the node text that restricts its
  // list in field 0 of node and the document's number in field 1; and,
  // for the defaults lists, the window that gives the search text and
  // receives the chosen text in place of the focused field (null: the
  // focused field).
  virtual void lookUpNode(long lookUpCode, Record& node);
  virtual Window* lookUpTarget(long lookUpCode);
  virtual void acceptLookUp(long lookUpCode, Record& chosen);
  virtual void appointmentsChanged(Date& first, Date& second);
  virtual void doctorChanged();
  virtual void selectItem(int item, int state);
  virtual void storeText(String& text);
  virtual void gotoRecord(Record& target);
  // An open document that an opener reuses shows the record the opener was
  // given (a list's row), with the opener's two numbers; 0 when the
  // document takes no given record and shows a blank one instead.
  virtual int showGiven(int first, int second, Record& given);
  virtual void setState(int state);
  virtual void showText(String& text);
  virtual int screenSaveNumber();
  virtual void makeControls(Array& controls);
  virtual void paint(Event& e);
  virtual void size(Event& e);

  // Bars and panels build their controls with this after their own
  // construction; documents use DataDocument::initDocument.
  void initControls();

  Dialog* pDialog() const { return dialog; }

  Array controls{1};

 protected:
  Dialog* dialog = nullptr;
};

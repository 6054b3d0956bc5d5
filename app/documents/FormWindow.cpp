/*
 * Creates the framework dialog behind each program window and gives the default answers of the
 * virtual operations. The constructor makes the dialog and ties it to this object; initControls
 * later asks the subclass for its controls and hands them to the dialog. The two steps are
 * separate because a subclass's overrides are not yet in effect while this constructor runs.
 */
#include "app/documents/FormWindow.h"

#include <windows.h>

#include "framework/core/Attr.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/ui/Dialog.h"

FormWindow::FormWindow(int inMdiClient, const Rect& rect) {
  CallBack none;
  if (inMdiClient) {
    Attr attr(nullptr, rect, String(), 0, 0, Dialog::kMdiStyle);
    dialog = new Dialog(attr, none);
  } else {
    // This branch dereferences the application window, so that window must exist before a bar or
    // panel is built.
    Attr attr(*Qel::pApplic(), Rect(0, 0, 0, 0), String(), 0, WS_CHILD, 0);
    dialog = new Dialog(attr, none);
  }
  if (!dialog) return;
  dialog->setpOwner(this);
  dialog->insertCallBack(CallBack(&FormWindow::paint, this, evPaint));
  dialog->insertCallBack(CallBack(&FormWindow::size, this, evSize));
  // Inside the constructor this call reaches FormWindow's own version, which answers 0;
  // initControls sets the number again once the subclass's override applies.
  dialog->setScreenSaveNumber(screenSaveNumber());
}

// The dialog is not deleted here, since it is the dialog that deletes this object.
FormWindow::~FormWindow() = default;

int FormWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }
void FormWindow::activate() {}
void FormWindow::syncSchedule(int) {}
int FormWindow::lookUpRow() { return 0; }
Date FormWindow::scheduleDate() { return Date(Date::kBlank); }
Record FormWindow::scheduleDoctor() { return Record(); }
int FormWindow::helpContext() { return 0; }
Record FormWindow::getRecord() { return Record(); }
int FormWindow::docuNumber() { return 0; }
List FormWindow::reportRecords() { return List(1); }
int FormWindow::refreshPending() { return 0; }
// Fragment is an output and is set even here, so a caller never reads an unset value.
void FormWindow::nodeRecord(Record&, int& fragment) { fragment = 0; }
void FormWindow::gridNodeRecord(Record&, int& fragment) { fragment = 0; }
void FormWindow::lookUpNode(long, Record&) {}
Window* FormWindow::lookUpTarget(long) { return nullptr; }
void FormWindow::acceptLookUp(long, Record&) {}
void FormWindow::appointmentsChanged(Date&, Date&) {}
void FormWindow::doctorChanged() {}
void FormWindow::selectItem(int, int) {}
void FormWindow::storeText(String&) {}
void FormWindow::gotoRecord(Record&) {}
int FormWindow::showGiven(int, int, Record&) { return 0; }
void FormWindow::setState(int) {}
void FormWindow::showText(String&) {}
int FormWindow::screenSaveNumber() { return 0; }
void FormWindow::makeControls(Array&) {}
void FormWindow::paint(Event& e) { e.handled = 0; }
void FormWindow::size(Event& e) { e.handled = 0; }

void FormWindow::initControls() {
  makeControls(controls);
  if (!dialog) return;
  dialog->setScreenSaveNumber(screenSaveNumber());
  dialog->makeFields(controls);
}

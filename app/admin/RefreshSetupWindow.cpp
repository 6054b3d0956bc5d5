/*
 * Edits two settings of the INI file, a switch and a number of seconds, in a small window. The
 * constructor creates the controls, loads the settings and then runs enableClicked by hand so that
 * the time box matches the switch. Later clicks go through the same method, and dialogClosing
 * stores what the controls show and restarts the timer. The time label is not a control:
 * paintHeader draws it, so a change of the switch needs a repaint.
 */
#include "app/admin/RefreshSetupWindow.h"

#include <windows.h>

#include "app/admin/AdminText.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/StringIds.h"
#include "framework/core/CallBack.h"
#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"

namespace {

constexpr int kSideBarSetupPanel = 3;
constexpr int kSideBarRefreshItem = 3;
constexpr int kEnableGroup = 20;
constexpr int kTimeGroup = 21;
constexpr long kBlack = 0;
constexpr long kWhite = 0xFFFFFF;

// Converts a pointer to one of this window's members into the base-class form that Field takes. It
// is valid only when applied to an object that really is a RefreshSetupWindow, which is why
// makeFields passes this along with it.
Window* Object::* member(Window* RefreshSetupWindow::* m) { return static_cast<Window* Object::*>(m); }

String setting(int keyId, const char* defaultText) {
  const String section(str::kRefreshSection, 1);
  const String key(keyId, 1);
  return String(section.pText(), key.pText(), defaultText, IniFile::path().pText());
}

void store(int keyId, const String& value) {
  const String section(str::kRefreshSection, 1);
  const String key(keyId, 1);
  String::writeProfile(section.pText(), key.pText(), value.pText(), IniFile::path().pText());
}

}  // namespace

RefreshSetupWindow::RefreshSetupWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 174, 87), text::admin::kRefreshTitle, kSideBarSetupPanel, kSideBarRefreshItem, initial,
                   hidden) {
  // Called here rather than in a base constructor, because virtual calls reach this class's
  // overrides only now, and the null initializers of enableBox and timeEdit have already run.
  initDocument(1);
  if (!enableBox || !timeEdit) return;
  enableBox->setCheck(setting(str::kRefreshEnable, "0").value() != 0, 1);
  timeEdit->setWindowText(setting(str::kRefreshTime, "").pText());
  enableBox->insertCallBack(CallBack(&RefreshSetupWindow::enableClicked, this, evClicked));
  dialog->insertCallBack(CallBack(&RefreshSetupWindow::dialogClosing, this, evDialogClosing));
  Event none(0, 0, 0);
  enableClicked(none);
}

void RefreshSetupWindow::dialogClosing(Event& e) {
  e.handled = 0;
  if (!enableBox || !timeEdit) return;
  store(str::kRefreshEnable, String(enableBox->getCheck() ? "1" : "0"));
  String seconds = timeEdit->getWindowText();
  // Too short a time is raised to the minimum: "5" is stored as "15", while "300" stays as typed.
  if (seconds.value() < kShortestSeconds) seconds = String("15");
  store(str::kRefreshTime, seconds);
  if (!Qel::inClose) DocumentFrame::get().startRefreshTimer();
}

int RefreshSetupWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

void RefreshSetupWindow::enableClicked(Event& e) {
  e.handled = 0;
  if (!enableBox || !timeEdit) return;
  const int enabled = enableBox->getCheck();
  timeEdit->enableWindow(enabled);
  // Switching off discards the typed time. With "60" in the box, unchecking empties it and
  // checking again offers "300".
  if (!enabled) timeEdit->setWindowText("");
  if (enabled && timeEdit->getWindowText().length() == 0) timeEdit->setWindowText(kOfferedSeconds);
  // Repaints the window so that paintHeader draws the label in the colour of the new state.
  if (dialog) dialog->updateWindow(nullptr, 1, 1);
}

void RefreshSetupWindow::paintHeader(Event& e) {
  if (e.modifier == 1 && enableBox) {
    // The label is black while refresh is on and white while it is off; the colour is set back to
    // black afterwards for whatever is drawn next.
    dialog->textColor(enableBox->getCheck() ? kBlack : kWhite);
    Point at(8, 38);
    dialog->labelOut(at, String(text::admin::kRefreshTimeLabel, 1).pText());
    dialog->textColor(kBlack);
  }
  e.handled = 0;
}

long RefreshSetupWindow::buttonSet() { return static_cast<long>(Dialog::kOk); }

void RefreshSetupWindow::makeFields(Array& fields) {
  CallBack none;
  Attr enableFrame(nullptr, Rect(4, 4, 160, 25), String());
  fields.insert(new Field(enableFrame, none, Field::kindNone, 0, ctGroup, 0, kEnableGroup));
  Attr box(nullptr, Rect(6, 3, 140, 17), String(text::admin::kRefreshEnabled, 1));
  // The position is relative to the frame named by kEnableGroup, whereas the label in paintHeader
  // uses window coordinates.
  fields.insert(new Field(box, none, Field::kindNone, 0, ctCheckBox, kEnableGroup, 0, this,
                          member(&RefreshSetupWindow::enableBox)));
  Attr timeFrame(nullptr, Rect(4, 32, 160, 25), String());
  fields.insert(new Field(timeFrame, none, Field::kindNone, 0, ctGroup, 0, kTimeGroup));
  Attr time(nullptr, Rect(105, 3, 51, 19), String(), 0, ES_AUTOHSCROLL);
  fields.insert(new Field(time, none, Field::kindNone, 0, ctEdit, kTimeGroup, 0, this,
                          member(&RefreshSetupWindow::timeEdit)));
}

/*
 * Edits the communications settings, which are read and written through rassettings instead of a
 * linked table. The constructor loads the two check boxes and calls serverClicked, which fills or
 * clears the other controls; dialogClosing writes everything back and has the frame configure RAS
 * again. The server box governs the whole form, and Qel::editDoctor additionally decides whether
 * the credentials can be edited, cleared and saved.
 */
#include "app/admin/CommSetupWindow.h"

#include <windows.h>

#include <string>

#include "app/admin/CommSetupText.h"
#include "app/comms/RasKeys.h"
#include "app/comms/RasSettings.h"
#include "app/documents/DocumentFrame.h"
#include "framework/core/CallBack.h"
#include "framework/core/Qel.h"
#include "framework/services/ProtectedText.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"

namespace {

namespace ct = text::commsetup;

constexpr int kSideBarSetupPanel = 3;
constexpr int kSideBarCommItem = 2;
constexpr int kServerGroup = 20;
constexpr int kScheduleGroup = 21;
constexpr int kPickUpGroup = 22;
constexpr int kCredentialsGroup = 23;
constexpr int kFrequencyGroup = 24;
constexpr long kBlack = 0;
constexpr long kWhite = 0xFFFFFF;

Window* Object::* member(Window* CommSetupWindow::* m) { return static_cast<Window* Object::*>(m); }

void drawLabel(Dialog& d, int x, int y, int textId) {
  Point at(x, y);
  d.labelOut(at, String(textId, 1).pText());
}

}  // namespace

CommSetupWindow::CommSetupWindow(Record& initial, int hidden)
    : DataDocument(Rect(0, 0, 184, 277), ct::kTitle, kSideBarSetupPanel, kSideBarCommItem, initial, hidden) {
  initDocument(1);
  // Without all its controls the window gets no callbacks, so closing it writes no settings.
  if (!isComplete()) return;
  const int server = rassettings::readFlag(raskeys::kEnableServer, 0);
  serverBox->setCheck(server, 1);
  // The schedule shows as checked only together with the server, whatever flag is stored for it.
  scheduleBox->setCheck(server && rassettings::readFlag(raskeys::kScheduleTransmit, 1), 1);
  serverBox->insertCallBack(CallBack(&CommSetupWindow::serverClicked, this, evClicked));
  dialog->insertCallBack(CallBack(&CommSetupWindow::dialogClosing, this, evDialogClosing));
  // A blank event stands in for a click, so that the controls are filled and enabled to match the
  // server box when the window opens.
  Event none(0, 0, 0);
  serverClicked(none);
}

// The order must match the pick-up labels and the keys from kLabTime0 on. The index is not
// checked, so it must be from 0 to kPickUps - 1.
Window* CommSetupWindow::pickUp(int i) const {
  Window* const edits[kPickUps] = {pickUp1, pickUp2, pickUp3, pickUp4};
  return edits[i];
}

int CommSetupWindow::isComplete() const {
  return serverBox && scheduleBox && pickUp1 && pickUp2 && pickUp3 && pickUp4 && userEdit && passwordEdit &&
         frequencyEdit;
}

// Turning the server off empties the times and the frequency and unchecks the schedule. Turning it
// on again reads the stored values, so entries typed before and not yet saved are lost, and the
// schedule stays unchecked until the user checks it.
void CommSetupWindow::serverClicked(Event& e) {
  e.handled = 0;
  if (!isComplete()) return;
  const int server = serverBox->getCheck();
  for (int i = 0; i < kPickUps; ++i) pickUp(i)->enableWindow(server);
  scheduleBox->enableWindow(server);
  frequencyEdit->enableWindow(server);
  userEdit->enableWindow(server && Qel::editDoctor);
  passwordEdit->enableWindow(server && Qel::editDoctor);
  if (server) {
    const std::array<long, 4> times = rassettings::readLabTimes();
    for (int i = 0; i < kPickUps; ++i) pickUp(i)->setWindowLong(times[static_cast<std::size_t>(i)]);
    String user;
    String password;
    rassettings::readWin95Credentials(user, password);
    userEdit->setWindowText(user.pText());
    passwordEdit->setWindowText(password.pText());
    frequencyEdit->setWindowText(std::to_string(rassettings::readRasFrequency()).c_str());
  } else {
    scheduleBox->setCheck(0, 1);
    for (int i = 0; i < kPickUps; ++i) pickUp(i)->setWindowLong(0);
    // Without editDoctor the credentials keep their text here, and dialogClosing leaves the stored
    // ones alone.
    if (Qel::editDoctor) {
      userEdit->setWindowText("");
      passwordEdit->setWindowText("");
    }
    frequencyEdit->setWindowText("");
  }
  // The labels are drawn by paintHeader in a colour that depends on the server box, so the dialog
  // must be repainted after a change.
  if (dialog) dialog->updateWindow(nullptr, 1, 1);
}

// Saves on closing, whether or not anything was changed. With the server off, the cleared controls
// are what gets stored: schedule 0 and the four times as left by setWindowLong(0).
void CommSetupWindow::dialogClosing(Event& e) {
  e.handled = 0;
  if (!isComplete()) return;
  rassettings::write(raskeys::kEnableServer, String(serverBox->getCheck() ? "1" : "0"));
  rassettings::write(raskeys::kScheduleTransmit, String(scheduleBox->getCheck() ? "1" : "0"));
  for (int i = 0; i < kPickUps; ++i) {
    // The four keys must be consecutive: the third time, i = 2, goes to kLabTime0 + 2.
    rassettings::write(raskeys::kLabTime0 + i, String(std::to_string(pickUp(i)->getWindowLong()).c_str()));
  }
  if (Qel::editDoctor) {
    String password = passwordEdit->getWindowText();
    rassettings::writeWin95Credentials(userEdit->getWindowText(), password);
    std::string typed = password.pText() ? password.pText() : "";
    protectedtext::wipe(typed);
  }
  rassettings::write(raskeys::kRasFreq, frequencyEdit->getWindowText());
  // Comes after the writes, so that RAS is configured from the new settings; it is skipped while
  // Qel::inClose is set.
  if (!Qel::inClose) DocumentFrame::get().configureRas();
}

int CommSetupWindow::isA(ClassType typeId) { return typeId == kTypeId ? 1 : 0; }

void CommSetupWindow::paintHeader(Event& e) {
  if (e.modifier == 1 && serverBox && dialog) {
    const int server = serverBox->getCheck();
    dialog->textColor(server ? kBlack : kWhite);
    // Relies on four consecutive text ids from kPickUp1. The step of 21 matches that of the edits
    // in makeFields: label 4 is at 87 + 63 = 150, its edit at 60 + 23 + 63 = 146.
    for (int i = 0; i < kPickUps; ++i) drawLabel(*dialog, 21, 87 + 21 * i, ct::kPickUp1 + i);
    dialog->textColor(server && Qel::editDoctor ? kBlack : kWhite);
    drawLabel(*dialog, 8, 178, ct::kUserName);
    drawLabel(*dialog, 8, 200, ct::kPassword);
    drawLabel(*dialog, 8, 228, ct::kFrequency);
    dialog->textColor(kBlack);
  }
  e.handled = 0;
}

long CommSetupWindow::buttonSet() { return static_cast<long>(Dialog::kOk); }

void CommSetupWindow::makeFields(Array& fields) {
  CallBack none;
  const auto group = [&](int id, const Rect& place) {
    Attr frame(nullptr, place, String());
    fields.insert(new Field(frame, none, Field::kindNone, 0, ctGroup, 0, id));
  };
  // Passes this with the member pointer, which ties the control to its member of the window;
  // isComplete later tests these members before the other methods use them.
  const auto control = [&](ClassType type, int groupId, const Rect& place, const String& caption, long style,
                           Window* CommSetupWindow::* m) {
    Attr a(nullptr, place, caption, 0, style);
    fields.insert(new Field(a, none, Field::kindNone, 0, type, groupId, 0, this, member(m)));
  };
  group(kServerGroup, Rect(4, 4, 170, 25));
  control(ctCheckBox, kServerGroup, Rect(6, 3, 160, 17), String(ct::kServer, 1), 0, &CommSetupWindow::serverBox);
  group(kScheduleGroup, Rect(4, 32, 170, 25));
  control(ctCheckBox, kScheduleGroup, Rect(6, 3, 160, 17), String(ct::kSchedule, 1), 0, &CommSetupWindow::scheduleBox);
  group(kPickUpGroup, Rect(4, 60, 170, 109));
  control(ctRecess, kPickUpGroup, Rect(5, 4, 160, 16), String(ct::kPickUpTimes, 1), 0, &CommSetupWindow::pickUpCaption);
  // Listed in the order of pickUp, so that each edit stands beside the label with the same index.
  Window* CommSetupWindow::* const edits[kPickUps] = {&CommSetupWindow::pickUp1, &CommSetupWindow::pickUp2,
                                                        &CommSetupWindow::pickUp3, &CommSetupWindow::pickUp4};
  for (int i = 0; i < kPickUps; ++i) control(ctEditTime, kPickUpGroup, Rect(90, 23 + 21 * i, 60, 19), String(), 0, edits[i]);
  group(kCredentialsGroup, Rect(4, 172, 170, 47));
  control(ctEdit, kCredentialsGroup, Rect(90, 3, 76, 19), String(), ES_AUTOHSCROLL, &CommSetupWindow::userEdit);
  // ES_PASSWORD makes the edit show a mask character in place of the typed text.
  control(ctEdit, kCredentialsGroup, Rect(90, 25, 76, 19), String(), ES_AUTOHSCROLL | ES_PASSWORD,
          &CommSetupWindow::passwordEdit);
  group(kFrequencyGroup, Rect(4, 222, 170, 25));
  control(ctEdit, kFrequencyGroup, Rect(90, 3, 18, 19), String(), 0, &CommSetupWindow::frequencyEdit);
}

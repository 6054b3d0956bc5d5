// The refresh set-up (this workstation's INI section) and the card-reader
// set-up (the SETUP row), and the Locksmith window's code.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/admin/AccessCodeWindow.h"
#include "app/admin/CardReaderSetupWindow.h"
#include "app/admin/RefreshSetupWindow.h"
#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"
#include "framework/ui/Box.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// The default "(none)" tells a missing key apart from one stored as "0" or left empty. The value
// is read from the INI file at each call, so it shows what the last closed window wrote.
std::string setting(const char* key) {
  char value[64] = {};
  GetPrivateProfileStringA("Refresh", key, "(none)", value, sizeof value, IniFile::path().pText());
  return value;
}

// A null key name makes Windows delete the whole section, not one key.
void clearSection() { WritePrivateProfileStringA("Refresh", nullptr, nullptr, IniFile::path().pText()); }

class RefreshSetup : public ::testing::Test {
 protected:
  // Cleared before each test so that the first window opens on no stored values, and again
  // afterwards so that a time stored here does not reach whatever reads the section next.
  void SetUp() override { clearSection(); }
  void TearDown() override { clearSection(); }

  // Opens the window, lets the test set its controls and closes it.
  void openSetAndClose(const std::function<void(RefreshSetupWindow*)>& change) {
    Record setup;
    auto* w = d.open<RefreshSetupWindow>(setup, 0);
    change(w);
    // Closing alone has to store the settings: no Save is pressed, and the tests read the keys
    // only after this function has returned. The control pointers are therefore used inside the
    // callback, while the window is still open.
    w->pDialog()->close();
    d.gui().pumpPending();
  }

  DocumentHarness d;
};

TEST_F(RefreshSetup, WithoutASectionTheBoxIsClearAndClosingStoresOffAnd15) {
  openSetAndClose([](RefreshSetupWindow* w) {
    EXPECT_EQ(w->enableBox->getCheck(), 0);
    EXPECT_FALSE(w->timeEdit->isWindowEnabled());
    EXPECT_EQ(std::string(w->timeEdit->getWindowText().pText()), "");
  });
  // Closing an untouched window writes both keys, and the empty time becomes 15.
  EXPECT_EQ(setting("Enable"), "0");
  EXPECT_EQ(setting("Time"), "15");
}

TEST_F(RefreshSetup, CheckingOffers300AndShortOrBadTimesAreStoredAs15) {
  openSetAndClose([this](RefreshSetupWindow* w) {
    // A click is used so that the window reacts as to a user: it enables the time field and fills
    // in 300.
    d.click(w->enableBox);
    EXPECT_TRUE(w->timeEdit->isWindowEnabled());
    EXPECT_EQ(std::string(w->timeEdit->getWindowText().pText()), "300");
  });
  EXPECT_EQ(setting("Enable"), "1");
  EXPECT_EQ(setting("Time"), "300");
  // Each case opens on what the one before it stored. 10 is too short and is raised to 15, 600 is
  // kept, and abc holds no number and falls back to 15.
  const struct {
    const char* typed;
    const char* stored;
  } cases[] = {{"10", "15"}, {"600", "600"}, {"abc", "15"}};
  for (const auto& c : cases) {
    openSetAndClose([&c](RefreshSetupWindow* w) {
      EXPECT_EQ(w->enableBox->getCheck(), 1);
      w->timeEdit->setWindowText(c.typed);
    });
    EXPECT_EQ(setting("Time"), c.stored) << c.typed;
  }
  openSetAndClose([this](RefreshSetupWindow* w) {
    // Enable is still 1 from the first opening, so this click clears the box.
    d.click(w->enableBox);
    EXPECT_EQ(std::string(w->timeEdit->getWindowText().pText()), "") << "clearing the box empties the time";
  });
  EXPECT_EQ(setting("Enable"), "0");
  EXPECT_EQ(setting("Time"), "15");
}

Record setupRow(DocumentHarness& d) { return d.rows(tbl::kSetup)[0]; }

// The radio button of a setting's group at its position.
Window* choice(CardReaderSetupWindow* w, int field, std::size_t position) {
  Window* group = DocumentHarness::control(w, field);
  if (!group) return nullptr;
  // Positions count from 0, as the stored column does: clicking position 4 of the port group
  // stores 4. A position past the last button gives nullptr.
  std::vector<Window*> buttons = Box::windowsOf(group->childList());
  return position < buttons.size() ? buttons[position] : nullptr;
}

TEST(CardReaderSetup, TheStoredChoicesAreShownAndASaveStoresTheChosenPositionsAndReloads) {
  DocumentHarness d;
  Record setup = setupRow(d);
  auto* w = d.open<CardReaderSetupWindow>(setup, 0);
  Record shown = w->getRecord();
  for (int field : {CardReaderSetupWindow::kPort, CardReaderSetupWindow::kBaudRate, CardReaderSetupWindow::kParity,
                    CardReaderSetupWindow::kDataBits, CardReaderSetupWindow::kStopBits}) {
    EXPECT_EQ(shown.getLong(field), setup.getLong(field)) << field;
    EXPECT_EQ(DocumentHarness::control(w, field)->getCheckAt(), setup.getLong(field)) << field;
  }
  d.click(choice(w, CardReaderSetupWindow::kPort, 4));
  d.click(choice(w, CardReaderSetupWindow::kBaudRate, 6));
  d.click(choice(w, CardReaderSetupWindow::kStopBits, 1));
  d.press(w, Dialog::kSave);
  Record stored = setupRow(d);
  EXPECT_EQ(stored.getLong(col::setup::kCrport), 4) << "None:";
  EXPECT_EQ(stored.getLong(col::setup::kCrbaud), 6) << "19200";
  EXPECT_EQ(stored.getLong(col::setup::kCrstopbit), 1);
}

TEST(CardReaderSetup, CancelWritesNothing) {
  DocumentHarness d;
  Record setup = setupRow(d);
  auto* w = d.open<CardReaderSetupWindow>(setup, 0);
  const long port = setup.getLong(col::setup::kCrport);
  // Picks a port other than the stored one, so that there is a change to discard: a stored 2
  // clicks 1, any other value clicks 2.
  d.click(choice(w, CardReaderSetupWindow::kPort, port == 2 ? 1 : 2));
  // The answer is queued before Cancel is pressed, because the question comes up during the press.
  d.answer(Message::kAnswerNo);
  d.press(w, Dialog::kCancel);
  EXPECT_EQ(setupRow(d).getLong(col::setup::kCrport), port);
}

}  // namespace

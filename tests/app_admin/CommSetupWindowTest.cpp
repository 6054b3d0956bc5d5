/*
 * Exercises the communication setup window against the RAS section of the INI file that
 * IniFile::path names, checking what the controls show on opening and which keys are written on
 * closing. A test stores keys, opens the window through openSetAndClose, checks or changes
 * controls in the callback, and reads the keys back with setting. The INI section and
 * Qel::editDoctor outlive a window, so the fixture clears the section before and after a test and
 * resets the flag. The last test needs no window and calls protectedtext directly.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>

#include "app/admin/CommSetupWindow.h"
#include "app/comms/RasSettings.h"
#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"
#include "framework/services/ProtectedText.h"
#include "framework/ui/Dialog.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// A missing key comes back as "(none)", so a test can tell a key that was never written from one
// written empty.
std::string setting(const char* key) {
  char value[1024] = {};
  GetPrivateProfileStringA("RAS", key, "(none)", value, sizeof value, IniFile::path().pText());
  return value;
}

void store(const char* key, const char* value) {
  WritePrivateProfileStringA("RAS", key, value, IniFile::path().pText());
}

std::string text(Window* w) { return w->getWindowText().pText() ? w->getWindowText().pText() : ""; }

class CommSetup : public ::testing::Test {
 protected:
  // A null key name deletes the whole section, so leftovers from an earlier run cannot stand in
  // for the defaults.
  void SetUp() override { WritePrivateProfileStringA("RAS", nullptr, nullptr, IniFile::path().pText()); }
  void TearDown() override {
    WritePrivateProfileStringA("RAS", nullptr, nullptr, IniFile::path().pText());
    Qel::editDoctor = 0;
  }

  // The callback runs while the window is open. Messages queued by the close are pumped before
  // this returns, so callers can read the written keys straight away.
  void openSetAndClose(const std::function<void(CommSetupWindow*)>& change) {
    Record setup;
    auto* w = d.open<CommSetupWindow>(setup, 0);
    change(w);
    w->pDialog()->close();
    d.gui().pumpPending();
  }

  DocumentHarness d;
};

TEST_F(CommSetup, WithoutASectionEverythingIsClearAndClosingWritesTheOffState) {
  openSetAndClose([](CommSetupWindow* w) {
    EXPECT_EQ(w->serverBox->getCheck(), 0);
    EXPECT_EQ(w->scheduleBox->getCheck(), 0);
    EXPECT_FALSE(w->scheduleBox->isWindowEnabled());
    EXPECT_FALSE(w->pickUp1->isWindowEnabled());
    EXPECT_FALSE(w->frequencyEdit->isWindowEnabled());
    EXPECT_FALSE(w->userEdit->isWindowEnabled());
    EXPECT_EQ(text(w->frequencyEdit), "");
  });
  EXPECT_EQ(setting("EnableServer"), "0");
  EXPECT_EQ(setting("ScheduleTransmit"), "0");
  for (const char* key : {"LabTime0", "LabTime1", "LabTime2", "LabTime3"}) EXPECT_EQ(setting(key), "0") << key;
  EXPECT_EQ(setting("RasFreq"), "");
  EXPECT_EQ(setting("UserName95"), "(none)") << "the credentials are written only in the support mode";
  EXPECT_EQ(rassettings::readRasFrequency(), 1);
}

TEST_F(CommSetup, TheStationsKeysRoundTrip) {
  store("EnableServer", "1");
  // The fraction is dropped, not rounded: 45000.9 shows as 45000 and is written back as 45000.
  store("LabTime0", "45000.9");
  store("LabTime2", "61200");
  openSetAndClose([](CommSetupWindow* w) {
    EXPECT_EQ(w->serverBox->getCheck(), 1);
    EXPECT_EQ(w->scheduleBox->getCheck(), 1) << "ScheduleTransmit is 1 when absent";
    EXPECT_TRUE(w->pickUp1->isWindowEnabled());
    EXPECT_EQ(w->pickUp1->getWindowLong(), 45000);
    EXPECT_EQ(w->pickUp2->getWindowLong(), 0);
    EXPECT_EQ(w->pickUp3->getWindowLong(), 61200);
    EXPECT_EQ(text(w->frequencyEdit), "3");
    EXPECT_FALSE(w->userEdit->isWindowEnabled()) << "outside the support mode";
    w->pickUp4->setWindowLong(75600);
    w->frequencyEdit->setWindowText("5");
    // Clearing the schedule must not lose its details: the times and the frequency are still
    // written below, and the second opening shows them again.
    w->scheduleBox->setCheck(0, 1);
  });
  EXPECT_EQ(setting("EnableServer"), "1");
  EXPECT_EQ(setting("ScheduleTransmit"), "0");
  EXPECT_EQ(setting("LabTime0"), "45000");
  EXPECT_EQ(setting("LabTime1"), "0");
  EXPECT_EQ(setting("LabTime2"), "61200");
  EXPECT_EQ(setting("LabTime3"), "75600");
  EXPECT_EQ(setting("RasFreq"), "5");
  openSetAndClose([](CommSetupWindow* w) {
    EXPECT_EQ(w->scheduleBox->getCheck(), 0);
    EXPECT_EQ(w->pickUp4->getWindowLong(), 75600);
    EXPECT_EQ(text(w->frequencyEdit), "5");
  });
  EXPECT_EQ(setting("RasFreq"), "5");
  EXPECT_EQ(setting("LabTime3"), "75600");
}

TEST_F(CommSetup, AFrequencyBelowOneShowsOne) {
  store("EnableServer", "1");
  // Zero, a negative number and text that is no number all end up as 1. The section is not cleared
  // between passes, so each store overwrites what the previous close wrote.
  for (const char* stored : {"0", "-2", "abc"}) {
    store("RasFreq", stored);
    openSetAndClose([stored](CommSetupWindow* w) { EXPECT_EQ(text(w->frequencyEdit), "1") << stored; });
  }
}

TEST_F(CommSetup, TheSharePasswordIsSealedAndAnOldShiftedOneIsRewrittenSealed) {
  store("EnableServer", "1");
  String shifted("share-pass");
  shifted.crypt(1);
  store("UserName95", "practice");
  store("PassWord95", shifted.pText());
  // Turns on the support mode, in which closing writes the credentials. TearDown turns it off
  // again.
  Qel::editDoctor = 1;
  openSetAndClose([](CommSetupWindow* w) {
    EXPECT_TRUE(w->passwordEdit->isWindowEnabled());
    EXPECT_EQ(text(w->userEdit), "practice");
    EXPECT_EQ(text(w->passwordEdit), "share-pass");
  });
  // The callback changed nothing, so opening and closing alone must replace the shifted password.
  // rfind with position 0 tests only for the prefix.
  const std::string stored = setting("PassWord95");
  EXPECT_EQ(stored.rfind("DPAPI:", 0), 0U) << stored;
  EXPECT_EQ(stored.find("share-pass"), std::string::npos);
  String user;
  String password;
  rassettings::readWin95Credentials(user, password);
  EXPECT_EQ(std::string(password.pText()), "share-pass");
  // Clearing the station in the support mode empties both.
  openSetAndClose([this](CommSetupWindow* w) { d.click(w->serverBox); });
  EXPECT_EQ(setting("UserName95"), "");
  EXPECT_EQ(setting("PassWord95"), "");
}

TEST_F(CommSetup, WithoutTheSupportModeTheCredentialsStayAsTheyAre) {
  store("EnableServer", "1");
  store("UserName95", "practice");
  // Kept for an exact comparison at the end: switching the server off outside the support mode
  // must leave this very string in place.
  const std::string sealed = protectedtext::seal("kept");
  store("PassWord95", sealed.c_str());
  openSetAndClose([this](CommSetupWindow* w) {
    EXPECT_EQ(text(w->passwordEdit), "kept");
    d.click(w->serverBox);
  });
  EXPECT_EQ(setting("UserName95"), "practice");
  EXPECT_EQ(setting("PassWord95"), sealed);
  EXPECT_EQ(setting("EnableServer"), "0");
}

// The output starts as "x" to show that a failed open empties it and does not leave the old
// content. Sealing an empty text gives an empty text, without the prefix.
TEST(ProtectedText, ADamagedSealedValueOpensToNothing) {
  std::string clear = "x";
  EXPECT_EQ(protectedtext::open("DPAPI:AAAA", clear, protectedtext::Shifted::kSettings), 0);
  EXPECT_EQ(clear, "");
  EXPECT_EQ(protectedtext::seal(""), "");
}

}  // namespace

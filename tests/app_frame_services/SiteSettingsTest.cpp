/*
 * These tests run SiteSettings against a SETUP table in a temporary data folder. SetupRow writes
 * and reads the row through table handles of its own, SiteSettings loads or writes it through a
 * locator, and the expectations compare the record in memory with the columns on disk. The clock
 * and the site number are process-wide, so guard objects set them before loadSetup runs and put
 * them back when the test ends.
 */
#include <string>

#include <gtest/gtest.h>

#include "ServicesData.h"
#include "app/shell/SiteSettings.h"
#include "framework/core/Clock.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/DataBase.h"
#include "schema/Columns.h"

using kvo::test::ServicesData;

namespace {

// Writes columns of the SETUP row straight into the table.
class SetupRow {
 public:
  explicit SetupRow(ServicesData& data) : path(data.folder.path("SETUP").c_str()) {}
  void setLong(int column, long value) {
    edit([&](DataBase* t) { t->setLong(value, column); });
  }
  void setString(int column, const char* value) {
    edit([&](DataBase* t) {
      String text(value);
      t->setString(text, column);
    });
  }
  // Opens a new handle for each read, so the value comes from the table and not from the record
  // SiteSettings keeps in memory.
  long getLong(int column) {
    DataBase* t = open();
    const long value = t->getLong(column);
    delete t;
    return value;
  }
  std::string getString(int column) {
    DataBase* t = open();
    const std::string value = t->getString(column).pText();
    delete t;
    return value;
  }

 private:
  DataBase* open() {
    DataBase* t = DataBase::open(path);
    t->goTop();
    return t;
  }
  // Runs one change on the first row under a record lock. It must return void because the ASSERT
  // macros leave by a plain return; a failure ends only this function, and the calling test goes
  // on with the failure recorded.
  template <typename F>
  void edit(F f) {
    DataBase* t = DataBase::open(path);
    ASSERT_NE(t, nullptr);
    t->goTop();
    ASSERT_TRUE(t->lock(0));
    f(t);
    // Flushed before the lock goes and the handle closes, so the next handle opened on the table
    // reads the new value.
    t->flushTable();
    t->unlock();
    delete t;
  }
  String path;
};

// Holds the process-wide clock at 15 March 2024, 9:00, which makes yesterday 14 March. The
// destructor returns to the system clock so that later tests do not inherit the date.
class FixedClock {
 public:
  FixedClock() { Clock::set(2024, 3, 15, 9, 0, 0); }
  ~FixedClock() { Clock::useSystem(); }
};

// Puts a new string behind Qel::pSiteNo and keeps the old pointer. On exit it deletes whatever
// string the pointer then holds and restores the old one, so it has to exist before loadSetup is
// called.
class SiteNumberSwitch {
 public:
  explicit SiteNumberSwitch(const char* value) : previous(Qel::pSiteNo) { Qel::pSiteNo = new String(value); }
  ~SiteNumberSwitch() {
    delete Qel::pSiteNo;
    Qel::pSiteNo = previous;
  }
  String* previous;
};

// The last-index column holds a date as a day number, so expected dates are converted through Date
// before they are compared.
long dayNumber(int day, int month, int year) {
  Date d;
  d.setDayMonthYear(day, month, year);
  return d.dayNumber;
}

}  // namespace

// The reader columns hold positions in selection lists, and loading turns them into real settings:
// port 1 becomes 2, baud 5 becomes 9600, parity 2 becomes 'N' and data bits 1 becomes 8.
TEST(SiteSettings, LoadsTheRowAndConvertsTheReaderSettings) {
  ServicesData data("kvo-setup-");
  ASSERT_TRUE(data.made) << data.error;
  FixedClock clock;
  SetupRow row(data);
  using namespace col::setup;
  row.setLong(kCrport, 1);
  row.setLong(kCrbaud, 5);
  row.setLong(kCrparity, 2);
  row.setLong(kCrdatabit, 1);
  row.setLong(kCrstopbit, 1);
  row.setLong(kMemosigned, 1);
  row.setLong(kObecon, 1);
  row.setLong(kObecclr, 1);
  row.setString(kSiteno, "3");
  SiteNumberSwitch noSwitch("");
  SiteSettings settings(data.locator);
  int readerOpened = 0;
  Record readerSettings;
  // Keeps the record it is given, so the test can tell that the reader is opened with 9600 and not
  // with list position 5.
  settings.openCardReader = [&](Record& r) {
    ++readerOpened;
    readerSettings = r;
  };
  // Cleared first, so the 1 expected below can only come from loadSetup.
  Qel::memoSignatureInited = 0;
  ASSERT_EQ(settings.loadSetup(), 1);
  Record& r = settings.setupRecord;
  EXPECT_EQ(r.getLong(SiteSettings::kReaderPort), 2);
  EXPECT_EQ(r.getLong(SiteSettings::kReaderBaud), 9600);
  EXPECT_EQ(r.getLong(SiteSettings::kReaderParity), 'N');
  EXPECT_EQ(r.getLong(SiteSettings::kReaderDataBits), 8);
  EXPECT_EQ(r.getLong(SiteSettings::kReaderStopBits), 1);
  EXPECT_EQ(readerOpened, 1);
  EXPECT_EQ(readerSettings.getLong(SiteSettings::kReaderBaud), 9600);
  // The conversion stays in memory. Were 9600 written back, the next load would take it for a list
  // position.
  EXPECT_EQ(row.getLong(kCrbaud), 5) << "the table keeps the list positions";
  EXPECT_EQ(row.getLong(kCrport), 1);
  EXPECT_EQ(Qel::memoSignatureInited, 1);
  EXPECT_EQ(settings.isObecOn(), 1);
  EXPECT_EQ(settings.obecStatusesCleared, 1);
  EXPECT_EQ(settings.obecRequestsDone, 0);
  EXPECT_STREQ(Qel::pSiteNo->pText(), "3") << "without the switch the stored site stays";
  EXPECT_EQ(r.getLong(SiteSettings::kLastIndex), dayNumber(14, 3, 2024)) << "a blank last index becomes yesterday";
  EXPECT_EQ(row.getLong(kLastindex), dayNumber(14, 3, 2024));

  EXPECT_EQ(settings.loadSetup(), 0) << "loaded once per request";
  // Changed in the table alone, so 1 February can reach the record only if the reload really reads
  // the row again.
  row.setLong(kLastindex, dayNumber(1, 2, 2024));
  settings.requestReload();
  EXPECT_EQ(Qel::onIdle, 1);
  EXPECT_EQ(settings.loadSetup(), 1);
  EXPECT_EQ(settings.setupRecord.getLong(SiteSettings::kLastIndex), dayNumber(1, 2, 2024)) << "a stored date stays";
  EXPECT_EQ(readerOpened, 2);
  // No guard covers this flag, so it is cleared by hand for the tests that follow.
  Qel::memoSignatureInited = 0;
}

// Each conversion has a list of its own length and gives 0 for a position outside it. Position 7
// is still port 8 but has no baud rate, and position 2 is parity 'N' but has no data bits.
// Position -1 gives 0 throughout.
TEST(SiteSettings, ReaderListPositions) {
  struct Case {
    int position;
    int port, baud, parity, bits;
  };
  const Case cases[] = {
      {0, 1, 300, 'E', 7}, {1, 2, 600, 'O', 8}, {2, 3, 1200, 'N', 0}, {3, 4, 2400, 0, 0},
      {6, 7, 19200, 0, 0}, {7, 8, 0, 0, 0},     {-1, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SiteSettings::portNumber(c.position), c.port) << c.position;
    EXPECT_EQ(SiteSettings::baudRate(c.position), c.baud) << c.position;
    EXPECT_EQ(SiteSettings::parityLetter(c.position), c.parity) << c.position;
    EXPECT_EQ(SiteSettings::dataBits(c.position), c.bits) << c.position;
  }
  EXPECT_EQ(SiteSettings::stopBits(2), 2);
}

TEST(SiteSettings, TheSiteNumberSwitchReplacesTheStoredSite) {
  struct Case {
    const char* what;
    const char* stored;
    const char* fromSwitch;
    const char* expected;
  };
  const Case cases[] = {
      {"the switch's site replaces the stored one", "3", "5", "5"},
      {"site 0 clears it", "3", "0", ""},
      {"no switch keeps it", "7", "", "7"},
      {"none stored, none given", "", "", ""},
  };
  FixedClock clock;
  for (const Case& c : cases) {
    // A new folder for each case, so a site number saved by one case is not the stored value of
    // the next.
    ServicesData data("kvo-setup-");
    ASSERT_TRUE(data.made) << data.error;
    SetupRow row(data);
    row.setString(col::setup::kSiteno, c.stored);
    SiteNumberSwitch site(c.fromSwitch);
    SiteSettings settings(data.locator);
    settings.loadSetup();
    EXPECT_STREQ(Qel::pSiteNo->pText(), c.expected) << c.what;
    // The decision is saved too: stored 3 with switch 5 leaves 5 in the table as well as in
    // Qel::pSiteNo.
    EXPECT_EQ(row.getString(col::setup::kSiteno), c.expected) << c.what;
  }
}

TEST(SiteSettings, FlagsAreWrittenWithoutLosingTheLoadedValues) {
  ServicesData data("kvo-setup-");
  ASSERT_TRUE(data.made) << data.error;
  FixedClock clock;
  SetupRow row(data);
  row.setLong(col::setup::kCrbaud, 5);
  SiteNumberSwitch noSwitch("");
  SiteSettings settings(data.locator);
  settings.loadSetup();
  // This value exists only in memory. It would be lost if writeFlag read the row again, and the
  // baud column would change from 5 to 9600 if writeFlag saved the whole converted record.
  settings.setupRecord.setString(String("LAB1"), SiteSettings::kLabKey);
  settings.writeFlag(SiteSettings::kMemoSigned, 1);
  EXPECT_EQ(row.getLong(col::setup::kMemosigned), 1);
  EXPECT_EQ(row.getLong(col::setup::kCrbaud), 5);
  EXPECT_EQ(settings.setupRecord.getLong(SiteSettings::kReaderBaud), 9600);
  EXPECT_STREQ(settings.setupRecord.getString(SiteSettings::kLabKey).pText(), "LAB1");
  Qel::memoSignatureInited = 0;
}

// loadSetup is never called here, so the view has to work on the row by itself. Baud position 4
// must survive the write of the flag.
TEST(SiteSettings, TheTransmissionFlagViewWritesItsColumnAlone) {
  ServicesData data("kvo-setup-");
  ASSERT_TRUE(data.made) << data.error;
  SetupRow row(data);
  row.setLong(col::setup::kCrbaud, 4);
  SiteSettings settings(data.locator);
  settings.openTransmitFlagVue();
  settings.openDoctorVue();
  settings.openDefaultVue();
  Record flag = settings.transmitFlagVue.goBeg();
  EXPECT_EQ(flag.getLong(SiteSettings::kForceTransmission), 0);
  flag.setLong(1, SiteSettings::kForceTransmission);
  String none;
  settings.transmitFlagVue.write(flag, none);
  EXPECT_EQ(settings.transmitFlagVue.writeCode(), vcOk);
  EXPECT_EQ(row.getLong(col::setup::kForceras), 1);
  EXPECT_EQ(row.getLong(col::setup::kCrbaud), 4);
  EXPECT_EQ(settings.doctorVue.body()->indexNumber, 3);
  EXPECT_EQ(settings.defaultVue.body()->indexNumber, 1);
}

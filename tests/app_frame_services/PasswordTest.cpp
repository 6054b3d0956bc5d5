/*
 * Tests the supervisor password from its stored form up to the question on the screen: the hash
 * and the older plain form, the code of the day made from a directory's secret, the guard that
 * asks and remembers an acceptance, and the masking of such columns in the database log. Guard
 * tests that need a password write it to SETUP before they build Guarded, which loads the settings
 * once. Answers to the boxes are queued ahead of the call that asks, in the order the boxes
 * appear.
 */
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/documents/PasswordHash.h"
#include "app/shell/DayAccessCode.h"
#include "app/shell/PasswordGuard.h"
#include "app/shell/SiteSettings.h"
#include "framework/core/Clock.h"
#include "framework/core/Qel.h"
#include "framework/data/LogDataBase.h"
#include "framework/data/LogEntry.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/harness/GuiHarness.h"
#include "BoxAnswers.h"
#include "ServicesData.h"

using kvo::test::BoxAnswers;
using kvo::test::GuiHarness;
using kvo::test::ServicesData;
using kvo::test::scrambled;

namespace {

// settings is declared before guard because members are built in that order and the guard is given
// the settings. loadSetup comes before settingsLoaded, so the guard finds a filled record.
struct Guarded {
  explicit Guarded(ServicesData& data) : settings(data.locator), guard(settings, data.locator) {
    settings.loadSetup();
    guard.settingsLoaded();
  }
  SiteSettings settings;
  PasswordGuard guard;
};

// Writes the value just as the column is to hold it; callers pass it through scrambled first.
void setSupervisorPassword(ServicesData& data, const std::string& stored) {
  String path(data.folder.path("SETUP").c_str());
  DataBase* t = DataBase::open(path);
  t->goTop();
  t->lock(0);
  String text(stored.c_str());
  t->setString(text, col::setup::kSupervpass);
  t->flushTable();
  t->unlock();
  delete t;
}

// A log that cannot be opened gives an empty text. A check that something is absent therefore
// means little unless another one finds an expected entry.
std::string logText(ServicesData& data) {
  std::ifstream in(data.folder.path("LOG\\LOG.TXT"));
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

}  // namespace

TEST(PasswordHash, RoundTripAndTheOldForm) {
  const String stored = PasswordHash::make(String("Tr0ub4dor"));
  ASSERT_TRUE(PasswordHash::isHashed(stored)) << stored.pText();
  EXPECT_LE(stored.length(), 120u) << "fits the password columns";
  EXPECT_EQ(std::string(stored.pText()).find("Tr0ub4dor"), std::string::npos);
  EXPECT_FALSE(PasswordHash::make(String("Tr0ub4dor")) == stored) << "a salt of its own every time";
  struct Case {
    const char* what;
    const char* typed;
    String stored;
    int accepted;
    int oldForm;
  };
  std::string tampered = stored.pText();
  // Changes the last character to a different one whatever it was: '0' becomes '1', anything else
  // becomes '0'. Length and layout stay the same, so only the comparison of the hash can refuse
  // it.
  tampered.back() = tampered.back() == '0' ? '1' : '0';
  // Asking a billion iterations would hold the program for hours.
  std::string greedy = stored.pText();
  // The count follows the four characters $p2$ and takes five digits, as 60000 does in the cut
  // hash below. Nine digits go in its place.
  greedy.replace(4, 5, "999999999");
  // oldForm tells how the stored text was read, not whether the answer was right: a wrong answer
  // to a plain text still gives 1. A damaged hash has to stay 0, so that it is never compared as
  // plain text. An empty answer is refused even when nothing is stored.
  const Case cases[] = {
      {"the right password", "Tr0ub4dor", stored, 1, 0},
      {"in another letter case: the same password", "tR0UB4DOR", stored, 1, 0},
      {"a wrong one", "Tr0ub4dor!", stored, 0, 0},
      {"too many iterations", "Tr0ub4dor", String(greedy.c_str()), 0, 0},
      {"empty", "", stored, 0, 0},
      {"a changed hash", "Tr0ub4dor", String(tampered.c_str()), 0, 0},
      {"a cut hash", "Tr0ub4dor", String("$p2$60000$00ff$"), 0, 0},
      {"no iterations", "Tr0ub4dor", String("$p2$$00$00"), 0, 0},
      {"the old form", "secret", String("secret"), 1, 1},
      {"the old form, another letter case", "secreT", String("secret"), 1, 1},
      {"the old form, wrong", "secrez", String("secret"), 0, 1},
      {"the old form, longer", "secret1", String("secret"), 0, 1},
      {"nothing stored", "", String(), 0, 0},
  };
  for (const Case& c : cases) {
    // Starts at a value that no case expects, so a check that leaves it unset is noticed.
    int oldForm = -1;
    EXPECT_EQ(PasswordHash::check(String(c.typed), c.stored, oldForm), c.accepted) << c.what;
    EXPECT_EQ(oldForm, c.oldForm) << c.what;
  }
}

TEST(DayAccessCode, SameAllDayChangesAtMidnightAndNeedsTheSecret) {
  const String secret("0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF0123456789ABCDEF");
  Clock::set(2024, 3, 15, 0, 0, 1);
  const String morning = DayAccessCode::today(secret);
  Clock::set(2024, 3, 15, 23, 59, 59);
  EXPECT_TRUE(DayAccessCode::today(secret) == morning) << "the same all day";
  EXPECT_EQ(morning.length(), 9u);
  EXPECT_TRUE(std::string(morning.pText()).find_first_not_of("0123456789") == std::string::npos);
  // The clock stands at 23:59:59, so 1000 milliseconds lead to 00:00:00 on 16 March, the day
  // forDay is asked for below.
  Clock::advance(1000);
  const String next = DayAccessCode::today(secret);
  EXPECT_FALSE(next == morning) << "a new code at midnight";
  EXPECT_TRUE(next == DayAccessCode::forDay(secret, 2024, 3, 16));
  EXPECT_FALSE(DayAccessCode::forDay(String("another installation"), 2024, 3, 15) == morning);
  EXPECT_STREQ(DayAccessCode::forDay(String(), 2024, 3, 15).pText(), "") << "no secret, no code";
  std::set<std::string> codes;
  // The set drops duplicates, so two days with the same code would leave fewer than 28 entries.
  for (int day = 1; day <= 28; ++day) codes.insert(DayAccessCode::forDay(secret, 2024, 2, day).pText());
  EXPECT_EQ(codes.size(), 28u);
  // The clock is shared by the whole process and has to run normally again for later tests.
  Clock::useSystem();
}

TEST(DayAccessCode, EveryDataDirectoryHasASecretOfItsOwn) {
  ServicesData first("kvo-secret-");
  ServicesData second("kvo-secret-");
  ASSERT_TRUE(first.made && second.made);
  // Both directories are made in the same way with the same prefix, so equal secrets would point
  // to a fixed value.
  const String a = DayAccessCode::readSecret(first.locator.tablePath(tbl::kSetup, 0));
  const String b = DayAccessCode::readSecret(second.locator.tablePath(tbl::kSetup, 0));
  EXPECT_EQ(a.length(), 64u);
  EXPECT_TRUE(std::string(a.pText()).find_first_not_of("0123456789ABCDEF") == std::string::npos);
  EXPECT_FALSE(a == b);
}

TEST(PasswordGuard, ABlankSupervisorPasswordNeverAsksAndIsNotedOnce) {
  ServicesData data("kvo-guard-");
  ASSERT_TRUE(data.made) << data.error;
  GuiHarness h;
  Guarded g(data);
  BoxAnswers boxes(h);
  EXPECT_EQ(g.guard.isSupervisorAccepted(), 1);
  EXPECT_EQ(g.guard.requireSupervisor(), 1);
  EXPECT_EQ(g.guard.checkSupervisorPassword(String(), 1), 1) << "forced, but nothing to ask";
  EXPECT_EQ(g.guard.noticeUnguarded(), 1) << "the note does not wait for an answer";
  EXPECT_EQ(g.guard.noticeUnguarded(), 0) << "once";
  // The note is still open after noticeUnguarded has returned, so it is looked up by its title and
  // closed here by hand and not through the queued answers.
  HWND note = FindWindowA(nullptr, "Security");
  ASSERT_NE(note, nullptr);
  auto* box = static_cast<Message*>(Qel::pWin(note));
  ASSERT_NE(box, nullptr);
  // rfind with position 0 tries the start of the text only, so this asks whether the line begins
  // with the words.
  EXPECT_EQ(kvo::test::BoxAnswers::lineOf(box).rfind("NOTE: No supervisor password is set", 0), 0u);
  PostMessageA(note, WM_COMMAND, MAKEWPARAM(Message::kCommandOk, 0), 0);
  h.pumpPending();
  EXPECT_FALSE(IsWindow(note)) << "OK closes it";
  EXPECT_TRUE(boxes.texts.empty());
}

TEST(PasswordGuard, AWrongAnswerWithdrawsAnEarlierAcceptance) {
  ServicesData data("kvo-guard-");
  ASSERT_TRUE(data.made) << data.error;
  // The hash is scrambled once more on top, as the column stores it.
  setSupervisorPassword(data, scrambled(PasswordHash::make(String("boss")).pText()));
  GuiHarness h;
  Guarded g(data);
  BoxAnswers boxes(h);
  EXPECT_EQ(g.guard.isSupervisorAccepted(), 0);
  boxes.password("boss");
  EXPECT_EQ(g.guard.requireSupervisor(), 1);
  EXPECT_EQ(g.guard.requireSupervisor(), 1) << "not asked again";
  EXPECT_EQ(boxes.titles.size(), 1u);
  boxes.password("bass");
  boxes.ok();
  // The 1 forces the question although the guard still holds the acceptance from above. The
  // refusal must also withdraw that acceptance, which the next requireSupervisor shows by asking.
  EXPECT_EQ(g.guard.checkSupervisorPassword(g.settings.setupRecord.getString(SiteSettings::kSupervisorPassword), 1),
            0);
  // Box 0 is the question of the first requireSupervisor, box 1 the forced question and box 2 the
  // refusal.
  ASSERT_EQ(boxes.texts.size(), 3u);
  EXPECT_EQ(boxes.texts[1], "Enter Supervisor password");
  EXPECT_EQ(boxes.texts[2], "ACCESS REFUSED: Invalid password");
  EXPECT_EQ(boxes.titles[2], "Security");
  boxes.cancel();
  EXPECT_EQ(g.guard.requireSupervisor(), 0) << "asked again after the refusal";
  EXPECT_EQ(boxes.texts.size(), 4u) << "a cancel shows nothing more";
  boxes.password("boss");
  EXPECT_EQ(g.guard.requireSupervisor(), 1);
  // An answer left in the queue would mean that an expected question never came.
  EXPECT_EQ(h.modalAnswersLeft(), 0);
}

TEST(PasswordGuard, TheOldReversibleValueIsAcceptedOnceAndRewrittenAsAHash) {
  ServicesData data("kvo-guard-");
  ASSERT_TRUE(data.made) << data.error;
  // Here the scrambled text is the password itself and not a hash of it.
  setSupervisorPassword(data, scrambled("letmein"));
  GuiHarness h;
  Guarded g(data);
  BoxAnswers boxes(h);
  boxes.password("letmein");
  EXPECT_EQ(g.guard.requireSupervisor(), 1);
  String stored(kvo::test::columnText(data, "SETUP", "", col::setup::kSupervpass).c_str());
  // Undoes the scrambling that crypt(0) does, which leaves the hash itself.
  stored.crypt(1);
  EXPECT_TRUE(PasswordHash::isHashed(stored)) << stored.pText();
  // The loaded record has to change together with the table, or the running guard would go on with
  // the old value.
  EXPECT_TRUE(g.settings.setupRecord.getString(SiteSettings::kSupervisorPassword) == stored);
  int oldForm = 1;
  EXPECT_EQ(PasswordHash::check(String("letmein"), stored, oldForm), 1);
  EXPECT_EQ(oldForm, 0);
  // Without this the guard would answer from the remembered acceptance and the new hash would not
  // be tried.
  g.guard.setSupervisorAccepted(0);
  boxes.password("letmein");
  EXPECT_EQ(g.guard.requireSupervisor(), 1) << "the hash answers from now on";
}

TEST(PasswordGuard, TheDayAccessCodeOpensTheQuestionAndIsLogged) {
  ServicesData data("kvo-guard-");
  ASSERT_TRUE(data.made) << data.error;
  setSupervisorPassword(data, scrambled(PasswordHash::make(String("boss")).pText()));
  GuiHarness h;
  Guarded g(data);
  BoxAnswers boxes(h);
  const std::string code = g.guard.dayAccessCode().pText();
  ASSERT_EQ(code.size(), 9u);
  boxes.password(code.c_str());
  EXPECT_EQ(g.guard.requireSupervisor(), 1);
  EXPECT_NE(logText(data).find("Day access code accepted"), std::string::npos);
  EXPECT_EQ(logText(data).find(code), std::string::npos) << "the code itself is not logged";
  // One full day in milliseconds, 86,400,000, so the code kept from before belongs to the previous
  // day. The acceptance is dropped as well, since it would answer without a question.
  h.advanceClock(24L * 3600 * 1000);
  g.guard.setSupervisorAccepted(0);
  boxes.password(code.c_str());
  boxes.ok();
  EXPECT_EQ(g.guard.requireSupervisor(), 0) << "yesterday's code";

  String path(data.folder.path("SETUP").c_str());
  DataBase* t = DataBase::open(path);
  t->goTop();
  t->lock(0);
  String none;
  t->setString(none, col::setup::kSitesecret);
  t->flushTable();
  t->unlock();
  delete t;
  EXPECT_STREQ(g.guard.dayAccessCode().pText(), "");
  // With the secret gone the code of the day is an empty text, and so is this answer. Comparing
  // the two alone would let it through.
  boxes.password("");
  boxes.ok();
  EXPECT_EQ(g.guard.requireSupervisor(), 0) << "without the secret no code opens it";
}

TEST(PasswordGuard, AfterFiveWrongAnswersEachQuestionWaitsLonger) {
  // The index is the number of wrong answers so far. Up to 4 there is no wait, 5 gives 1000
  // milliseconds and each further one doubles it, to 16000 at 9. Doubling again would give 32000,
  // so from 10 on the limit of 30000 holds.
  const long expected[] = {0, 0, 0, 0, 0, 1000, 2000, 4000, 8000, 16000, 30000, 30000};
  for (int wrong = 0; wrong < 12; ++wrong) EXPECT_EQ(PasswordGuard::delayBefore(wrong), expected[wrong]) << wrong;

  ServicesData data("kvo-guard-");
  ASSERT_TRUE(data.made) << data.error;
  setSupervisorPassword(data, scrambled(PasswordHash::make(String("boss")).pText()));
  GuiHarness h;
  Guarded g(data);
  BoxAnswers boxes(h);
  std::vector<long> waits;
  for (int attempt = 0; attempt < 7; ++attempt) {
    boxes.password("wrong");
    boxes.ok();
    const DWORD before = Clock::tickCount();
    EXPECT_EQ(g.guard.requireSupervisor(), 0);
    // The wait comes before the question, so attempt 5, the sixth, is the first to be held up:
    // five wrong answers precede it. The unsigned subtraction stays right when the tick count
    // wraps past zero.
    waits.push_back(static_cast<long>(Clock::tickCount() - before));
  }
  EXPECT_EQ(g.guard.wrongAnswers, 7);
  for (int attempt = 0; attempt < 5; ++attempt) EXPECT_LT(waits[attempt], 1000) << attempt;
  EXPECT_GE(waits[5], 1000);
  EXPECT_GE(waits[6], 2000);
  boxes.password("boss");
  EXPECT_EQ(g.guard.requireSupervisor(), 1) << "the right answer still opens it";
}

TEST(PasswordGuard, PasswordsAndTheSecretStayOutOfTheDatabaseLog) {
  PasswordGuard::hideSecretsFromLog();
  struct Case {
    const char* table;
    int column;
  };
  const Case cases[] = {
      {"DOCTOR", col::doctor::kPassword},
      {"DOCTOR", col::doctor::kRaspasswd},
      {"SETUP", col::setup::kSupervpass},
      {"SETUP", col::setup::kSitesecret},
  };
  for (const Case& c : cases) {
    LogEntry entry;
    // The log entry names its table with the folder in front, so the hiding has to work from the
    // last part of the name.
    entry.tableName = String((std::string("C:\\DATA\\") + c.table).c_str());
    entry.action = LogEntry::actionWrite;
    Record record;
    for (int i = 0; i <= c.column; ++i) {
      record.setString(String(i == c.column ? "s3cret-value" : "x"), i);
      // Value and type are added side by side, one text type for each column, so the secret at
      // c.column has its type at the same index.
      entry.fieldTypes.insert(new Long(LogEntry::typeText));
    }
    const std::string line = LogDataBase::line("W ", entry, record).pText();
    EXPECT_EQ(line.find("s3cret-value"), std::string::npos) << c.table << " " << c.column;
    // The mask is looked for too, because a line that left the field out would pass the check
    // above.
    EXPECT_NE(line.find("**********"), std::string::npos) << line;
  }
}

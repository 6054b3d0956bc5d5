/*
 * Checks the pass that puts a reference line with the record's key in front of stored memo texts.
 * The tests write unsigned rows, call the signer again and again as the idle loop would until it
 * answers 0, and then read the columns back as stored. The helpers and the signer share static
 * flags in Qel: memoSignatureFix is set to 1 for access to the raw texts, and memoSignatureInited
 * tells that the pass is over. Both outlive a test, so the helpers put them back.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ServicesData.h"
#include "app/shell/MemoSigner.h"
#include "app/shell/SiteSettings.h"
#include "framework/core/Qel.h"
#include "framework/data/DataBase.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/harness/GuiHarness.h"

using kvo::test::GuiHarness;
using kvo::test::ServicesData;

namespace {

struct Row {
  const char* key;
  const char* history;
  const char* note;
};

// Adds rows to a table with their memo texts stored as they are, without a
// signature, as tables filled before signatures existed hold them.
void addUnsignedRows(ServicesData& data, const char* table, const std::vector<Row>& rows) {
  String path(data.folder.path(table).c_str());
  DataBase* t = DataBase::open(path);
  ASSERT_NE(t, nullptr);
  // Set around the writes alone, so that the texts go in as given. Later access needs the flag at
  // 0 again to get the normal signature handling.
  Qel::memoSignatureFix = 1;
  for (const Row& row : rows) {
    ASSERT_TRUE(t->lock(1));
    ASSERT_TRUE(t->appendStart());
    String key(row.key);
    t->setString(key, col::patient::kPatkey);
    String history(row.history);
    t->setString(history, col::patient::kHistory);
    String note(row.note);
    t->setString(note, col::patient::kNote1);
    t->append();
    // Flushed while the lock is still held, so the row is out before another user can take the
    // lock.
    t->flushTable();
    t->unlock();
  }
  Qel::memoSignatureFix = 0;
  delete t;
}

// Every row's memo columns as stored, signature included, in key order.
std::vector<std::string> storedMemos(ServicesData& data, const char* table, int column) {
  std::vector<std::string> texts;
  String path(data.folder.path(table).c_str());
  DataBase* t = DataBase::open(path);
  t->selectIndex(0);
  Qel::memoSignatureFix = 1;
  t->goTop();
  while (!t->isEof()) {
    texts.push_back(t->getString(column).pText());
    String key = t->getString(0);
    int step = 1;
    // The step is handed over in a variable and looked at afterwards. A value other than 1 ends
    // the loop, so a skip that did not move cannot read the same row forever.
    t->skip(key, step, 0);
    if (step != 1) break;
  }
  Qel::memoSignatureFix = 0;
  delete t;
  return texts;
}

// The text a signed memo should have: the key filled with blanks to 10 characters, a line break,
// then the memo. A key like 0000000001 fills the width exactly, while "42" would get eight blanks.
std::string signedText(const char* key, const char* text) {
  std::string padded = key;
  padded.resize(10, ' ');
  return std::string("Note Ref. #: ") + padded + "\r\n" + text;
}

// Reads the flag from the table and not from the loaded settings, so the tests see what a pass has
// really written.
long memoSignedFlag(ServicesData& data) {
  String path(data.folder.path("SETUP").c_str());
  DataBase* t = DataBase::open(path);
  t->goTop();
  const long value = t->getLong(col::setup::kMemosigned);
  delete t;
  return value;
}

// A signer ready to run over the data directory. settings is declared before signer because the
// signer's constructor is given it. memoSignatureInited is cleared at both ends, so that a
// finished pass in one test does not stop the next one.
struct SignerSetup {
  explicit SignerSetup(ServicesData& data) : settings(data.locator), signer(settings) {
    settings.loadSetup();
    Qel::memoSignatureInited = 0;
    signer.dataPath = String(data.directory().c_str());
    signer.dataDirectory = signer.dataPath;
    signer.isCommStation = [] { return 1; };
    // The callback holds this, so the object has to stay where it was built.
    signer.showStatus = [this](const String& text) { statusTexts.push_back(text.pText()); };
  }
  ~SignerSetup() { Qel::memoSignatureInited = 0; }
  // Idle calls until the pass reports nothing to do; -1 when it never ends.
  int runPass() {
    // The call that answers 0 is not counted: two calls with work and then a 0 give 2. A result of
    // 0 thus means there was nothing to do at the first call, and the tests ask for more than 0 to
    // rule out both that and -1.
    for (int calls = 0; calls < 5000; ++calls) {
      if (!signer.signMemos()) return calls;
    }
    return -1;
  }
  SiteSettings settings;
  MemoSigner signer;
  std::vector<std::string> statusTexts;
};

}  // namespace

TEST(MemoSigner, EveryRecordIsSignedAlsoWhenRecordsShareAKey) {
  ServicesData data("kvo-memos-");
  ASSERT_TRUE(data.made) << data.error;
  // Three rows share the key 0000000002. A signer that found its row again by key alone would land
  // on the same one each time and leave the others unsigned.
  addUnsignedRows(data, "PATIENT",
                  {{"0000000003", "third", ""},
                   {"0000000001", "first", "note one"},
                   {"0000000002", "second a", "note 2a"},
                   {"0000000002", "second b", "note 2b"},
                   {"0000000002", "second c", ""},
                   {"0000000004", "", "only a note"}});
  SignerSetup setup(data);
  const int calls = setup.runPass();
  ASSERT_GT(calls, 0);
  const std::vector<std::string> histories = storedMemos(data, "PATIENT", col::patient::kHistory);
  // An empty memo gets no signature, so the history of 0000000004 stays empty. Rows with the same
  // key are expected in the order they were added.
  const std::vector<std::string> expected = {
      signedText("0000000001", "first"),    signedText("0000000002", "second a"),
      signedText("0000000002", "second b"), signedText("0000000002", "second c"),
      signedText("0000000003", "third"),    "",
  };
  EXPECT_EQ(histories, expected) << "each record signed in its own row, its text kept";
  const std::vector<std::string> notes = storedMemos(data, "PATIENT", col::patient::kNote1);
  // The indexes follow key order: 0 is the first key, 1 to 3 are the rows that share a key, 4 is
  // 0000000003 and 5 is 0000000004.
  EXPECT_EQ(notes[0], signedText("0000000001", "note one"));
  EXPECT_EQ(notes[1], signedText("0000000002", "note 2a"));
  EXPECT_EQ(notes[2], signedText("0000000002", "note 2b"));
  EXPECT_EQ(notes[5], signedText("0000000004", "only a note"));
  EXPECT_EQ(Qel::memoSignatureInited, 1);
  EXPECT_EQ(memoSignedFlag(data), 1);
  EXPECT_EQ(setup.settings.setupRecord.getLong(SiteSettings::kMemoSigned), 1);
  ASSERT_FALSE(setup.statusTexts.empty());
  EXPECT_EQ(setup.statusTexts.back(), "") << "the status text is cleared at the end";
  // A text from the middle stands for the progress display, as the last one is empty.
  EXPECT_NE(setup.statusTexts[setup.statusTexts.size() / 2].find("NOTE: Initializing/Processing Memo Signature"),
            std::string::npos);
  EXPECT_EQ(setup.signer.signMemos(), 0) << "signed once";

  // The loop below reads with memoSignatureFix at 0, as storedMemos leaves it, so each history is
  // checked on reading and a bad signature would show in memoSignatureError.
  Qel::memoSignatureError = 0;
  storedMemos(data, "PATIENT", col::patient::kHistory);
  String path(data.folder.path("PATIENT").c_str());
  DataBase* t = DataBase::open(path);
  t->selectIndex(0);
  t->goTop();
  int checked = 0;
  while (!t->isEof()) {
    t->getString(col::patient::kHistory);
    ++checked;
    String key = t->getString(0);
    int step = 1;
    t->skip(key, step, 0);
    if (step != 1) break;
  }
  delete t;
  EXPECT_EQ(checked, 6);
  EXPECT_EQ(Qel::memoSignatureError, 0) << "every memo now checks";
}

TEST(MemoSigner, OnlyTheCommunicationsStationSigns) {
  ServicesData data("kvo-memos-");
  ASSERT_TRUE(data.made) << data.error;
  addUnsignedRows(data, "PATIENT", {{"0000000001", "first", ""}});
  SignerSetup setup(data);
  setup.signer.isCommStation = [] { return 0; };
  EXPECT_EQ(setup.signer.signMemos(), 0);
  setup.signer.isCommStation = [] { return 1; };
  int upgrading = 1;
  // Captured by reference, so setting upgrading to 0 later releases the same signer. A held-back
  // signer answers 0 just like a finished one, which is why the stored text is compared too.
  setup.signer.isUpgradeRunning = [&] { return upgrading; };
  EXPECT_EQ(setup.signer.signMemos(), 0) << "waits while the structure upgrade runs";
  EXPECT_EQ(storedMemos(data, "PATIENT", col::patient::kHistory)[0], "first");
  upgrading = 0;
  EXPECT_GT(setup.runPass(), 0);
  EXPECT_EQ(storedMemos(data, "PATIENT", col::patient::kHistory)[0], signedText("0000000001", "first"));
}

TEST(MemoSigner, AFolderWithoutTablesIsDoneAtOnceWithoutWriting) {
  ServicesData data("kvo-memos-");
  ASSERT_TRUE(data.made) << data.error;
  SignerSetup setup(data);
  // Only the signer is pointed at the folder without tables; memoSignedFlag still reads SETUP in
  // the data directory. The pass therefore counts as done in the process while the flag in the
  // table stays 0.
  setup.signer.dataPath = String((data.directory() + "LOG\\").c_str());
  EXPECT_EQ(setup.signer.signMemos(), 1);
  EXPECT_EQ(Qel::memoSignatureInited, 1);
  EXPECT_EQ(memoSignedFlag(data), 0);
  EXPECT_EQ(setup.signer.signMemos(), 0);
}

TEST(MemoSigner, ResigningStartsThePassAgain) {
  ServicesData data("kvo-memos-");
  ASSERT_TRUE(data.made) << data.error;
  addUnsignedRows(data, "PATIENT", {{"0000000001", "first", ""}});
  SignerSetup setup(data);
  ASSERT_GT(setup.runPass(), 0);
  ASSERT_EQ(memoSignedFlag(data), 1);
  GuiHarness h;
  struct Case {
    int button;
    long flagAfter;
  };
  // No comes first: it has to leave the 1 of the finished pass alone, which could not be seen any
  // more after Yes has set the flag to 0.
  const Case cases[] = {{Message::kCommandNo, 1}, {Message::kCommandYes, 0}};
  for (const Case& c : cases) {
    h.answerModal([&](Window* w) { PostMessageA(w->hWnd, WM_COMMAND, c.button, 0); });
    setup.signer.resignAllMemos();
    EXPECT_EQ(memoSignedFlag(data), c.flagAfter);
  }
  EXPECT_EQ(Qel::memoSignatureInited, 0);
  EXPECT_EQ(setup.signer.signCount, 0);
  EXPECT_GT(setup.runPass(), 0);
  EXPECT_EQ(memoSignedFlag(data), 1);
}

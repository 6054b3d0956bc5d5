#include <windows.h>
#include <wincrypt.h>

#include <string>

#include <gtest/gtest.h>

#include "CounterFrame.h"
#include "DataFixture.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "framework/services/ProtectedText.h"

namespace {

constexpr long kChar = Link::linkCharacter;
constexpr long kSealed = Link::linkScrambled | Link::linkSealed;
constexpr int kName = 1;
constexpr int kSecret = 2;
constexpr int kNarrow = 3;

std::string text(const String& s) { return s.pText(); }

// A value sealed where this process cannot open it: the system's data
// protection with an entropy only its sealer knew, as a value sealed by
// another Windows user or on another workstation reads here.
std::string sealedElsewhere(const std::string& clear) {
  std::string copy = clear;
  DATA_BLOB in{static_cast<DWORD>(copy.size()), reinterpret_cast<BYTE*>(copy.data())};
  char other[] = "another user";
  DATA_BLOB entropy{sizeof other, reinterpret_cast<BYTE*>(other)};
  DATA_BLOB out{};
  if (!CryptProtectData(&in, nullptr, &entropy, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return "";
  const DWORD flags = CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF;
  DWORD size = 0;
  CryptBinaryToStringA(out.pbData, out.cbData, flags, nullptr, &size);
  std::string digits(size, '\0');
  CryptBinaryToStringA(out.pbData, out.cbData, flags, digits.data(), &size);
  digits.resize(size);
  LocalFree(out.pbData);
  return protectedtext::kTag + digits;
}

// Accounts with a dial-up secret in a memo column (wide enough for the
// sealed form) and one in a character column too narrow for it.
class SealedLinks : public DataLayerTest {
 protected:
  void SetUp() override {
    DataLayerTest::SetUp();
    counterPath = createTable("ODOMETER", {{"COUNT", 'C', 10, 0}}, {});
    accountPath = createTable(
        "ACCOUNT", {{"KEY", 'C', 10, 0}, {"NAME", 'C', 20, 0}, {"SECRET", 'M', 10, 0}, {"NARROW", 'C', 20, 0}},
        {{"KEY", "KEY", false, false}});
    {
      auto counter = open(counterPath);
      appendRow(*counter, {"700"});
      auto accounts = open(accountPath);
      appendRow(*accounts, {"A1", "Ann", nullptr, nullptr});
    }
    DataBase::flush();
    frame = std::make_unique<CounterFrame>(counterPath);
  }
  void TearDown() override {
    frame.reset();
    DataLayerTest::TearDown();
  }

  Vue view(int column) {
    Vue v;
    List links(1);
    links.insert(new Link(0, kChar, 0, 0, 0));
    links.insert(new Link(kName, kChar, kName, 0, 0));
    links.insert(new Link(kSecret, kSealed, column, 0, 0));
    v.setLinks(links);
    List tables(1);
    tables.insert(new String(accountPath.c_str()));
    v.setDataBases(tables);
    v.body()->indexNumber = 0;
    return v;
  }

  Record load(Vue& v) {
    String key("A1");
    int found = 0;
    Record rec = v.seek(key, found);
    EXPECT_EQ(found, 1);
    return rec;
  }

  void write(Vue& v, Record& rec) {
    VueCode code = vcOk;
    int field = -1;
    String none;
    v.write(rec, code, field, none, nullptr);
    ASSERT_EQ(code, vcOk);
  }

  std::string stored(int column) {
    auto table = open(accountPath);
    table->selectIndex(0);
    String key("A1");
    if (!table->seekExact(key, 1)) return "(none)";
    return text(table->getString(column));
  }

  void store(int column, const std::string& value) {
    auto table = open(accountPath);
    table->selectIndex(0);
    String key("A1");
    ASSERT_TRUE(table->seekExact(key, 1));
    ASSERT_TRUE(table->lock(0));
    String v(value.c_str());
    table->setString(v, column);
    table->flushTable();
    table->unlock();
  }

  std::string counterPath, accountPath;
  std::unique_ptr<CounterFrame> frame;
};

}  // namespace

// The record holds the clear text, the row its sealed form; a write that
// brings the same text leaves the sealed value as it was.
TEST_F(SealedLinks, TheRowKeepsTheSealedFormAndTheRecordTheClearText) {
  Vue accounts = view(kSecret);
  Record rec = load(accounts);
  rec.setString(String("dial-4711"), kSecret);
  write(accounts, rec);
  const std::string sealed = stored(kSecret);
  EXPECT_EQ(sealed.rfind(protectedtext::kTag, 0), 0U) << sealed;
  EXPECT_EQ(sealed.find("dial-4711"), std::string::npos);

  Vue again = view(kSecret);
  Record loaded = load(again);
  EXPECT_EQ(text(loaded.getString(kSecret)), "dial-4711");
  loaded.setString(String("Anne"), kName);
  write(again, loaded);
  EXPECT_EQ(stored(kSecret), sealed) << "an unchanged secret is not sealed again";
  EXPECT_EQ(stored(kName), "Anne");
}

// A value of the older shifted form loads as its clear text and is sealed
// by the next write of the record, whatever field that write changed.
TEST_F(SealedLinks, AShiftedValueLoadsPlainAndIsSealedByTheNextWrite) {
  store(kSecret, text(String("old-pass").crypt(0)));
  Vue accounts = view(kSecret);
  Record rec = load(accounts);
  EXPECT_EQ(text(rec.getString(kSecret)), "old-pass");
  rec.setString(String("Anne"), kName);
  write(accounts, rec);
  const std::string sealed = stored(kSecret);
  EXPECT_EQ(sealed.rfind(protectedtext::kTag, 0), 0U) << sealed;
  Vue again = view(kSecret);
  EXPECT_EQ(text(load(again).getString(kSecret)), "old-pass");
}

// A value sealed where it cannot be opened loads as nothing, not as its
// sealed bytes; writing the record leaves it for the workstation that can
// open it, and only a newly typed text replaces it.
TEST_F(SealedLinks, AValueSealedElsewhereLoadsAsNothingAndIsKeptUntilReplaced) {
  const std::string foreign = sealedElsewhere("theirs");
  ASSERT_FALSE(foreign.empty());
  std::string clear = "x";
  EXPECT_EQ(protectedtext::open(foreign, clear, protectedtext::Shifted::kTables), 0);
  EXPECT_EQ(clear, "");
  store(kSecret, foreign);

  Vue accounts = view(kSecret);
  Record rec = load(accounts);
  EXPECT_EQ(text(rec.getString(kSecret)), "");
  rec.setString(String("Anne"), kName);
  write(accounts, rec);
  EXPECT_EQ(stored(kSecret), foreign);

  rec = load(accounts);
  rec.setString(String("mine"), kSecret);
  write(accounts, rec);
  EXPECT_NE(stored(kSecret), foreign);
  Vue again = view(kSecret);
  EXPECT_EQ(text(load(again).getString(kSecret)), "mine");
}

// A character column too narrow for the sealed form (a table not yet
// brought to the current structure) keeps the shifted form rather than a
// cut sealed value; an empty text empties it.
TEST_F(SealedLinks, ATooNarrowColumnKeepsTheShiftedForm) {
  Vue accounts = view(kNarrow);
  Record rec = load(accounts);
  rec.setString(String("dial-4711"), kSecret);
  write(accounts, rec);
  EXPECT_EQ(stored(kNarrow), text(String("dial-4711").crypt(0)));
  Vue again = view(kNarrow);
  rec = load(again);
  EXPECT_EQ(text(rec.getString(kSecret)), "dial-4711");
  rec.setString(String(), kSecret);
  write(again, rec);
  EXPECT_EQ(stored(kNarrow), "");
}

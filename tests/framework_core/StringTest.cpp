/*
 * Checks String, a text class whose copies share one counted body until one of them is changed,
 * and the sources that fill it: string tables, ini files, windows and system calls. A String may
 * have no body at all and then reads as empty text, which differs from a body of length zero.
 * Edits such as pad and increment change the String in place and can be chained. The ini path is
 * shared by the process, so a test that moves it must put it back.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"
#include "framework/core/String.h"
#include "tests/framework_core/TempFolder.h"

namespace {

std::string text(const String& s) { return s.pText(); }

// The conversion to char* gives null without a body, while an allocated but empty body gives a
// real pointer. Length alone cannot tell these apart.
bool hasBody(const String& s) { return static_cast<char*>(s) != nullptr; }

}  // namespace

TEST(StringTable, LoadsFrameworkAndProgramTexts) {
  // The second argument picks the module: 0 reads the framework's table and 1 the program's.
  // Number 235 exists in both with different texts.
  EXPECT_EQ(text(String(235, 0)), "Record Changed");
  EXPECT_EQ(text(String(235, 1)), "Program text 235");
  EXPECT_EQ(text(String(235, GetModuleHandleA(nullptr))), "Program text 235");
  EXPECT_EQ(text(String(34, Qel::moduleDll())), "%10.2f");
  EXPECT_EQ(text(String(9002, 1)), "short text");
}

TEST(StringTable, MissingEntryIsEmptyWithoutBody) {
  String missing(999, 0);
  EXPECT_EQ(missing.length(), 0u);
  EXPECT_FALSE(hasBody(missing));
  // Number 9002 exists only in the program's table, and the framework lookup does not fall back to
  // it.
  EXPECT_FALSE(hasBody(String(9002, 0)));
}

TEST(StringTable, LongTextIsCutAt255Characters) {
  String s(9001, 1);
  // This check is fatal because the loop below indexes up to 254. The text repeats every ten
  // characters, so index 254 holds '5'.
  ASSERT_EQ(s.length(), 255u);
  for (unsigned i = 0; i < 255; ++i) ASSERT_EQ(text(s)[i], "1234567890"[i % 10]) << i;
}

TEST(StringConstruct, NullAndEmptyGiveNoBody) {
  // The cast makes the null a text pointer and so selects the constructor from text.
  EXPECT_FALSE(hasBody(String(static_cast<const char*>(nullptr))));
  EXPECT_FALSE(hasBody(String("")));
  EXPECT_FALSE(hasBody(String()));
  EXPECT_EQ(text(String("abc")), "abc");
  EXPECT_EQ(String("abc").isA(ctString), 1);
  EXPECT_EQ(String("abc").isA(ctObject), 0);
}

TEST(StringShare, ChangingACopyLeavesTheOriginal) {
  String a("A0099");
  String b(a);
  EXPECT_EQ(a.refCount(), 2);
  // b takes a body of its own before changing, so a keeps its text and its count falls from 2 to
  // 1.
  b.increment();
  EXPECT_EQ(text(a), "A0099");
  EXPECT_EQ(text(b), "A0100");
  EXPECT_EQ(a.refCount(), 1);
  String c = a;
  // pad cuts "A0099" to "A0", and appending then gives "A0x", all without touching a.
  c.pad(2).upper();
  c += String("x");
  EXPECT_EQ(text(a), "A0099");
  EXPECT_EQ(text(c), "A0x");
  // Releasing the old body before taking the new one would free the text here, as a is its sole
  // holder.
  a = a;
  EXPECT_EQ(a.refCount(), 1);
}

TEST(StringAccess, MakeCharPtrAndMakeBuffer) {
  String s;
  EXPECT_FALSE(hasBody(s));
  s.makeCharPtr();
  ASSERT_TRUE(hasBody(s));
  EXPECT_EQ(s.length(), 0u);
  String shared("keep");
  String buffer(shared);
  // Gives the String an empty body of its own, so the write below cannot reach the shared text.
  buffer.makeBuffer(5);
  ASSERT_TRUE(hasBody(buffer));
  EXPECT_EQ(buffer.length(), 0u);
  // Only one character is written, so the byte after it must already be zero for the text to end
  // there.
  static_cast<char*>(buffer)[0] = 'Z';
  EXPECT_EQ(text(buffer), "Z");
  EXPECT_EQ(text(shared), "keep");
  // A size of 0 keeps the present body and its text.
  buffer.makeBuffer(0);
  EXPECT_EQ(text(buffer), "Z");
}

TEST(StringCompare, SignsAndEmptyTexts) {
  struct Case {
    const char* a;
    const char* b;
    int sign;
  } cases[] = {{"", "", 0}, {"", "A", -1}, {"A", "", 1}, {"A", "A", 0}, {"A", "B", -1}, {"B", "A", 1}, {"AB", "A", 1}};
  for (const Case& c : cases) {
    String a(c.a);
    String b(c.b);
    EXPECT_EQ(a.compare(&b), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
  }
  String lower("a");
  String upperA("A");
  EXPECT_NE(lower.compare(&upperA), 0);
  // No direction is fixed for "a" against "A"; the signs need only be opposite.
  EXPECT_EQ(lower.compare(&upperA), -upperA.compare(&lower));
  Object plain;
  // Another type, like null, gives -1 and is not read as text.
  EXPECT_EQ(lower.compare(&plain), -1);
  EXPECT_EQ(lower.compare(nullptr), -1);
}

TEST(StringHash, Crc16ArcWithCheckValue) {
  // 0xBB3D is the standard check value of CRC-16/ARC for these nine digits. The sum starts at 0,
  // so an empty text hashes to 0.
  EXPECT_EQ(String("123456789").hash(), 0xBB3Du);
  EXPECT_EQ(String("A").hash(), 0x30C0u);
  EXPECT_EQ(String().hash(), 0u);
  EXPECT_LE(String("some longer text to hash").hash(), 0xFFFFu);
}

TEST(StringNumber, ValueReadsTheLeadingNumberWithin32Bits) {
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"", 0},         {"12", 12},        {"  -7x", -7},        {"+5", 5},        {"abc", 0},
               {"70000", 70000}, {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
               {"2147483648", 0}, {"99999999999999999999", 0}, {"12 34", 12}};
  // Leading blanks and a sign are accepted, and reading stops at the first other character. A
  // number outside 32 bits gives 0, not the nearest limit.
  for (const Case& c : cases) EXPECT_EQ(String(c.text).value(), c.value) << c.text;
}

TEST(StringNumber, ValueLongGivesCents) {
  struct Case {
    const char* text;
    long cents;
  } cases[] = {{"12", 1200},
               {"12.3", 1230},
               {"12.34", 1234},
               {"-1,234.50", -123450},
               {"", 0},
               {"$ 5", 500},
               {"5-", -500},
               {"12.345", 1234},
               {"12.349", 1234},
               {"0.05", 5},
               {"1.2.3", 123},
               {"21474836.47", 2147483647},
               {"-21474836.47", -2147483647},
               {"21474836.48", 0},
               {"99999999999", 0},
               {"123456789012345678901234567890", 0},
               {"     123.45", 12345}};
  // Digits after the second decimal are dropped, not rounded, so 12.349 gives 1234. Commas,
  // currency signs and later points are skipped, and a trailing minus counts. 21474836.48 is one
  // cent beyond a 32-bit long and gives 0.
  for (const Case& c : cases) EXPECT_EQ(String(c.text).valueLong(), c.cents) << c.text;
}

TEST(StringNumber, DecimalAndDecimalTrimRoundTrip) {
  struct Case {
    long cents;
    const char* decimal;
    const char* trimmed;
  } cases[] = {{12345, "    123.45", "    123.45"}, {-5, "     -0.05", "     -0.05"},
               {12300, "    123.00", "    123"},    {12340, "    123.40", "    123.4"},
               {0, "      0.00", "      0"},      {-100, "     -1.00", "     -1"},
               {100, "      1.00", "      1"},      {-123450, "  -1234.50", "  -1234.5"},
               {2147483647, "21474836.47", "21474836.47"}};
  for (const Case& c : cases) {
    String d;
    // The text is right-aligned in ten characters and grows when it must: 2147483647 cents takes
    // eleven.
    d.decimal(c.cents);
    EXPECT_EQ(text(d), c.decimal) << c.cents;
    EXPECT_EQ(d.valueLong(), c.cents) << c.cents;
    String t;
    // Drops trailing zeros and then a bare point but keeps the blanks in front, so 12340 ends in
    // 123.4 and 12300 in 123.
    t.decimalTrim(c.cents);
    EXPECT_EQ(text(t), c.trimmed) << c.cents;
    EXPECT_EQ(t.valueLong(), c.cents) << c.cents;
  }
}

TEST(StringNumber, PlusTurnsNumbersIntoText) {
  EXPECT_EQ(text(String() + 12), "12");
  // The operator adds and does not join: 12 and 5 give 17, and an empty text counts as 0.
  EXPECT_EQ(text(String("12") + 5), "17");
  EXPECT_EQ(text(String("-3") + 1), "-2");
  // The sum goes past the 32-bit limit, so it must be formed in a wider type.
  EXPECT_EQ(text(String("2147483647") + 1), "2147483648");
}

TEST(StringEdit, PadTrimAndSubString) {
  EXPECT_EQ(text(String("ABCDEFG").pad(5)), "ABCDE");
  EXPECT_EQ(text(String("AB").pad(5)), "AB   ");
  String zero("AB");
  // Padding to zero empties the text but keeps a body.
  zero.pad(0);
  EXPECT_TRUE(hasBody(zero));
  EXPECT_EQ(zero.length(), 0u);
  EXPECT_EQ(text(String().pad(3)), "   ");

  String blanks("   ");
  // On blanks alone, trim gives up the body while lTrim below keeps an empty one.
  blanks.trim();
  EXPECT_EQ(blanks.length(), 0u);
  EXPECT_FALSE(hasBody(blanks));
  String leading("   ");
  leading.lTrim();
  EXPECT_EQ(leading.length(), 0u);
  EXPECT_TRUE(hasBody(leading));
  // trim cuts at the right end only; lTrim handles the left.
  EXPECT_EQ(text(String("  a b  ").trim()), "  a b");
  EXPECT_EQ(text(String("  a b  ").lTrim()), "a b  ");
  EXPECT_FALSE(hasBody(String().trim()));
  EXPECT_FALSE(hasBody(String().lTrim()));

  // A start equal to the length gives no body. A count that runs past the end, as in (1, 10), is
  // cut to what is there.
  EXPECT_FALSE(hasBody(String("ABC").subString(3, 10)));
  EXPECT_EQ(text(String("ABC").subString(1, 1)), "B");
  EXPECT_EQ(text(String("ABC").subString(1, 10)), "BC");
  EXPECT_EQ(text(String("ABC").subString(0, 3)), "ABC");
  EXPECT_FALSE(hasBody(String().subString(0, 3)));
}

TEST(StringEdit, InsertAtAndExpandBuffer) {
  // The inserted text overwrites what stands at its place and does not push it right: "xy"
  // replaces "CD".
  EXPECT_EQ(text(String("ABCDEF").insertAt(String("xy"), 2)), "ABxyEF");
  // Position 5 lies past the end of "AB", so three blanks fill the gap.
  EXPECT_EQ(text(String("AB").insertAt(String("xy"), 5)), "AB   xy");
  EXPECT_EQ(text(String("ABCDEF").insertAt(String("xyz"), 5)), "ABCDExyz");
  EXPECT_EQ(text(String("AB").insertAt(String(), 1)), "AB");
  EXPECT_EQ(text(String().insertAt(String("x"), 1)), " x");

  // Keeps the first two characters and fills up to five with blanks.
  EXPECT_EQ(text(String("ABCDEF").expandBuffer(2, 5)), "AB   ");
  EXPECT_EQ(text(String("A").expandBuffer(3, 5)), "A    ");
  EXPECT_EQ(text(String("ABCDEF").expandBuffer(5, 5)), "ABCDEF");
}

TEST(StringEdit, CaseMaskingSpacingAndLastChar) {
  // Only plain letters change; the bytes of the accented letter pass through as they are.
  EXPECT_EQ(text(String("abc-XYZ é1").upper()), "ABC-XYZ é1");
  EXPECT_EQ(text(String("secret").asterisk()), "******");
  EXPECT_EQ(text(String("ABC").doubleSpace()), "A B C");
  EXPECT_EQ(text(String("A").doubleSpace()), "A");
  EXPECT_EQ(text(String("ABC").raiseLastChar()), "ABD");
  // 0xFF is the highest byte and stays. Raising it would wrap to zero and end the text early.
  EXPECT_EQ(text(String("AB\xFF").raiseLastChar()), "AB\xFF");
  EXPECT_FALSE(hasBody(String().upper()));
}

TEST(StringEdit, IncrementCounterTexts) {
  struct Case {
    const char* before;
    const char* after;
  } cases[] = {{"A0099", "A0100"}, {"999", "000"}, {"AB12CD34", "AB1235"}, {"NONE", "NONE"},
               {"0999", "1000"},   {"Z9", "Z0"},   {"", ""},               {"12345678901234567899", "12345678901234567900"}};
  // The digits keep their width, so 0099 becomes 0100 and 999 wraps to 000. Text without digits is
  // unchanged. The twenty-digit case exceeds a signed 64-bit number.
  for (const Case& c : cases) EXPECT_EQ(text(String(c.before).increment()), c.after) << c.before;
}

TEST(StringEdit, ObfuscationRoundTripsEveryPrintableText) {
  std::string all;
  for (int c = 0x20; c < 0x7F; ++c) all.push_back(static_cast<char>(c));
  for (const char* sample : {"A", "1234", "Dr. Smith", all.c_str()}) {
    String s(sample);
    s.crypt(1);
    // A changed character that came out as zero would end the text early and show up here as a
    // shorter length.
    EXPECT_EQ(s.length(), std::string(sample).size());
    EXPECT_NE(text(s), sample);
    s.crypt(0);
    EXPECT_EQ(text(s), sample);
  }
}

TEST(StringSearch, SubStringIndexAndSoundEx) {
  // Positions count from 0. The search is case-sensitive, and -1 stands for not found, also when
  // either text is empty.
  EXPECT_EQ(String("ABCABC").subStringIndex(String("CA")), 2);
  EXPECT_EQ(String("ABC").subStringIndex(String("c")), -1);
  EXPECT_EQ(String("ABC").subStringIndex(String()), -1);
  EXPECT_EQ(String().subStringIndex(String("A")), -1);
  // In standard Soundex, Smith and Smyth both code to S530, while Jones codes to J520.
  EXPECT_EQ(String::soundEx(String("Smith"), String("Smyth")), 1);
  EXPECT_EQ(String::soundEx(String("Smith"), String("Jones")), 0);
  EXPECT_EQ(String::soundEx(String("S"), String("S")), 1);
  EXPECT_EQ(String::soundEx(String("S"), String("Sm")), 0);
}

TEST(StringJoin, AppendAndConcatenate) {
  String a("ab");
  a += String("cd");
  EXPECT_EQ(text(a), "abcd");
  String empty;
  // Joining two empty texts must not create a body.
  empty += String();
  EXPECT_FALSE(hasBody(empty));
  EXPECT_EQ(text(String("x") + String("y")), "xy");
  EXPECT_TRUE(String("x") == "x");
  EXPECT_TRUE(String() == "");
  EXPECT_FALSE(String("x") == String("y"));
}

TEST(StringProfile, ReadsAndWritesATemporaryIniFile) {
  TempFolder folder;
  const std::string ini = folder.file("TEST.INI");
  EXPECT_EQ(String::writeProfile("Section", "Name", "Value 1", ini.c_str()), 1);
  EXPECT_EQ(String::writeProfile("Section", "Count", "42", ini.c_str()), 1);
  EXPECT_EQ(text(String("Section", "Name", "dflt", ini.c_str())), "Value 1");
  // Section and key names are matched without regard to case.
  EXPECT_EQ(text(String("section", "NAME", "dflt", ini.c_str())), "Value 1");
  String missing("Section", "Missing", "dflt", ini.c_str());
  EXPECT_EQ(text(missing), "dflt");
  // An empty default gives an empty body, unlike a missing string table entry, which gives none.
  String none("Section", "Missing", "", ini.c_str());
  EXPECT_TRUE(hasBody(none));
  EXPECT_EQ(none.length(), 0u);
  EXPECT_EQ(String::getProfileInt("Section", "Count", 7, ini.c_str()), 42);
  EXPECT_EQ(String::getProfileInt("Section", "Missing", 7, ini.c_str()), 7);
  // A null value removes the key, so the next read falls back to its default.
  EXPECT_EQ(String::writeProfile("Section", "Name", nullptr, ini.c_str()), 1);
  EXPECT_EQ(text(String("Section", "Name", "gone", ini.c_str())), "gone");
}

TEST(StringProfile, LongSettingIsCutAt255Characters) {
  TempFolder folder;
  const std::string ini = folder.file("LONG.INI");
  const std::string value(400, 'v');
  ASSERT_EQ(String::writeProfile("S", "K", value.c_str(), ini.c_str()), 1);
  String s("S", "K", "", ini.c_str());
  // The file takes all 400 characters; the cut to 255 happens on reading.
  EXPECT_EQ(s.length(), 255u);
  EXPECT_EQ(text(s), value.substr(0, 255));
}

TEST(StringProfile, KvoIniLivesInTheProgramFolder) {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  std::string expected(program);
  // Keeps the program's path up to and including its last backslash, then adds the file name.
  expected = expected.substr(0, expected.find_last_of('\\') + 1) + "KVO.INI";
  EXPECT_EQ(text(IniFile::path()), expected);

  TempFolder folder;
  const std::string moved = folder.file("KVO.INI");
  IniFile::setPath(String(moved.c_str()));
  EXPECT_EQ(text(IniFile::path()), moved);
  // An empty path brings back the default. Without this, later code in the same process would go
  // on using the temporary file.
  IniFile::setPath(String());
  EXPECT_EQ(text(IniFile::path()), expected);
}

TEST(StringSystem, CurrentDirectoryAndMultimediaErrorText) {
  char cwd[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, cwd);
  EXPECT_EQ(text(String::getCwd()), cwd);
  // The wording depends on the system's language, so only its presence is checked.
  EXPECT_GT(String(static_cast<unsigned long>(MCIERR_INVALID_DEVICE_ID)).length(), 0u);
}

TEST(StringSystem, WindowCaptionAndListItems) {
  // A popup needs no parent, and without WS_VISIBLE it does not appear on the screen.
  HWND edit = CreateWindowExA(0, "EDIT", "Caption text", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(text(String::windowText(edit)), "Caption text");
  DestroyWindow(edit);
  EXPECT_FALSE(hasBody(String::windowText(nullptr)));

  HWND list = CreateWindowExA(0, "LISTBOX", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("first"));
  SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(""));
  // The last argument tells the kind of control: 1 for this list box and 0 for the combo box
  // below.
  EXPECT_EQ(text(String::itemText(list, 0, 1)), "first");
  EXPECT_FALSE(hasBody(String::itemText(list, 1, 1)));
  // -1 is what a list box reports when nothing is selected. It gives no body, as do an index past
  // the end and an item with empty text.
  EXPECT_FALSE(hasBody(String::itemText(list, -1, 1)));
  EXPECT_FALSE(hasBody(String::itemText(list, 7, 1)));
  DestroyWindow(list);

  HWND combo =
      CreateWindowExA(0, "COMBOBOX", "", WS_POPUP | CBS_DROPDOWNLIST, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(combo, nullptr);
  SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>("item"));
  EXPECT_EQ(text(String::itemText(combo, 0, 0)), "item");
  DestroyWindow(combo);
}

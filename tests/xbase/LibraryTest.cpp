/*
 * On Windows, loads the engine as a DLL and looks up its functions by name; on other systems it
 * holds no test. After the lookups, a short session runs through the returned addresses: start the
 * engine block, open a table, read from it, fail to open another, shut down. The table itself is
 * made beforehand with createPeople.
 */
#include <gtest/gtest.h>

#include "tests/xbase/TestTable.h"

#ifdef _WIN32
#include <windows.h>

namespace {

const char* const engineNames[] = {
    "d4append",      "d4appendBlank", "d4appendStart", "f4memoAssign",   "f4assignChar", "f4assignLong",
    "d4bof",         "d4bottom",      "d4blank",       "d4close",        "d4delete",     "d4deleted",
    "d4eof",         "d4fieldJ",      "d4fieldNumber", "d4flush",        "d4goEof",      "code4initUndo",
    "code4initLow",  "f4len",         "d4lock",        "d4lockAppend",   "f4long",       "d4memoCompress",
    "f4name",        "d4numFields",   "d4open",        "d4pack",         "d4recNo",      "d4seek",
    "d4skip",        "f4memoStr",     "d4tag",         "d4tagDefault",   "d4tagNext",    "d4tagSelect",
    "d4top",         "f4true",        "f4type",        "d4unlock",
};

TEST(EngineLibrary, ExportsEveryEngineFunctionByName) {
  HMODULE library = LoadLibraryA("KVOR2630.DLL");
  ASSERT_NE(library, nullptr);
  for (const char* name : engineNames) EXPECT_NE(GetProcAddress(library, name), nullptr) << name;
  EXPECT_EQ(sizeof engineNames / sizeof engineNames[0], 40u);
  // Kept out of the list above, so the count there stays at 40.
  EXPECT_NE(GetProcAddress(library, "d4checkTags"), nullptr) << "the tag check for table maintenance";

  TempFolder folder;
  std::string path = folder.path("PEOPLE");
  ASSERT_EQ(createPeople(path), 0);
  using InitLow = int (*)(xbase::EngineBlock*, const char*, long);
  using InitUndo = int (*)(xbase::EngineBlock*);
  using Open = xbase::Table* (*)(xbase::EngineBlock*, const char*);
  using TableInt = int (*)(xbase::Table*);
  // GetProcAddress gives an untyped address, so the casts must match the real signatures; the
  // compiler can't check them.
  auto initLow = reinterpret_cast<InitLow>(GetProcAddress(library, "code4initLow"));
  auto initUndo = reinterpret_cast<InitUndo>(GetProcAddress(library, "code4initUndo"));
  auto open = reinterpret_cast<Open>(GetProcAddress(library, "d4open"));
  auto numFields = reinterpret_cast<TableInt>(GetProcAddress(library, "d4numFields"));
  auto top = reinterpret_cast<TableInt>(GetProcAddress(library, "d4top"));
  xbase::EngineBlock block {};
  ASSERT_EQ(initLow(&block, "KVOR7630.DLL", 6300), 0);
  xbase::Table* t = open(&block, path.c_str());
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(numFields(t), 6);
  // 3 is the end-of-table answer: the new table has six fields but no rows.
  EXPECT_EQ(top(t), 3);
  EXPECT_EQ(open(&block, folder.path("MISSING").c_str()), nullptr);
  EXPECT_LT(block.errorCode, 0);
  EXPECT_EQ(initUndo(&block), 0);
  // The library goes last, since the function addresses are invalid once it is unloaded.
  FreeLibrary(library);
}

}  // namespace
#endif

// libFuzzer target for the engine's file readers: the input is cut into a
// table, a memo file and a compound index, which are opened, walked in every
// order, sought, read field by field, checked tag by tag, memo-compressed
// and written to once. The memo file is also read directly at the block
// numbers the input ends with, whatever its block size and lengths say.
#include <cstdint>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/xbase/EngineApi.h"
#include "platform/xbase/FuzzFolder.h"
#include "platform/xbase/MemoFile.h"

namespace {

void writeFile(const std::string& path, const std::uint8_t* p, std::size_t n) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  if (n) std::fwrite(p, 1, n, f);
  std::fclose(f);
}

std::size_t take16(const std::uint8_t*& p, std::size_t& left) {
  if (left < 2) return 0;
  std::size_t v = static_cast<std::size_t>(p[0] | (p[1] << 8));
  p += 2;
  left -= 2;
  return v;
}

std::uint32_t take32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The memo file on its own: reads at the given blocks, then one append.
void readMemoFile(const std::string& path, const std::uint8_t* pBlocks, std::size_t n) {
  xbase::MemoFile memo;
  if (!memo.open(path.c_str())) return;
  std::string text;
  std::uint32_t type = 0;
  for (std::size_t i = 0; i + 4 <= n; i += 4) memo.read(take32(pBlocks + i), type, text);
  std::uint32_t block = 0;
  if (memo.append("FUZZ", block) == 0) memo.read(block, text);
  memo.close();
}

void readAllFields(xbase::Table* t) {
  for (int j = 1; j <= d4numFields(t); ++j) {
    xbase::Field* f = d4fieldJ(t, j);
    f4memoStr(f);
    f4long(f);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::uint8_t* p = data;
  std::size_t left = size;
  std::size_t dbfWanted = take16(p, left);
  std::size_t fptWanted = take16(p, left);
  std::size_t dbfBytes = std::min(dbfWanted, left);
  std::size_t fptBytes = std::min(fptWanted, left - dbfBytes);
  std::string base = xbase::fuzzFolder() + "/T";
  writeFile(base + ".DBF", p, dbfBytes);
  writeFile(base + ".FPT", p + dbfBytes, fptBytes);
  writeFile(base + ".CDX", p + dbfBytes + fptBytes, left - dbfBytes - fptBytes);

  xbase::EngineBlock block {};
  code4initLow(&block, "", 6300);
  xbase::Table* t = d4open(&block, base.c_str());
  if (t) {
    d4tagSelect(t, nullptr);
    for (xbase::Tag* tag = nullptr;; tag = d4tagNext(t, tag)) {
      d4tagSelect(t, tag);
      int steps = 0;
      for (int rc = d4top(t); rc == 0 && steps < 2000; rc = d4skip(t, 1), ++steps) readAllFields(t);
      d4seek(t, "A");
      d4bottom(t);
      d4skip(t, -5);
      if (!d4tagNext(t, tag)) break;
    }
    xbase::Tag* disagreeing[8];
    d4checkTags(t, disagreeing, 8);
    d4tagSelect(t, nullptr);
    if (d4memoCompress(t) == 0) {
      int steps = 0;
      for (int rc = d4top(t); rc == 0 && steps < 2000; rc = d4skip(t, 1), ++steps) readAllFields(t);
    }
    if (d4top(t) == 0 && d4lock(t, d4recNo(t)) == 0) {
      f4memoAssign(d4fieldJ(t, 1), "FUZZ");
      d4unlock(t);
    }
    d4appendStart(t, 0);
    d4append(t);
    d4close(t);
  }
  code4initUndo(&block);
  std::size_t blockBytes = std::min<std::size_t>(size, 16);
  writeFile(base + ".FPT", p + dbfBytes, fptBytes);
  readMemoFile(base + ".FPT", data + size - blockBytes, blockBytes);
  return 0;
}

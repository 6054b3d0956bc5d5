// libFuzzer target for the compound index under a real table: a table of
// a few hundred rows with five tags is made once; each input overwrites
// its index from the place its first two bytes give, and the table is then
// opened, walked and sought by every tag, checked, written to and re-indexed.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/xbase/EngineApi.h"
#include "platform/xbase/FuzzFolder.h"
#include "platform/xbase/TableCreator.h"

namespace {

std::vector<char> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::string& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Pristine {
  std::vector<char> dbf, fpt, cdx;
};

// The table is built on the first call only, so `base` counts just then; later calls get the same
// bytes. A file that could not be read comes back empty, which the caller tests on the index.
const Pristine& pristine(const std::string& base) {
  static const Pristine files = [&] {
    const xbase::FieldSpec fields[] = {{"KEY", 'C', 10, 0}, {"NAME", 'C', 20, 0}, {"AMOUNT", 'N', 10, 2},
                                       {"BIRTH", 'D', 8, 0}, {"NOTE", 'M', 10, 0}};
    const xbase::TagSpec tags[] = {{"KEY", "KEY", true, false},
                                   {"NAME", "UPPER(NAME)+DTOS(BIRTH)", false, false},
                                   {"AMOUNT", "STR(AMOUNT,10,2)+KEY", false, true},
                                   {"BIRTH", "BIRTH", false, false},
                                   {"PART", "SUBSTR(NAME,2,5)+LEFT(KEY,3)", false, false}};
    xbase::createTable(base.c_str(), fields, tags, {true});
    xbase::EngineBlock block {};
    code4initLow(&block, "", 6300);
    xbase::Table* t = d4open(&block, base.c_str());
    for (int i = 0; t && i < 400; ++i) {
      char key[16], name[24], day[12], amount[16];
      // 37 shares no factor with 1000, so the 400 keys are distinct but not in order; row i = 1
      // gets K00037, the key sought later.
      std::snprintf(key, sizeof key, "K%05d", (i * 37) % 1000);
      std::snprintf(name, sizeof name, "name %d", (i * 7919) % 401);
      std::snprintf(day, sizeof day, "19%02d%02d%02d", i % 100, 1 + i % 12, 1 + i % 28);
      std::snprintf(amount, sizeof amount, "%d.%02d", i * 3, i % 100);
      d4appendStart(t, 0);
      f4memoAssign(d4fieldJ(t, 1), key);
      f4memoAssign(d4fieldJ(t, 2), name);
      f4memoAssign(d4fieldJ(t, 3), amount);
      f4memoAssign(d4fieldJ(t, 4), day);
      // Only each third row gets a memo, so rows with and without one both occur.
      if (i % 3 == 0) f4memoAssign(d4fieldJ(t, 5), name);
      d4append(t);
    }
    if (t) d4close(t);
    code4initUndo(&block);
    // The files are read back only after the table is closed and the engine undone, so that the
    // bytes are those of a finished table.
    return Pristine {readBytes(base + ".DBF"), readBytes(base + ".FPT"), readBytes(base + ".CDX")};
  }();
  return files;
}

void walkEveryTag(xbase::Table* t) {
  for (xbase::Tag* tag = d4tagDefault(t); tag; tag = d4tagNext(t, tag)) {
    d4tagSelect(t, tag);
    int steps = 0;
    // A damaged chain of leaves could go on for ever, so the steps are capped. The count carries
    // over into the backward walk, which therefore has at least 1000 steps of its own.
    for (int rc = d4top(t); rc == 0 && steps < 1000; rc = d4skip(t, 1), ++steps) f4memoStr(d4fieldJ(t, 1));
    for (int rc = d4bottom(t); rc == 0 && steps < 2000; rc = d4skip(t, -1), ++steps) f4memoStr(d4fieldJ(t, 2));
    for (const char* text : {"", "K0", "NAME 2", "zzz", "K00037"}) d4seek(t, text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string base = xbase::fuzzFolder() + "/T";
  const std::string work = xbase::fuzzFolder() + "/W";
  const Pristine& files = pristine(base);
  if (size < 2 || files.cdx.empty()) return 0;
  std::vector<char> cdx = files.cdx;
  // The first two bytes, low byte first, choose the place: 0x00 0x04 gives 1024 in an index longer
  // than that. The remainder keeps it within the file.
  std::size_t at = static_cast<std::size_t>(data[0] | (data[1] << 8)) % cdx.size();
  for (std::size_t i = 2; i < size; ++i) {
    // Input that runs past the end of the pristine index lengthens the file instead of being
    // dropped.
    if (at + i - 2 < cdx.size()) cdx[at + i - 2] = static_cast<char>(data[i]);
    else cdx.push_back(static_cast<char>(data[i]));
  }
  // All three are written afresh for each input, because the writes below change the table.
  writeBytes(work + ".DBF", files.dbf);
  writeBytes(work + ".FPT", files.fpt);
  writeBytes(work + ".CDX", cdx);
  xbase::EngineBlock block {};
  code4initLow(&block, "", 6300);
  xbase::Table* t = d4open(&block, work.c_str());
  if (t) {
    walkEveryTag(t);
    xbase::Tag* disagreeing[8];
    d4checkTags(t, disagreeing, 8);
    d4tagSelect(t, d4tagDefault(t));
    if (d4seek(t, "K00037") == 0 && d4lock(t, d4recNo(t)) == 0) {
      f4memoAssign(d4fieldJ(t, 2), "changed");
      d4unlock(t);
    }
    d4appendStart(t, 0);
    f4memoAssign(d4fieldJ(t, 1), "NEW");
    d4append(t);
    // The second walk reads the tags as the update and the append left them.
    walkEveryTag(t);
    d4close(t);
  }
  code4initUndo(&block);
  return 0;
}

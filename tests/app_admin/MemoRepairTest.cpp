// The memo signature repair over a table whose memos were damaged in every
// way it mends, and the salvage table it leaves.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/admin/SupportMode.h"
#include "app/admin/SupportRepairs.h"
#include "framework/core/Qel.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace sn = col::schednot;
namespace hc = col::memohold;

// A signed memo starts with a line naming the key of its row, followed by CR LF and the text. The
// repair tells from that line which row a memo belongs to.
std::string signedFor(const char* key, const char* text) { return std::string("Note Ref. #: ") + key + "\r\n" + text; }

TEST(MemoRepair, DamagedMemosAreSignedOrSentHomeAndWhatCannotGoHomeStaysInTheSalvageTable) {
  DocumentHarness d;
  // The flag is up while memos are seeded and again while they are read back, and down for the
  // repair between. It is a static that outlives the harness, so it is put back to 0 after use.
  Qel::memoSignatureFix = 1;
  auto note = [&d](const char* key, const std::string& text) {
    d.addRow(tbl::kSchednot, {{sn::kKey, key}, {sn::kDoctor, "D"}, {sn::kText, text}});
  };
  // Row 1 is correct, row 2 has no signature, and row 3 holds the memo of row 4, whose own is
  // empty. Row 5 names a key that no row has. Row 6 names row 1, which already has a memo.
  note("2000000001", signedFor("2000000001", "fine"));
  note("2000000002", "loose");
  note("2000000003", signedFor("2000000004", "for four"));
  note("2000000004", "");
  note("2000000005", signedFor("2000000009", "for nobody"));
  note("2000000006", signedFor("2000000001", "not over fine"));
  Qel::memoSignatureFix = 0;
  Qel::memoSignatureInited = 1;

  SupportState state;
  state.dataDirectory = String(d.dataDirectory().c_str());
  // Four OKs are queued for the boxes of the run. The number used is not checked.
  for (int i = 0; i < 4; ++i) d.answer(Message::kAnswerOk);
  beginSupportOperation(state);
  repairMemoSignatures(state);
  Qel::memoSignatureInited = 0;
  EXPECT_EQ(state.found, 1);
  EXPECT_EQ(Qel::memoSignatureFix, 0);
  ASSERT_FALSE(d.boxes.empty());
  EXPECT_EQ(d.boxes.back().text, "Data inconsistency detected/fixed");

  Qel::memoSignatureFix = 1;
  std::map<std::string, std::string> memo;
  for (Record& r : d.rows(tbl::kSchednot)) memo[DocumentHarness::str(r, 0)] = DocumentHarness::str(r, sn::kText);
  // The multimap orders the salvage rows by key, so the comparison does not depend on their order
  // in the table, and two rows held for one key would both show.
  std::multimap<std::string, std::string> held;
  for (Record& r : d.rows(tbl::kMemohold)) {
    held.emplace(DocumentHarness::str(r, hc::kRefkey), DocumentHarness::str(r, hc::kMemo1));
    EXPECT_EQ(DocumentHarness::str(r, hc::kTable), "SCHEDNOT");
  }
  Qel::memoSignatureFix = 0;

  EXPECT_EQ(memo["2000000001"], signedFor("2000000001", "fine")) << "kept: a memo that was not given back over it";
  EXPECT_EQ(memo["2000000002"], signedFor("2000000002", "loose"));
  // Row 3 is emptied because its memo went to row 4, which had room for it. That memo is therefore
  // missing from the salvage rows expected below.
  EXPECT_EQ(memo["2000000003"], "");
  EXPECT_EQ(memo["2000000004"], signedFor("2000000004", "for four")) << "given back home";
  EXPECT_EQ(memo["2000000005"], "");
  EXPECT_EQ(memo["2000000006"], "");
  // Row 2 is signed in place, yet its unsigned text is held as well. The memos of rows 5 and 6 are
  // held with the foreign signature they carried, under the key of the row they were found in.
  const std::multimap<std::string, std::string> expected = {
      {"2000000002", "loose"},
      {"2000000005", signedFor("2000000009", "for nobody")},
      {"2000000006", signedFor("2000000001", "not over fine")}};
  EXPECT_EQ(held, expected);

  // A fresh state starts the count anew, and the boxes are cleared so that the last one belongs to
  // this run.
  SupportState again;
  again.dataDirectory = state.dataDirectory;
  d.boxes.clear();
  for (int i = 0; i < 4; ++i) d.answer(Message::kAnswerOk);
  beginSupportOperation(again);
  repairMemoSignatures(again);
  EXPECT_EQ(again.found, 0) << "every memo is signed for its row now";
  EXPECT_TRUE(d.rows(tbl::kMemohold).empty()) << "emptied at the start of each run";
  ASSERT_FALSE(d.boxes.empty());
  EXPECT_EQ(d.boxes.back().text, "QIRA Support complete");
}

}  // namespace

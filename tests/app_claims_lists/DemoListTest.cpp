/*
 * Compares the claims list with lists worked out directly from the claim table, over the larger
 * demo practice. The doctor with the most claims is logged on before the window opens, then each
 * payer selection is combined with each state and the grid's rows and count are checked. At the
 * end the private completed claims are batched and the table is read again to see that they moved.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/claims/ClaimsListWindow.h"
#include "framework/core/Iter.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
using Keys = std::vector<std::string>;

namespace {

namespace cc = col::claim;

// The status letter for each state number, from 0 for completed "C" to 7 for archived "A". The
// order has to match the window's states, because the loop below uses the state as the index.
constexpr char kLetters[] = "CIXRTOEA";

// Walks the data behind the grid and not the rows on screen, so lists longer than the grid are
// read in full.
Keys listed(ClaimListWindow* w) {
  Keys keys;
  Record row = w->gridVue.goBeg();
  while (!row.isBlank()) {
    keys.push_back(DocumentHarness::str(row, 0));
    // The step of 1 is passed by variable and comes back as 0 when there was no further row to
    // move to, which ends the walk.
    int n = 1;
    row = w->gridVue.goOffSet(row, n, 0);
    if (n == 0) break;
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

Window* radio(ClaimListWindow* w, int payer) {
  IterList iter;
  iter.pContainer = &w->payerGroup->childList();
  iter.init(1);
  int i = 0;
  while (auto* child = static_cast<Window*>(iter.getpObjectPostIterate(1))) {
    if (i++ == payer) return child;
  }
  return nullptr;
}

// Over the demo practice: each state with each payer selection lists
// exactly the logged-on doctor's claims of that status and payer, and
// counts them; the private batch leaves none of them completed.
TEST(DemoClaimsList, EveryStateAndPayerOverTheDemoPractice) {
  DocumentHarness::Options o;
  o.demo = true;
  DocumentHarness d(o);
  std::vector<Record> claims = d.rows(tbl::kClaim);
  ASSERT_FALSE(claims.empty());
  std::map<std::string, int> byDoctor;
  for (Record& c : claims) ++byDoctor[DocumentHarness::str(c, cc::kDoctor)];
  // Needs at least one claim, which the assertion above ensures. Where two doctors have equally
  // many, the one with the lower key is taken.
  const std::string doctorKey =
      std::max_element(byDoctor.begin(), byDoctor.end(), [](auto& a, auto& b) { return a.second < b.second; })->first;
  Record doctor;
  doctor.setString(String(doctorKey.c_str()), col::doctor::kKey);
  d.frame().doctor = doctor;
  // Ends up as the last payer in the table that is neither of the two fixed keys nor empty. It
  // stays empty when there is none, and the insured selection is then skipped.
  std::string insurer;
  for (Record& c : claims) {
    const std::string payer = DocumentHarness::str(c, cc::kPayer);
    if (payer != "0000000000" && payer != "9999999999" && !payer.empty()) insurer = payer;
  }

  // Reads claims by reference, so after the table is loaded again the same function describes the
  // new contents.
  auto expected = [&](char letter, int payerIndex) {
    Keys keys;
    for (Record& c : claims) {
      if (DocumentHarness::str(c, cc::kDoctor) != doctorKey) continue;
      if (DocumentHarness::str(c, cc::kStatus) != std::string(1, letter)) continue;
      const std::string payer = DocumentHarness::str(c, cc::kPayer);
      const bool wanted = payerIndex == 0 || (payerIndex == 1 && payer == "0000000000") ||
                          (payerIndex == 2 && payer == "9999999999") || (payerIndex == 3 && payer == insurer);
      if (wanted) keys.push_back(DocumentHarness::str(c, cc::kClaimkey));
    }
    std::sort(keys.begin(), keys.end());
    return keys;
  };

  Record blank;
  auto* w = d.open<ClaimListWindow>(blank, 0);
  std::set<char> seen;
  for (int payer = 0; payer < 4; ++payer) {
    if (payer == ClaimListWindow::payerInsured) {
      if (insurer.empty()) continue;
      d.click(radio(w, payer));
      Record chosen;
      chosen.setString(String(insurer.c_str()), col::insuranc::kKey);
      w->acceptLookUp(0x51000000L, chosen);
    } else {
      d.click(radio(w, payer));
    }
    for (int state = 0; state < ClaimListWindow::stateCount; ++state) {
      SCOPED_TRACE("state " + std::to_string(state) + " payer " + std::to_string(payer));
      w->setState(state);
      d.gui().pumpPending();
      const Keys want = expected(kLetters[state], payer);
      if (!want.empty()) seen.insert(kLetters[state]);
      EXPECT_EQ(listed(w), want);
      const std::string count = w->countEdit->getWindowText().pText();
      EXPECT_EQ(count, state == ClaimListWindow::stateArchived ? "" : std::to_string(want.size()));
    }
  }
  // Keeps the test from passing merely because every list was empty on both sides.
  EXPECT_GE(seen.size(), 2u) << "the demo practice has claims in several states";

  d.click(radio(w, ClaimListWindow::payerPrivate));
  w->setState(ClaimListWindow::stateCompleted);
  const Keys completedPrivate = expected('C', ClaimListWindow::payerPrivate);
  ASSERT_FALSE(completedPrivate.empty()) << "the demo practice has a completed private claim";
  d.answer(Message::kAnswerYes);
  d.click(w->batchButton);
  // The rows held so far date from before the batch and must be replaced before expected is asked
  // again.
  claims = d.rows(tbl::kClaim);
  EXPECT_EQ(expected('C', ClaimListWindow::payerPrivate), Keys{});
  const Keys batched = expected('T', ClaimListWindow::payerPrivate);
  // Looks for each moved claim instead of comparing whole lists, since other private claims may
  // have been batched before. The binary search relies on expected returning its keys sorted.
  for (const std::string& key : completedPrivate) {
    EXPECT_TRUE(std::binary_search(batched.begin(), batched.end(), key)) << key;
  }
}

}  // namespace

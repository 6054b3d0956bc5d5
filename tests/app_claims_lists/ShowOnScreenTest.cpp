#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "app/claims/ClaimsListWindow.h"
#include "app/claims/MohBatchWindow.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Qel.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// How long a window stays on screen for its picture (shots/shot.sh).
DWORD showMilliseconds() {
  const char* ms = std::getenv("KVO_DOC_SHOW_MS");
  return ms ? static_cast<DWORD>(std::atol(ms)) : 5000;
}

// The program's frame on the demo practice with the doctor who has the
// most claims logged on.
void logOnBusiestDoctor(DocumentHarness& d, const char* caption) {
  d.gui().pumpPending();
  SetWindowTextA(d.gui().applicWindow(), caption);
  MoveWindow(d.gui().applicWindow(), 0, 0, 800, 560, TRUE);
  std::map<std::string, int> claimsOf;
  for (Record& claim : d.rows(tbl::kClaim)) ++claimsOf[DocumentHarness::str(claim, col::claim::kDoctor)];
  std::string busiest;
  for (const auto& [key, n] : claimsOf) {
    if (busiest.empty() || n > claimsOf[busiest]) busiest = key;
  }
  auto* frame = dynamic_cast<MainFrame*>(*Qel::pApplic());
  for (Record& doctor : d.rows(tbl::kDoctor)) {
    if (frame && DocumentHarness::str(doctor, col::doctor::kKey) == busiest) frame->logOn.doctorRecord = doctor;
  }
  d.gui().pumpPending();
}

DocumentHarness::Options inProgram() {
  DocumentHarness::Options o;
  o.demo = true;
  o.mainFrame = true;
  return o;
}

// Not run by default: the doctor's completed Ministry claims.
TEST(ShowOnScreen, DISABLED_ClaimsList) {
  DocumentHarness d(inProgram());
  logOnBusiestDoctor(d, "KVO claims list");
  Record blank;
  d.open<ClaimListWindow>(blank, 0);
  d.gui().pumpUntil([] { return false; }, showMilliseconds());
}

// Not run by default: the doctor's batches and remittance runs by date.
TEST(ShowOnScreen, DISABLED_MohBatches) {
  DocumentHarness d(inProgram());
  logOnBusiestDoctor(d, "KVO Ministry batches");
  Record blank;
  auto* w = d.open<MohBatchWindow>(blank, 0);
  w->setState(MohBatchWindow::viewByDate);
  d.gui().pumpUntil([] { return false; }, showMilliseconds());
}

}  // namespace

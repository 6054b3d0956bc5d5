#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/claims/ClaimsListWindow.h"
#include "app/ministry/MohBatchWindow.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Qel.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// The program's frame on the demo practice with the doctor who has the
// most claims logged on.
void logOnBusiestDoctor(DocumentHarness& d, const char* caption) {
  d.placeForPicture(caption);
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

// Not run by default: the doctor's completed Ministry claims.
TEST(ShowOnScreen, DISABLED_ClaimsList) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  logOnBusiestDoctor(d, "KVO claims list");
  Record blank;
  d.open<ClaimListWindow>(blank, 0);
  d.keepOnScreen();
}

// Not run by default: the doctor's batches and remittance runs by date.
TEST(ShowOnScreen, DISABLED_MohBatches) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  logOnBusiestDoctor(d, "KVO Ministry batches");
  Record blank;
  auto* w = d.open<MohBatchWindow>(blank, 0);
  w->setState(MohBatchWindow::viewByDate);
  d.keepOnScreen();
}

}  // namespace

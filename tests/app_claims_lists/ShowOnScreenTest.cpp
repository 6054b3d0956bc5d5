#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/claims/ClaimsListWindow.h"
#include "app/ministry/MohBatchWindow.h"
#include "app/shell/MainFrame.h"
#include "framework/core/Qel.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/docharness/Legibility.h"

using kvo::test::DocumentHarness;

namespace {

// The program's frame on the demo practice with the doctor who has the
// most claims logged on, in a frame of the size given.
void logOnBusiestDoctor(DocumentHarness& d, const char* caption, int width = 800, int height = 560) {
  d.placeForPicture(caption, 0, 0, width, height);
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

// The doctor's batches and remittance runs by date at 1024x768: nothing
// cut off, every caption legible, enabled and disabled buttons told apart.
TEST(Picture, MohBatches) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  logOnBusiestDoctor(d, "KVO Ministry batches", 1024, 768);
  Record blank;
  auto* w = d.open<MohBatchWindow>(blank, 0);
  w->setState(MohBatchWindow::viewByDate);
  kvo::test::expectLegible(w->pDialog());
  d.keepOnScreenIfAsked();
}

}  // namespace

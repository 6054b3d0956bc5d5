/*
 * Opens the payer statement on demo data in a fixed window size and checks that its dialog is
 * legible. The busiest pair of patient and provider is found by counting statement lines; its
 * doctor goes on the frame and its patient into the initial record before the document is opened.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "app/accounts/PayerStatementDoc.h"
#include "app/shell/SiteSettings.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"
#include "tests/docharness/Legibility.h"

using kvo::test::DocumentHarness;

namespace {

// The health-plan statement of the demo patient with the most claims of
// one doctor at 1024x768: nothing cut off, every caption legible, enabled
// and disabled buttons told apart.
TEST(Picture, PayerStatement) {
  DocumentHarness::Options o;
  o.demo = true;
  DocumentHarness d(o);
  d.placeForPicture("KVO payer statement", 0, 0, 1024, 768);
  std::map<std::pair<std::string, std::string>, int> linesOf;
  for (Record& line : d.rows(tbl::kPayxclai)) {
    if (DocumentHarness::str(line, col::payxclai::kPayer) != "0000000000") continue;
    ++linesOf[{DocumentHarness::str(line, col::payxclai::kPatkey), DocumentHarness::str(line, col::payxclai::kProvider)}];
  }
  std::pair<std::string, std::string> most;
  for (const auto& [account, count] : linesOf) {
    // The empty test comes first, so linesOf is not asked for an empty pair, which would add one
    // to the map being walked. On a tie the earlier pair stays.
    if (most.first.empty() || count > linesOf[most]) most = account;
  }
  ASSERT_FALSE(most.first.empty());
  for (Record& doctor : d.rows(tbl::kDoctor)) {
    if (DocumentHarness::str(doctor, col::doctor::kProvider) == most.second) d.frame().doctor = doctor;
  }
  d.frame().setup.setLong(DocumentHarness::day(2024, 1, 1), SiteSettings::kYearEnd);
  Record initial;
  initial.setString(String(most.first.c_str()), 0);
  auto* w = d.open<PayerStatementDoc>(initial, 0);
  kvo::test::expectLegible(w->pDialog());
  d.keepOnScreenIfAsked();
}

}  // namespace

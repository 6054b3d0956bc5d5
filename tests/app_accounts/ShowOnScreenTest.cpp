#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "app/accounts/PayerStatementDoc.h"
#include "app/shell/SiteSettings.h"
#include "framework/ui/Dialog.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// Not run by default: the health-plan statement of the demo patient with
// the most claims of one doctor.
TEST(ShowOnScreen, DISABLED_PayerStatement) {
  DocumentHarness::Options o;
  o.demo = true;
  DocumentHarness d(o);
  d.placeForPicture("KVO payer statement", 10, 10, 540, 500);
  std::map<std::pair<std::string, std::string>, int> linesOf;
  for (Record& line : d.rows(tbl::kPayxclai)) {
    if (DocumentHarness::str(line, col::payxclai::kPayer) != "0000000000") continue;
    ++linesOf[{DocumentHarness::str(line, col::payxclai::kPatkey), DocumentHarness::str(line, col::payxclai::kProvider)}];
  }
  std::pair<std::string, std::string> most;
  for (const auto& [account, count] : linesOf) {
    if (most.first.empty() || count > linesOf[most]) most = account;
  }
  ASSERT_FALSE(most.first.empty());
  for (Record& doctor : d.rows(tbl::kDoctor)) {
    if (DocumentHarness::str(doctor, col::doctor::kProvider) == most.second) d.frame().doctor = doctor;
  }
  d.frame().setup.setLong(DocumentHarness::day(2024, 1, 1), SiteSettings::kYearEnd);
  Record initial;
  initial.setString(String(most.first.c_str()), 0);
  d.open<PayerStatementDoc>(initial, 0);
  d.keepOnScreen();
}

}  // namespace

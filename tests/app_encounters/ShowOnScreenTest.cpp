#include <gtest/gtest.h>

#include <vector>

#include "app/clinical/EncounterDoc.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

// Not run by default: a demo patient's encounter with its notes and its
// diagnosis, walking the patient's encounters.
TEST(ShowOnScreen, DISABLED_Encounter) {
  DocumentHarness d(DocumentHarness::demoInProgram());
  d.placeForPicture("KVO encounter");
  std::vector<Record> visits = d.rows(tbl::kVisit);
  ASSERT_FALSE(visits.empty());
  Record initial;
  initial.setString(visits[0].getString(col::visit::kKey), 0);
  initial.setString(visits[0].getString(col::visit::kPatient), 1);
  d.open<EncounterDoc>(encounterwalk::kByPatient, -1, initial, 0);
  d.keepOnScreen();
}

}  // namespace

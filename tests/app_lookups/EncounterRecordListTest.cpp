#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/reference/PickListBuilders.h"
#include "framework/ui/LookUp.h"
#include "framework/ui/Table.h"
#include "schema/Columns.h"
#include "tests/app_lookups/LookUpFixture.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
using kvo::test::ProbeDocument;
using kvo::test::RecordingHost;

namespace {

namespace v = col::visit;

// The list's record field of the encounter record number.
constexpr int kNumberField = 32;

std::string numberOf(Record row) { return DocumentHarness::str(row, kNumberField); }

}  // namespace

// The "Encounter Records" list of patient "11" (the probe document's node)
// walks the patient's encounters by date; a number typed into its search
// box, or the field's text it opens on, finds the encounter of that number,
// and the next row is the next encounter by date, as the list shows them.
TEST(EncounterRecordList, ATypedNumberFindsItsEncounterAndTheWalkGoesOnByDate) {
  DocumentHarness d;
  RecordingHost host{d};
  const struct {
    const char* patient;
    const char* date;
    const char* number;
  } visits[] = {{"11", "20240110", "00000030"},
                {"11", "20240210", "00000010"},
                {"11", "20240310", "00000020"},
                {"22", "20240105", "00000015"}};
  for (const auto& row : visits) {
    d.addRow(tbl::kVisit, {{v::kPatient, row.patient}, {v::kDate, row.date}, {v::kVisitno, row.number}});
  }
  Record blank;
  d.open<ProbeDocument>(blank);

  const struct {
    const char* typed;
    const char* found;
    const char* next;
  } cases[] = {{"00000010", "00000010", "00000020"},
               {"00000030", "00000030", "00000010"},
               {"0000002", "00000020", ""},
               {"00000015", "", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    PickListRequest request;
    request.code = 0x55;
    PickList list;
    ASSERT_EQ(buildPickList(PickListKind::kEncounterRecord, request, host, list), 1);
    auto* table = static_cast<Table*>(static_cast<LookUp*>(list.pWindow())->pTable);
    ASSERT_NE(table, nullptr);
    String typed(c.typed);
    table->setConvergeText(typed);
    EXPECT_EQ(numberOf(table->record), c.found);
    if (table->record.isBlank()) continue;
    int step = 1;
    Record next = list.view.goOffSet(table->record, step, 0);
    EXPECT_EQ(step == 1 ? numberOf(next) : std::string(), c.next);
  }
}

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

// A list of a patient's documents: the table, its patient, date and number
// columns, and the list record's field of the number.
struct NumberedList {
  const char* name;
  PickListKind kind;
  int table;
  int patient;
  int date;
  int number;
  int numberField;
};

const NumberedList kLists[] = {
    {"EncounterRecords", PickListKind::kEncounterRecord, tbl::kVisit, col::visit::kPatient, col::visit::kDate,
     col::visit::kVisitno, 32},
    {"LabReports", PickListKind::kLabReport, tbl::kLabrepor, col::labrepor::kPatient, col::labrepor::kDate,
     col::labrepor::kReportno, 34},
    {"LabRequisitions", PickListKind::kLabRequisition, tbl::kLabreq, col::labreq::kPatient, col::labreq::kDate,
     col::labreq::kReqno, 35},
    {"Prescriptions", PickListKind::kPrescription, tbl::kRx, col::rx::kPatient, col::rx::kDate, col::rx::kRxno, 35},
};

class NumberedDocumentList : public testing::TestWithParam<NumberedList> {};

}  // namespace

// The list of patient "11" (the probe document's node) walks the patient's
// documents by date; a number typed into its search box, or the field's
// text it opens on, finds the document of that number, and the next row is
// the next document by date, as the list shows them.
TEST_P(NumberedDocumentList, ATypedNumberFindsItsDocumentAndTheWalkGoesOnByDate) {
  const NumberedList& l = GetParam();
  DocumentHarness d;
  RecordingHost host{d};
  const struct {
    const char* patient;
    const char* date;
    const char* number;
  } rows[] = {{"11", "20240110", "00000030"},
              {"11", "20240210", "00000010"},
              {"11", "20240310", "00000020"},
              {"22", "20240105", "00000015"}};
  for (const auto& row : rows) {
    d.addRow(l.table, {{l.patient, row.patient}, {l.date, row.date}, {l.number, row.number}});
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
    PickList list;
    ASSERT_EQ(buildPickList(l.kind, request, host, list), 1);
    auto* table = static_cast<Table*>(static_cast<LookUp*>(list.pWindow())->pTable);
    ASSERT_NE(table, nullptr);
    String typed(c.typed);
    table->setConvergeText(typed);
    EXPECT_EQ(DocumentHarness::str(table->record, l.numberField), c.found);
    if (table->record.isBlank()) continue;
    int step = 1;
    Record next = list.view.goOffSet(table->record, step, 0);
    EXPECT_EQ(step == 1 ? DocumentHarness::str(next, l.numberField) : std::string(), c.next);
  }
}

INSTANTIATE_TEST_SUITE_P(Lists, NumberedDocumentList, testing::ValuesIn(kLists),
                         [](const testing::TestParamInfo<NumberedList>& info) { return std::string(info.param.name); });

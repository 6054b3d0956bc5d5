// The packing and link repairs, each over a data directory damaged for it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/admin/SupportRepairs.h"
#include "framework/data/DataBase.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;

namespace {

namespace cc = col::claim;
namespace pc = col::patient;

// Each test damages its own tables, runs one repair and checks the rows left behind along with the
// counts the repair puts into state: found for what it mended, skipped for what it had to leave.
// The harness and the state are new for each test, so counts do not add up across tests.
class TableRepairs : public ::testing::Test {
 protected:
  void SetUp() override { state.dataDirectory = String(d.dataDirectory().c_str()); }

  // The values come in the order of the rows, so comparing the result with a list checks the order
  // as well as which rows are left.
  std::vector<std::string> column(int tableId, int col) {
    std::vector<std::string> values;
    for (Record& r : d.rows(tableId)) values.push_back(DocumentHarness::str(r, col));
    return values;
  }
  // Column 0 is taken as the key, and the first row that has it wins. "(none)" tells a missing row
  // apart from a blank value.
  std::string valueOf(int tableId, const std::string& key, int col) {
    for (Record& r : d.rows(tableId)) {
      if (DocumentHarness::str(r, 0) == key) return DocumentHarness::str(r, col);
    }
    return "(none)";
  }
  std::string patient(const char* key, const char* health, const char* surname = "SMITH") {
    return d.addRow(tbl::kPatient, {{pc::kPatkey, key}, {pc::kHealthno, health}, {pc::kSurname, surname}});
  }
  // An empty patient or referrer key makes a claim without that link. The referrer is empty by
  // default, so the patient tests need not mention it.
  std::string claim(const char* key, const char* patientKey, const char* refer = "") {
    return d.addRow(tbl::kClaim, {{cc::kClaimkey, key}, {cc::kPatkey, patientKey}, {cc::kReferkey, refer}});
  }

  DocumentHarness d;
  SupportState state;
};

// Rows as another program or a crash may leave them: written straight into
// the table, repeated keys too.
void appendRaw(DocumentHarness& d, int tableId, std::initializer_list<std::pair<int, const char*>> values) {
  String path(d.tablePath(tableId).c_str());
  DataBase* t = DataBase::open(path);
  ASSERT_NE(t, nullptr);
  ASSERT_TRUE(t->lock(1));
  // The new row is filled between appendStart and append, and flushed before the lock is released,
  // so that the repair, which runs next, finds it in the table.
  ASSERT_TRUE(t->appendStart());
  for (const auto& [column, text] : values) {
    String value(text);
    t->setString(value, column);
  }
  t->append();
  t->flushTable();
  t->unlock();
  delete t;
}

TEST_F(TableRepairs, PackingDropsARowWhoseKeyRepeatsTheOneBefore) {
  // The first two rows share a key and differ only in column 1. The check below looks at the keys
  // alone, so it does not settle which of the two stays.
  appendRaw(d, tbl::kRefer, {{0, "2000000001"}, {1, "A1"}});
  appendRaw(d, tbl::kRefer, {{0, "2000000001"}, {1, "A2"}});
  appendRaw(d, tbl::kRefer, {{0, "2000000002"}, {1, "B"}});
  reindexTables(state, tbl::kRefer);
  EXPECT_EQ(state.found, 1);
  EXPECT_EQ(column(tbl::kRefer, 0), (std::vector<std::string>{"2000000001", "2000000002"}));

  // A new state is needed here, as the first one already holds a count of 1.
  SupportState clean;
  reindexTables(clean, tbl::kRefer);
  EXPECT_EQ(clean.found, 0) << "nothing left to remove";
}

// Two claims of one missing patient make one placeholder; claims without a
// patient key are left alone and counted.
TEST_F(TableRepairs, MissingPatientsGetOnePlaceholderAndBlankKeysAreCounted) {
  patient("2000000001", "1111111111");
  claim("2000000010", "2000000001");
  claim("2000000011", "2000000099");
  claim("2000000012", "2000000099");
  claim("2000000013", "");
  addMissingPatients(state);
  // found counts placeholders, not claims: two claims name 2000000099, but one row is added. That
  // row takes the missing key itself, so the claims link up without being changed.
  EXPECT_EQ(state.found, 1);
  EXPECT_EQ(column(tbl::kPatient, 0), (std::vector<std::string>{"2000000001", "2000000099"}));
  EXPECT_EQ(valueOf(tbl::kPatient, "2000000099", pc::kSurname), "@QIRA Fix");
  EXPECT_EQ(valueOf(tbl::kPatient, "2000000099", pc::kFirstname), "@QIRA Fix");
  EXPECT_EQ(state.skipped, 1);

  // The claim with the blank patient key is still there on the second run, but it does not count
  // as found.
  SupportState again;
  addMissingPatients(again);
  EXPECT_EQ(again.found, 0) << "a second run finds nothing to mend";
  EXPECT_EQ(d.rows(tbl::kPatient).size(), 2u);
}

TEST_F(TableRepairs, MissingReferrersArePlacedAndClaimsWithoutOneIgnored) {
  d.addRow(tbl::kRefer, {{0, "2000000001"}, {1, "KNOWN"}});
  claim("2000000010", "", "2000000001");
  claim("2000000011", "", "2000000077");
  claim("2000000012", "", "");
  addMissingReferrers(state);
  EXPECT_EQ(state.found, 1);
  EXPECT_EQ(column(tbl::kRefer, 0), (std::vector<std::string>{"2000000001", "2000000077"}));
  EXPECT_EQ(valueOf(tbl::kRefer, "2000000077", col::refer::kSurname), "@QIRA Fix");
  // A blank referrer key is not even counted as skipped, unlike a blank patient key: a claim may
  // do without a referrer.
  EXPECT_EQ(state.skipped, 0);
}

TEST_F(TableRepairs, ItemsOfNoClaimAndNoSuperCodeAreDeleted) {
  claim("2000000010", "");
  d.addRow(tbl::kSupercod, {{0, "2000000020"}, {1, "SC"}});
  // An item's claim key may name a claim or a super code. Item 30 points to claim 10 and item 31
  // to super code 20, so both stay. Item 32 points to 99, which is in neither table, and goes.
  d.addRow(tbl::kService, {{0, "2000000030"}, {col::service::kClaimkey, "2000000010"}});
  d.addRow(tbl::kService, {{0, "2000000031"}, {col::service::kClaimkey, "2000000020"}});
  d.addRow(tbl::kService, {{0, "2000000032"}, {col::service::kClaimkey, "2000000099"}});
  removeOrphanItems(state);
  EXPECT_EQ(state.found, 1);
  EXPECT_EQ(column(tbl::kService, 0), (std::vector<std::string>{"2000000030", "2000000031"}));
}

TEST_F(TableRepairs, ReferrersOfOneNumberBecomeTheFirstAndTheirPatientsAndClaimsFollow) {
  d.addRow(tbl::kRefer, {{0, "2000000001"}, {col::refer::kDoctorno, "123456"}});
  d.addRow(tbl::kRefer, {{0, "2000000002"}, {col::refer::kDoctorno, "123456"}});
  d.addRow(tbl::kRefer, {{0, "2000000003"}, {col::refer::kDoctorno, "123456"}});
  d.addRow(tbl::kRefer, {{0, "2000000004"}, {col::refer::kDoctorno, ""}});
  d.addRow(tbl::kRefer, {{0, "2000000005"}, {col::refer::kDoctorno, ""}});
  // The patient points to the third referrer and the claim to the second, so links to each of the
  // removed rows are checked.
  d.addRow(tbl::kPatient, {{0, "2000000010"}, {pc::kReferkey, "2000000003"}});
  claim("2000000020", "2000000010", "2000000002");
  mergeDuplicateReferrers(state);
  // Two rows are removed but found is 1, so it does not count removed rows: the three referrers
  // sharing 123456 make one finding.
  EXPECT_EQ(state.found, 1);
  EXPECT_EQ(column(tbl::kRefer, 0),
            (std::vector<std::string>{"2000000001", "2000000004", "2000000005"}))
      << "a blank number never merges";
  EXPECT_EQ(valueOf(tbl::kPatient, "2000000010", pc::kReferkey), "2000000001");
  EXPECT_EQ(valueOf(tbl::kClaim, "2000000020", cc::kReferkey), "2000000001");
}

// Both patient merges move every reference to the kept patient: claims,
// their items, visits, laboratory requisitions and appointments.
TEST(TableRepairMerges, MergedPatientsTakeAllTheirRecordsAlong) {
  // Both merges have to pass the same checks. The harness is built inside the loop because the
  // first merge has already mended its own tables.
  for (auto merge : {mergeDuplicatePatients, mergePatientsByHealthNumber}) {
    DocumentHarness h;
    SupportState s;
    auto add = [&h](int t, std::vector<std::pair<int, std::string>> v) { return h.addRow(t, v); };
    add(tbl::kPatient, {{0, "2000000001"}, {pc::kHealthno, "1234567890"}});
    add(tbl::kPatient, {{0, "2000000002"}, {pc::kHealthno, "1234567890"}});
    // These two are alike in having no health number, which must not make them one patient.
    add(tbl::kPatient, {{0, "2000000003"}, {pc::kHealthno, ""}});
    add(tbl::kPatient, {{0, "2000000004"}, {pc::kHealthno, ""}});
    // One row in each table refers to patient 2, the one that will be removed.
    add(tbl::kClaim, {{0, "2000000010"}, {cc::kPatkey, "2000000002"}});
    add(tbl::kService, {{0, "2000000011"}, {col::service::kPatkey, "2000000002"}});
    add(tbl::kVisit, {{0, "2000000012"}, {col::visit::kPatient, "2000000002"}});
    add(tbl::kLabreq, {{0, "2000000013"}, {col::labreq::kPatient, "2000000002"}});
    add(tbl::kSchedule, {{0, "2000000014"}, {col::schedule::kPatient, "2000000002"}});
    merge(s);
    EXPECT_EQ(s.found, 1);
    std::vector<std::string> keys;
    for (Record& r : h.rows(tbl::kPatient)) keys.push_back(DocumentHarness::str(r, 0));
    EXPECT_EQ(keys, (std::vector<std::string>{"2000000001", "2000000003", "2000000004"}));
    // The column that holds the patient differs from table to table. If another table comes to
    // refer to patients, it needs a pair here and a row above, or a merge that leaves its rows
    // behind would go unnoticed.
    const std::pair<int, int> references[] = {{tbl::kClaim, cc::kPatkey},
                                              {tbl::kService, col::service::kPatkey},
                                              {tbl::kVisit, col::visit::kPatient},
                                              {tbl::kLabreq, col::labreq::kPatient},
                                              {tbl::kSchedule, col::schedule::kPatient}};
    // Inside this loop col is the column number, not the namespace of that name.
    for (const auto& [table, col] : references) {
      Record row = h.rows(table)[0];
      EXPECT_EQ(DocumentHarness::str(row, col), "2000000001") << "table " << table;
    }
  }
}

TEST_F(TableRepairs, OneScheduleNotePerDoctorAndDayStays) {
  namespace sn = col::schednot;
  // Rows 1 and 2 share doctor and day, so the second goes although its text differs. Row 3 has
  // another day and row 4 another doctor, and both stay.
  d.addRow(tbl::kSchednot, {{0, "2000000001"}, {sn::kDoctor, "D"}, {sn::kDate, "20240301"}, {sn::kText, "a"}});
  d.addRow(tbl::kSchednot, {{0, "2000000002"}, {sn::kDoctor, "D"}, {sn::kDate, "20240301"}, {sn::kText, "b"}});
  d.addRow(tbl::kSchednot, {{0, "2000000003"}, {sn::kDoctor, "D"}, {sn::kDate, "20240302"}, {sn::kText, "c"}});
  d.addRow(tbl::kSchednot, {{0, "2000000004"}, {sn::kDoctor, "E"}, {sn::kDate, "20240301"}, {sn::kText, "d"}});
  removeDuplicateScheduleNotes(state);
  EXPECT_EQ(state.found, 1);
  EXPECT_EQ(column(tbl::kSchednot, 0), (std::vector<std::string>{"2000000001", "2000000003", "2000000004"}));
}

}  // namespace

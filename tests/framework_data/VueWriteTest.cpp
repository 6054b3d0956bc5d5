/*
 * Exercises Vue::write, from the caller's record through checks, numbering and row locks to the
 * stored rows. A test builds a view with patientView, fills a record with patient and passes both
 * to the write helper, which keeps the answered position in the field member. Results are then
 * read back with column and counter, which open the tables afresh, and from frame->actions, the
 * list of announced changes. Some tests start a child process that locks a row or adds records at
 * the same time; two named events keep parent and child in step.
 */
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CounterFrame.h"
#include "DataChild.h"
#include "DataFixture.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/data/Question.h"
#include "framework/data/Vue.h"

namespace {

constexpr long kChar = Link::linkCharacter;
constexpr long kRelate0 = 0x00400000;
// Puts a field in unique group 0, which is checked with the first entry of the view's
// uniqueIndexes.
constexpr long kUnique0 = 0x80000000;

std::string text(const String& s) { return s.pText(); }

// Patients (table 0) with the code table (table 1) related by the patient's
// code; new patient keys come from the counter table.
class Writes : public DataLayerTest {
 protected:
  void SetUp() override {
    DataLayerTest::SetUp();
    counterPath = createTable("ODOMETER", {{"COUNT", 'C', 10, 0}}, {});
    {
      auto counter = open(counterPath);
      // The counter holds the last number handed out, so the first new patient becomes 101.
      appendRow(*counter, {"100"});
    }
    // The order of the indexes matters: views and helpers use index 0 for the key, and the unique
    // check uses index 1 for the name.
    patientPath = createTable("PATIENT", {{"KEY", 'C', 10, 0}, {"NAME", 'C', 20, 0}, {"CODE", 'C', 5, 0}},
                              {{"KEY", "KEY", false, false}, {"NAME", "NAME", false, false}});
    codePath = createTable("CODE", {{"KEY", 'C', 5, 0}, {"TEXT", 'C', 20, 0}}, {{"KEY", "KEY", false, false}});
    frame = std::make_unique<CounterFrame>(counterPath);
  }
  void TearDown() override {
    // The frame works on the counter table, so it goes before the fixture's own data is torn down.
    frame.reset();
    DataLayerTest::TearDown();
  }

  // existCheck: a patient's code must exist; else a missing code is added.
  Vue patientView(bool existCheck) {
    Vue view;
    List l(1);
    // When field 0 is empty the record counts as new and takes a counter number or the key given
    // to write.
    l.insert(new Link(0, kChar | Link::linkAutoKey, 0, 0, 0));
    l.insert(new Link(1, kChar | Link::linkRequired | kUnique0, 1, 0, 0));
    // Field 2 is the patient's code and, through the next link, also the key column of the code
    // table, so a code row that has to be added gets its key from the patient record.
    l.insert(new Link(2, kChar | kRelate0 | (existCheck ? 0L : static_cast<long>(Link::linkNoExistCheck)), 2, 0, 0));
    l.insert(new Link(2, kChar, 0, 1, 0));
    l.insert(new Link(3, kChar, 1, 1, 0));
    view.setLinks(l);
    List p(1);
    p.insert(new String(patientPath.c_str()));
    p.insert(new String(codePath.c_str()));
    view.setDataBases(p);
    view.body()->indexNumber = 0;
    // Index 1 is NAME, so two patients may not share a name.
    view.body()->uniqueIndexes = {1};
    return view;
  }

  // A null key leaves field 0 unset and makes the record new; with a key, write takes it for a row
  // that already exists.
  static Record patient(const char* key, const char* name, const char* code, const char* codeText) {
    Record rec;
    if (key) rec.setString(String(key), 0);
    rec.setString(String(name), 1);
    rec.setString(String(code), 2);
    rec.setString(String(codeText), 3);
    return rec;
  }

  // Field n of the row with the key, or "(none)".
  std::string column(const std::string& path, const char* key, int n) {
    // A table object of its own reads what is stored, whatever row the view stands on.
    auto table = open(path);
    table->selectIndex(0);
    String k(key);
    if (!table->seekExact(k, 1)) return "(none)";
    return text(table->getString(n));
  }

  std::string counter() {
    auto table = open(counterPath);
    table->goTop();
    return text(table->getString(0));
  }

  VueCode write(Vue& view, Record& rec, const char* given = "") {
    VueCode code = vcOk;
    // No test expects -5, so a position left over from an earlier write cannot pass for an answer
    // of this one.
    field = -5;
    String key(given);
    // An empty given key asks the counter for a number. The null window means that nobody is asked
    // to complete the record.
    view.write(rec, code, field, key, nullptr);
    return code;
  }

  std::string counterPath, patientPath, codePath;
  std::unique_ptr<CounterFrame> frame;
  // Where the last write stopped. Its meaning depends on the code: a record field for vcRequired
  // and vcUnique, a table number for vcNotWritten, and -1 for vcRelated.
  int field = 0;
};

}  // namespace

TEST_F(Writes, NewRecordTakesTheNextCounterNumberAndAddsItsMissingRelatedRow) {
  Vue view = patientView(false);
  Record rec = patient(nullptr, "Ann", "C1", "First");
  EXPECT_EQ(write(view, rec), vcOk);
  // The key is also put into the caller's record, so writing the same record again changes the row
  // instead of adding another.
  EXPECT_EQ(text(rec.getString(0)), "101");
  EXPECT_EQ(column(patientPath, "101", 1), "Ann");
  EXPECT_EQ(column(codePath, "C1", 1), "First");
  EXPECT_EQ(counter(), "101") << "the counter row holds the number handed out";
  // The primary table is announced first, then the related one.
  ASSERT_EQ(frame->actions.size(), 2u);
  EXPECT_EQ(frame->actions[0].key, "101");
  EXPECT_EQ(frame->actions[0].kind, raAdded);
  EXPECT_EQ(frame->actions[0].tableId, view.pDataBaseAt(0, 0)->dataBaseId());
  EXPECT_EQ(frame->actions[1].key, "C1");
  EXPECT_EQ(frame->actions[1].kind, raAdded);
}

TEST_F(Writes, GivenKeyIsStoredWithoutAskingANumber) {
  Vue view = patientView(false);
  Record rec = patient(nullptr, "Bob", "C1", "First");
  EXPECT_EQ(write(view, rec, "X1"), vcOk);
  EXPECT_EQ(text(rec.getString(0)), "X1");
  EXPECT_EQ(column(patientPath, "X1", 1), "Bob");
  EXPECT_EQ(counter(), "100");
}

TEST_F(Writes, UnchangedRelatedRowIsLeftAlone) {
  Vue view = patientView(false);
  Record rec = patient(nullptr, "Ann", "C1", "First");
  ASSERT_EQ(write(view, rec), vcOk);
  // Drops the two announcements of the first write, so the count below belongs to the second
  // alone.
  frame->actions.clear();
  rec.setString(String("Anne"), 1);
  EXPECT_EQ(write(view, rec), vcOk);
  EXPECT_EQ(column(patientPath, "101", 1), "Anne");
  ASSERT_EQ(frame->actions.size(), 1u) << "the code row did not change";
  EXPECT_EQ(frame->actions[0].kind, raChanged);
  EXPECT_EQ(counter(), "101") << "an existing record takes no number";
}

TEST_F(Writes, ChecksRefuseBeforeAnythingIsWritten) {
  Vue view = patientView(false);
  Record ann = patient(nullptr, "Ann", "C1", "First");
  ASSERT_EQ(write(view, ann), vcOk);

  Record twin = patient(nullptr, "Ann", "C1", "First");
  EXPECT_EQ(write(view, twin), vcUnique) << "a unique group refuses a second Ann";
  EXPECT_EQ(field, 1);
  Record nameless = patient(nullptr, "", "C1", "First");
  EXPECT_EQ(write(view, nameless), vcRequired);
  EXPECT_EQ(field, 1);
  // The strict view has no linkNoExistCheck, so the missing code C9 refuses the record, where the
  // other view would add the code.
  Vue strict = patientView(true);
  Record unknown = patient(nullptr, "Cid", "C9", "");
  EXPECT_EQ(write(strict, unknown), vcRelated);
  EXPECT_EQ(field, -1);
  EXPECT_EQ(counter(), "101") << "refused records take no number";
  EXPECT_EQ(column(codePath, "C9", 1), "(none)");
}

TEST_F(Writes, RowCheckThatFailsIsReported) {
  Vue view = patientView(false);
  // Key 999 marks the record as existing, but no such row is stored. The write fails and does not
  // add it as new.
  Record gone = patient("999", "Zed", "C1", "First");
  EXPECT_EQ(write(view, gone), vcNotWritten);
  EXPECT_EQ(field, 0) << "the table where the write stopped";
  EXPECT_EQ(column(patientPath, "999", 1), "(none)");
  EXPECT_TRUE(frame->actions.empty());

  String none;
  // This form returns neither code nor position; the result has to be fetched with writeCode.
  view.write(gone, none);
  EXPECT_EQ(view.writeCode(), vcNotWritten) << "the short form tells it too";
}

TEST_F(Writes, RefusedNumberWritesNothing) {
  Vue view = patientView(false);
  frame->refuseNumbers = true;
  Record rec = patient(nullptr, "Ann", "C1", "First");
  EXPECT_EQ(write(view, rec), vcNotWritten);
  // After a refused number the caller's record comes back blank, so its contents are gone for a
  // second try.
  EXPECT_TRUE(rec.isBlank());
  EXPECT_EQ(column(codePath, "C1", 1), "(none)");
}

TEST_F(Writes, RefusedLockIsReported) {
  Vue view = patientView(false);
  Record rec = patient(nullptr, "Ann", "C1", "First");
  ASSERT_EQ(write(view, rec), vcOk);
  // The row has to be out of this process before the child opens the table and locks it.
  DataBase::flush();
  NamedEvent locked("locked");
  NamedEvent release("release");
  ChildProcess child(ownProgram(), "hold-lock \"" + data.path() + "\" \"" + patientPath + "\" 101 " + locked.name() +
                                       " " + release.name());
  // The child signals once it holds the lock; writing earlier could succeed and prove nothing.
  ASSERT_TRUE(locked.wait(30000));
  rec.setString(String("Anne"), 1);
  EXPECT_EQ(write(view, rec), vcNotWritten);
  EXPECT_EQ(field, 0);
  EXPECT_EQ(answerer->asked.size(), 1u) << "the lock question was asked and cancelled";
  // The child keeps the lock until this event, then ends with exit code 0.
  release.set();
  EXPECT_EQ(child.wait(30000), 0u);
  EXPECT_EQ(column(patientPath, "101", 1), "Ann");
}

// The table itself refuses the record (a unique tag the view does not
// check): the write says so instead of answering written.
TEST_F(Writes, RecordTheTableRefusesIsNotTakenAsWritten) {
  // Takes the place of the usual patient table before the view is built. CODE is now a unique
  // index, but the view still checks only index 1, the name.
  patientPath = createTable("UPATIENT", {{"KEY", 'C', 10, 0}, {"NAME", 'C', 20, 0}, {"CODE", 'C', 5, 0}},
                            {{"KEY", "KEY", false, false}, {"NAME", "NAME", false, false}, {"CODE", "CODE", true, false}});
  Vue view = patientView(false);
  Record first = patient(nullptr, "Ann", "C1", "First");
  ASSERT_EQ(write(view, first), vcOk);
  // Bob is a new name and passes the view's check; the shared code C1 is what the table refuses.
  Record second = patient(nullptr, "Bob", "C1", "First");
  EXPECT_EQ(write(view, second), vcNotWritten);
  EXPECT_EQ(field, 0);
  DataBase::flush();
  auto table = open(patientPath);
  table->selectIndex(1);
  String name("Bob");
  EXPECT_FALSE(table->seekExact(name, 1)) << "no such record was written";
}

// Two workstations add records to one table at the same moment: each new
// key is a counter number that only one of them gets.
TEST_F(Writes, TwoProcessesNumberNewRecordsWithoutDuplicates) {
  constexpr int kEach = 12;
  // Both processes want the same counter row, so lock questions are to be expected; answering
  // retry keeps a busy row from ending a write.
  answerer->script = [](const Asked&) { return static_cast<int>(Question::answerRetry); };
  DataBase::flush();
  NamedEvent ready("ready");
  NamedEvent go("go");
  ChildProcess child(ownProgram(), "number \"" + data.path() + "\" \"" + counterPath + "\" \"" + patientPath + "\" " +
                                       std::to_string(kEach) + " " + ready.name() + " " + go.name());
  ASSERT_TRUE(ready.wait(30000));
  // The child has reported ready and waits for this event, so both processes add their records
  // during the same stretch of time.
  go.set();
  Vue view;
  {
    // Only key and name are linked, without relation or unique group, so the counter is what the
    // two processes compete for.
    List l(1);
    l.insert(new Link(0, kChar | Link::linkAutoKey, 0, 0, 0));
    l.insert(new Link(1, kChar, 1, 0, 0));
    view.setLinks(l);
    List p(1);
    p.insert(new String(patientPath.c_str()));
    view.setDataBases(p);
    view.body()->indexNumber = 0;
  }
  int written = 0;
  for (int i = 0; i < kEach; ++i) {
    Record rec;
    rec.setString(String(("parent " + std::to_string(i)).c_str()), 1);
    String none;
    view.write(rec, none);
    if (view.writeCode() == vcOk) ++written;
  }
  EXPECT_EQ(written, kEach);
  EXPECT_EQ(child.wait(60000), 0u) << "the child wrote all its records";

  std::set<std::string> keys;
  auto table = open(patientPath);
  table->selectIndex(0);
  table->goTop();
  int rows = 0;
  // Twenty-four rows are expected; the limit of 100 ends the loop should the walk never reach the
  // end.
  while (!table->isEof() && rows < 100) {
    ++rows;
    keys.insert(text(table->getString(0)));
    String k = table->getString(0);
    // skip writes back the steps it took, so the count starts at 1 for each row and any other
    // result ends the walk.
    int one = 1;
    table->skip(k, one, 0);
    if (one != 1) break;
  }
  // Twelve records from each process make 24 rows. As many different keys mean no duplicates, and
  // a counter at 100 + 24 = 124 means no number was skipped.
  EXPECT_EQ(rows, 2 * kEach);
  EXPECT_EQ(keys.size(), static_cast<std::size_t>(2 * kEach)) << "no key was handed out twice";
  EXPECT_EQ(counter(), std::to_string(100 + 2 * kEach));
}

TEST_F(Writes, RefusedLockOfARelatedRowWritesNoTableAtAll) {
  Vue view = patientView(false);
  Record rec = patient(nullptr, "Ann", "C1", "First");
  ASSERT_EQ(write(view, rec), vcOk);
  DataBase::flush();
  NamedEvent locked("locked");
  NamedEvent release("release");
  ChildProcess child(ownProgram(), "hold-lock \"" + data.path() + "\" \"" + codePath + "\" C1 " + locked.name() + " " +
                                       release.name());
  ASSERT_TRUE(locked.wait(30000));
  frame->actions.clear();
  // Both the patient row and its code row change, so the write needs both locks, and the child
  // holds the one on C1.
  rec.setString(String("Anne"), 1);
  rec.setString(String("Changed"), 3);
  EXPECT_EQ(write(view, rec), vcNotWritten);
  EXPECT_EQ(field, 1);
  release.set();
  EXPECT_EQ(child.wait(30000), 0u);
  EXPECT_EQ(column(patientPath, "101", 1), "Ann") << "the patient row waits for its code row";
  EXPECT_EQ(column(codePath, "C1", 1), "First");
  EXPECT_TRUE(frame->actions.empty());
  // The refused write left the record's key and new values in place, so the same record can be
  // written again as it is.
  EXPECT_EQ(write(view, rec), vcOk) << "once the row is free the write goes through";
  EXPECT_EQ(column(patientPath, "101", 1), "Anne");
  EXPECT_EQ(column(codePath, "C1", 1), "Changed");
}

namespace {

// Completes a record when the view asks before writing it.
class Stamper : public Object {
 public:
  // The event carries the address of the record being written, so a change made here reaches the
  // tables. Field 3 is the text of the code row.
  void onWrite(Event& e) {
    auto* rec = reinterpret_cast<Record*>(e.lParam);
    rec->setString(String("Stamped"), 3);
    ++calls;
  }
  int calls = 0;
};

}  // namespace

TEST_F(Writes, WindowCompletesTheRecordBeforeItIsWritten) {
  Vue view = patientView(false);
  // The form's callback keeps the address of the stamper. Declared first, the stamper is destroyed
  // last and outlives the form.
  Stamper stamper;
  Window form;
  form.insertCallBack(CallBack(&Stamper::onWrite, &stamper, evWrite));
  // The code text is left empty, so the text found in the code row can only come from the handler.
  Record rec = patient(nullptr, "Ann", "C1", "");
  VueCode code = vcOk;
  String none;
  view.write(rec, code, field, none, &form);
  EXPECT_EQ(code, vcOk);
  EXPECT_EQ(stamper.calls, 1);
  EXPECT_EQ(column(codePath, "C1", 1), "Stamped");
}

TEST_F(Writes, UnlinkedWriteTouchesThePrimaryTableOnly) {
  Vue view = patientView(false);
  // The switch is static and would stay on for later tests, so it is set back below. The check in
  // between is an EXPECT, which lets the test run on to that line even when it fails.
  Qel::doUnLink = 1;
  Record rec = patient(nullptr, "Ann", "C5", "Fifth");
  EXPECT_EQ(write(view, rec), vcOk);
  Qel::doUnLink = 0;
  EXPECT_EQ(column(patientPath, "101", 2), "C5");
  EXPECT_EQ(column(codePath, "C5", 1), "(none)");
}

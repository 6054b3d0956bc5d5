/*
 * Queues record actions on the MDI frame, runs idle steps by hand and checks what the child
 * documents received. recordAction puts an action in the frame's queue; an idle step takes one
 * from it and hands it to the children, which keep it in their actions list. The last test lets a
 * view write to tables in a data folder of its own, so that the actions come from the data layer
 * instead of from a direct call. Delivery depends on idle steps, so the number and place of the
 * Qel::idle() calls is part of what is tested.
 */
#include <span>
#include <string>

#include "framework/data/Link.h"
#include "framework/data/Vue.h"
#include "platform/xbase/TableCreator.h"
#include "tests/framework_mdi/MdiFixture.h"
#include "tests/harness/DataFolder.h"

namespace {

// Joins the keys in order of arrival, so one comparison checks both count and order: K1 then K2
// gives "K1,K2", and a child that received nothing gives an empty string.
std::string keysOf(const RecordingChild* child) {
  std::string out;
  for (const auto& a : child->actions) out += (out.empty() ? "" : ",") + a.key;
  return out;
}

// A data directory of its own with a patient table and a code table, and
// the data layer started on it.
class PatientFolder {
 public:
  PatientFolder() {
    patients = create("PATIENT", {{"KEY", 'C', 10, 0}, {"NAME", 'C', 20, 0}, {"CODE", 'C', 5, 0}},
                      {{"KEY", "KEY", false, false}, {"NAME", "NAME", false, false}});
    codes = create("CODE", {{"KEY", 'C', 5, 0}, {"TEXT", 'C', 20, 0}}, {{"KEY", "KEY", false, false}});
  }

  // Patients with their code (table 1), related by the patient's code; a
  // missing code row is added with the patient. New patients take the key
  // given to the write.
  Vue patientView() {
    constexpr long kChar = Link::linkCharacter;
    constexpr long kRelate0 = 0x00400000;
    Vue view;
    List l(1);
    // The first argument matches the positions used in patient(), the third is the field and the
    // fourth the table. Position 2 is linked twice, to CODE in table 0 and to KEY in table 1, so a
    // code such as "C1" lands in both rows and relates them.
    l.insert(new Link(0, kChar | Link::linkAutoKey, 0, 0, 0));
    l.insert(new Link(1, kChar, 1, 0, 0));
    l.insert(new Link(2, kChar | kRelate0 | Link::linkNoExistCheck, 2, 0, 0));
    l.insert(new Link(2, kChar, 0, 1, 0));
    l.insert(new Link(3, kChar, 1, 1, 0));
    view.setLinks(l);
    List p(1);
    p.insert(new String(patients.c_str()));
    p.insert(new String(codes.c_str()));
    view.setDataBases(p);
    view.body()->indexNumber = 0;
    return view;
  }

  // A new patient: the key is given to the write.
  static Record patient(const char* name, const char* code, const char* codeText) {
    Record rec;
    rec.setString(String(name), 1);
    rec.setString(String(code), 2);
    rec.setString(String(codeText), 3);
    return rec;
  }

  kvo::test::DataFolder folder{"kvomdi-"};
  std::string patients, codes;

 private:
  std::string create(const char* name, std::initializer_list<xbase::FieldSpec> fields,
                     std::initializer_list<xbase::TagSpec> tags) {
    const std::string path = folder.path(name);
    // The spans point into the caller's initializer lists, which live until the call to create()
    // ends; nothing here may keep them longer.
    xbase::createTable(path.c_str(), std::span<const xbase::FieldSpec>(fields.begin(), fields.size()),
                       std::span<const xbase::TagSpec>(tags.begin(), tags.size()));
    return path;
  }
};

}  // namespace

TEST_F(MdiTest, RecordActionsReachEveryChildOnePerIdleStepInOrder) {
  RecordingChild* a = newChild("a");
  RecordingChild* b = newChild("b");
  String first("K1"), second("K2");
  frame()->recordAction(first, raChanged, 8);
  frame()->recordAction(second, raDeleted, 9);
  EXPECT_EQ(Qel::onIdle, 1) << "queued work asks for idle steps";
  EXPECT_TRUE(a->actions.empty()) << "nothing is delivered before the idle step";
  Qel::idle();
  EXPECT_EQ(keysOf(a), "K1");
  EXPECT_EQ(keysOf(b), "K1");
  EXPECT_EQ(Qel::onIdle, 1);
  Qel::idle();
  EXPECT_EQ(keysOf(a), "K1,K2");
  EXPECT_EQ(keysOf(b), "K1,K2");
  ASSERT_EQ(b->actions.size(), 2u);
  EXPECT_EQ(b->actions[1].kind, raDeleted);
  EXPECT_EQ(b->actions[1].tableId, 9);
  // Two steps emptied the queue, yet the replay takes a third to find it empty and drop its
  // callback, and a fourth before onIdle falls to 0.
  Qel::idle();
  EXPECT_EQ(frame()->pIdleCallBack, nullptr) << "an empty queue ends the replay";
  Qel::idle();
  EXPECT_EQ(Qel::onIdle, 0) << "the loop may sleep again";
  EXPECT_EQ(a->actions.size(), 2u);
}

TEST_F(MdiTest, ActionQueuedDuringTheReplayComesInALaterStep) {
  RecordingChild* a = newChild("a");
  RecordingChild* b = newChild("b");
  String again("K2");
  a->onAction = [&] {
    // Queues K2 on the first delivery alone; without the size check the arrival of K2 would queue
    // another action, and so on without end.
    if (a->actions.size() == 1) frame()->recordAction(again, raAdded, 3);
  };
  String first("K1");
  frame()->recordAction(first, raAdded, 3);
  Qel::idle();
  EXPECT_EQ(keysOf(a), "K1");
  EXPECT_EQ(keysOf(b), "K1");
  Qel::idle();
  EXPECT_EQ(keysOf(a), "K1,K2");
  EXPECT_EQ(keysOf(b), "K1,K2");
}

TEST_F(MdiTest, ChildClosedByAnotherDuringTheReplayIsLeftOut) {
  RecordingChild* a = newChild("a");
  RecordingChild* b = newChild("b");
  RecordingChild* c = newChild("c");
  // The guard tells whether b still exists, so the callback closes it once and never calls through
  // a pointer to a child that is gone.
  WindowGuard gb(b);
  a->onAction = [&] {
    if (gb.alive()) b->close();
  };
  String key("K1");
  frame()->recordAction(key, raDeleted, 1);
  Qel::idle();
  EXPECT_FALSE(gb.alive());
  EXPECT_EQ(keysOf(a), "K1");
  EXPECT_EQ(keysOf(c), "K1");
}

TEST_F(MdiTest, OneViewWriteOverTwoTablesIsReplayedInTwoIdleSteps) {
  PatientFolder data;
  ASSERT_EQ(Qel::cbOpenFailure, 0) << "the engine library did not bind";
  RecordingChild* a = newChild("a");
  RecordingChild* b = newChild("b");
  Vue view = data.patientView();
  Record rec = PatientFolder::patient("Ann", "C1", "First");
  String key("X1");
  view.write(rec, key);
  ASSERT_EQ(view.writeCode(), vcOk);
  ASSERT_EQ(frame()->recordActions.pObject(1) != nullptr, true) << "the write was announced to the frame";
  EXPECT_TRUE(a->actions.empty());
  Qel::idle();
  ASSERT_EQ(a->actions.size(), 1u);
  EXPECT_EQ(a->actions[0].key, "X1");
  EXPECT_EQ(a->actions[0].kind, raAdded);
  EXPECT_EQ(a->actions[0].tableId, view.pDataBaseAt(0, 0)->dataBaseId());
  EXPECT_EQ(keysOf(b), "X1");
  // The code row "C1" did not exist, so the same write added it as well, and that second action
  // waits for a step of its own.
  Qel::idle();
  EXPECT_EQ(keysOf(a), "X1,C1");
  EXPECT_EQ(keysOf(b), "X1,C1");
  EXPECT_EQ(a->actions[1].tableId, view.pDataBaseAt(1, 0)->dataBaseId());

  Qel::doRecordAction = 0;
  Record other = PatientFolder::patient("Bob", "C2", "Second");
  String otherKey("X2");
  view.write(other, otherKey);
  // Set back before the assertion, which would leave the test on failure and keep announcements
  // switched off for the tests that follow.
  Qel::doRecordAction = 1;
  ASSERT_EQ(view.writeCode(), vcOk);
  for (int i = 0; i < 3; ++i) Qel::idle();
  EXPECT_EQ(keysOf(a), "X1,C1") << "with the switch clear nothing is announced";
  EXPECT_EQ(frame()->recordActions.pObject(1), nullptr);
}

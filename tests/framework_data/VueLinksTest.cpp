#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "CounterFrame.h"
#include "DataFixture.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/data/Vue.h"

namespace {

constexpr long kChar = Link::linkCharacter;
constexpr long kNumber = Link::linkNumeric;
constexpr long kRelate0 = 0x00400000;

std::string text(const String& s) { return s.pText(); }

List paths(std::initializer_list<std::string> given) {
  List list(1);
  for (const std::string& path : given) list.insert(new String(path.c_str()));
  return list;
}

// Patients, each with the key of the head of the family (a patient too) and
// a scrambled health number; codes; the items of claims.
class Links : public DataLayerTest {
 protected:
  void SetUp() override {
    DataLayerTest::SetUp();
    counterPath = createTable("ODOMETER", {{"COUNT", 'C', 10, 0}}, {});
    patientPath = createTable("PATIENT",
                              {{"KEY", 'C', 10, 0}, {"NAME", 'C', 20, 0}, {"HEAD", 'C', 10, 0},
                               {"HEALTH", 'C', 12, 0}, {"CODE", 'C', 5, 0}},
                              {{"KEY", "KEY", false, false}});
    codePath = createTable("CODE", {{"KEY", 'C', 5, 0}, {"TEXT", 'C', 20, 0}}, {{"KEY", "KEY", false, false}});
    itemPath = createTable("ITEM",
                           {{"KEY", 'C', 10, 0}, {"CLAIM", 'C', 10, 0}, {"CODE", 'C', 5, 0}, {"FEE", 'N', 8, 0}},
                           {{"KEY", "KEY", false, false}});
    {
      auto counter = open(counterPath);
      appendRow(*counter, {"700"});
      auto patients = open(patientPath);
      appendRow(*patients, {"P1", "Ann", "", "", "A"});
      appendRow(*patients, {"P2", "Bob", "P1", "", "A"});
      appendRow(*patients, {"P3", "Cy", "P1", "", "B"});
      auto codes = open(codePath);
      appendRow(*codes, {"A", "Active"});
      appendRow(*codes, {"B", "Billed"});
    }
    DataBase::flush();
    frame = std::make_unique<CounterFrame>(counterPath);
  }
  void TearDown() override {
    frame.reset();
    DataLayerTest::TearDown();
  }

  Vue view(std::initializer_list<Link> given, std::initializer_list<std::string> tables) {
    Vue v;
    List l(1);
    for (const Link& link : given) l.insert(new Link(link));
    v.setLinks(l);
    List p = paths(tables);
    v.setDataBases(p);
    v.body()->indexNumber = 0;
    return v;
  }

  // Column n of the row with the key, or "(none)".
  std::string column(const std::string& path, const char* key, int n) {
    auto table = open(path);
    table->selectIndex(0);
    String k(key);
    if (!table->seekExact(k, 1)) return "(none)";
    return text(table->getString(n));
  }

  VueCode write(Vue& v, Record& rec, int& field) {
    VueCode code = vcOk;
    String none;
    v.write(rec, code, field, none, nullptr);
    return code;
  }

  std::string counterPath, patientPath, codePath, itemPath;
  std::unique_ptr<CounterFrame> frame;
};

}  // namespace

// A copy-from link fills its field from another field of the record just
// before the column is written: a text for character columns, a number for
// numeric ones; the record keeps the copied values.
TEST_F(Links, CopyFromLinksWriteAnotherFieldsValue) {
  Vue items = view({Link(0, kChar | Link::linkAutoKey, 0, 0, 0), Link(4, kChar | Link::linkCopyFrom, 1, 0, 6),
                    Link(2, kChar, 2, 0, 0), Link(3, kNumber | Link::linkCopyFrom, 3, 0, 7)},
                   {itemPath});
  Record rec;
  rec.setString(String("C9"), 6);  // the claim the owner's statement belongs to
  rec.setLong(1500, 7);            // the fee it carries
  rec.setString(String("A001"), 2);
  int field = -1;
  ASSERT_EQ(write(items, rec, field), vcOk);
  const std::string key = text(rec.getString(0));
  EXPECT_EQ(key, "701");
  EXPECT_EQ(column(itemPath, key.c_str(), 1), "C9");
  EXPECT_EQ(column(itemPath, key.c_str(), 3), "1500");
  EXPECT_EQ(text(rec.getString(4)), "C9") << "the record holds the copied text";
  EXPECT_EQ(rec.getLong(3), 1500) << "and the copied number";
}

// A scrambled column is stored scrambled and loads plain.
TEST_F(Links, ScrambledColumnsAreStoredScrambledAndLoadPlain) {
  Vue patients = view({Link(0, kChar, 0, 0, 0), Link(1, kChar, 1, 0, 0), Link(3, Link::linkScrambled, 3, 0, 0)},
                      {patientPath});
  String key("P2");
  int found = 0;
  Record rec = patients.seek(key, found);
  ASSERT_EQ(found, 1);
  rec.setString(String("1234567890"), 3);
  int field = -1;
  ASSERT_EQ(write(patients, rec, field), vcOk);
  const std::string stored = column(patientPath, "P2", 3);
  EXPECT_NE(stored, "1234567890");
  EXPECT_EQ(stored, text(String("1234567890").crypt(0)));
  Vue again = view({Link(0, kChar, 0, 0, 0), Link(3, Link::linkScrambled, 3, 0, 0)}, {patientPath});
  Record loaded = again.seek(key, found);
  EXPECT_EQ(text(loaded.getString(3)), "1234567890");
}

// A related table that is the primary table itself (the head of a family):
// loading it moves their shared row, and with the shared-primary flag the
// primary row is put back afterwards, so walks go on from the record.
TEST_F(Links, ASharedPrimaryRelationPutsThePrimaryRowBack) {
  for (long shared : {static_cast<long>(Link::linkSharedPrimary), 0L}) {
    SCOPED_TRACE(shared ? "shared primary" : "without the flag");
    Vue family = view({Link(0, kChar, 0, 0, 0), Link(1, kChar, 1, 0, 0), Link(2, kChar | kRelate0 | shared, 2, 0, 0),
                       Link(2, kChar, 0, 1, 0), Link(4, kChar, 1, 1, 0)},
                      {patientPath, patientPath});
    String key("P2");
    int found = 0;
    Record bob = family.seek(key, found);
    ASSERT_EQ(found, 1);
    EXPECT_EQ(text(bob.getString(4)), "Ann") << "the head's name";
    EXPECT_EQ(text(family.pDataBaseAt(0, 0)->getString(0)), shared ? "P2" : "P1");
  }
}

// With every link of a relation left out of the existence check, a write
// positions the related table by the relation itself (a missing row is
// then added), unless the relation says the table stays where it is: then
// the row it stands on is not the record's and the write stops before it
// has written anything.
TEST_F(Links, ANoExistPositionRelationLeavesTheRelatedTableWhereItIs) {
  const struct {
    long stay;
    const char* patient;
    const char* name;
    const char* code;
    const char* newCode;
  } cases[] = {{0L, "P3", "Cy", "B", "X"}, {static_cast<long>(Link::linkNoExistPosition), "P2", "Bob", "A", "Y"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stay ? "stays" : "positioned");
    Vue patients =
        view({Link(0, kChar, 0, 0, 0), Link(1, kChar, 1, 0, 0),
              Link(2, kChar | kRelate0 | Link::linkNoExistCheck | c.stay, 4, 0, 0), Link(2, kChar, 0, 1, 0),
              Link(3, kChar, 1, 1, 0)},
             {patientPath, codePath});
    String key(c.patient);
    int found = 0;
    Record rec = patients.seek(key, found);
    DataBase* codes = patients.pDataBaseAt(1, 0);
    ASSERT_EQ(text(codes->getString(0)), c.code) << "loading stands the codes on the patient's";
    rec.setString(String(c.newCode), 2);
    rec.setString(String("New code"), 3);
    rec.setString(String("Renamed"), 1);
    VueCode checked = vcOk;
    int field = -1;
    ASSERT_EQ(patients.checkExist(rec, checked, field), 0);
    EXPECT_EQ(codes->isEof() ? std::string("(end)") : text(codes->getString(0)), c.stay ? c.code : "(end)");
    const VueCode written = write(patients, rec, field);
    if (c.stay) {
      EXPECT_EQ(written, vcNotWritten);
      EXPECT_EQ(field, 1) << "the codes table stopped the write";
      EXPECT_EQ(column(patientPath, c.patient, 1), c.name) << "nothing was written: every row is locked before any";
      EXPECT_EQ(column(codePath, c.newCode, 1), "(none)");
      EXPECT_EQ(column(codePath, c.code, 1), "Active");
    } else {
      EXPECT_EQ(written, vcOk);
      EXPECT_EQ(column(patientPath, c.patient, 1), "Renamed");
      EXPECT_EQ(column(codePath, c.newCode, 1), "New code") << "the missing code row is added";
    }
  }
}

// Every table a write changes is announced with its relating key; a record
// is affected by an announcement when that key is its relating field of any
// of the view's tables.
TEST_F(Links, RecordAffectedAnswersForTheAnnouncedKeys) {
  Vue patients = view({Link(0, kChar, 0, 0, 0), Link(1, kChar, 1, 0, 0), Link(2, kChar | kRelate0, 4, 0, 0),
                       Link(2, kChar, 0, 1, 0), Link(3, kChar, 1, 1, 0)},
                      {patientPath, codePath});
  String key("P2");
  int found = 0;
  Record bob = patients.seek(key, found);
  ASSERT_EQ(text(bob.getString(2)), "A");
  bob.setString(String("Robert"), 1);
  bob.setString(String("Attending"), 3);
  frame->actions.clear();
  int field = -1;
  ASSERT_EQ(write(patients, bob, field), vcOk);
  ASSERT_EQ(frame->actions.size(), 2u) << "the patient and the changed code";
  EXPECT_EQ(frame->actions[0].key, "P2");
  EXPECT_EQ(frame->actions[1].key, "A");

  String p3("P3");
  Record cy = patients.seek(p3, found);
  String p1("P1");
  Record ann = patients.seek(p1, found);
  const struct {
    const char* who;
    Record* rec;
    bool byPatient, byCode;
  } cases[] = {{"Bob", &bob, true, true}, {"Ann, code A", &ann, false, true}, {"Cy, code B", &cy, false, false}};
  for (const auto& c : cases) {
    String byPatient(frame->actions[0].key.c_str());
    String byCode(frame->actions[1].key.c_str());
    EXPECT_EQ(patients.recordAffected(*c.rec, byPatient) != 0, c.byPatient) << c.who;
    EXPECT_EQ(patients.recordAffected(*c.rec, byCode) != 0, c.byCode) << c.who;
  }
}

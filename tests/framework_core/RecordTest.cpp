/*
 * Checks Record, a row of numbered fields that are each empty, a String or a Long. Field 0 is the
 * key: blankness, comparison and hash rest on its text. Reading a field as the wrong kind gives an
 * empty text or zero, never a conversion. Copies own their field objects but share the text
 * bodies.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/core/Record.h"

namespace {

std::string text(const String& s) { return s.pText(); }

// A null entry sets nothing but still uses up its number, so {"K", nullptr, "b"} puts "b" in field
// 2 and leaves field 1 empty.
Record make(std::initializer_list<const char*> fields) {
  Record r;
  int n = 0;
  for (const char* f : fields) {
    if (f) r.setString(String(f), n);
    ++n;
  }
  return r;
}

}  // namespace

TEST(Record, FieldsKeepTheirKind) {
  Record r;
  r.setString(String("12"), 3);
  r.setLong(12, 4);
  EXPECT_EQ(r.getLong(3), 0);
  EXPECT_EQ(text(r.getString(3)), "12");
  EXPECT_EQ(r.getString(4).length(), 0u);
  EXPECT_EQ(r.getLong(4), 12);
  // Numbers past the end or below zero read as empty fields.
  EXPECT_EQ(r.getLong(99), 0);
  EXPECT_EQ(r.getString(-1).length(), 0u);
  EXPECT_EQ(r.isA(ctRecord), 1);
  EXPECT_EQ(r.isA(ctObject), 0);
  EXPECT_EQ(Long(1).isA(ctLong), 1);
}

TEST(Record, SetChangesKindInPlace) {
  Record r;
  r.setString(String("A"), 2);
  const int before = Object::count;
  r.setLong(7, 2);
  EXPECT_EQ(Object::count, before - 3 + 1);  // the String, its body and buffer go; a Long comes
  EXPECT_EQ(r.getLong(2), 7);
  EXPECT_EQ(r.getString(2).length(), 0u);
  r.setLong(8, 2);
  // Replacing one Long by another leaves the count where it was, at before - 2.
  EXPECT_EQ(Object::count, before - 2);
  EXPECT_EQ(r.getLong(2), 8);
  r.setString(String("B"), 2);
  EXPECT_EQ(text(r.getString(2)), "B");
  EXPECT_EQ(r.getLong(2), 0);
}

TEST(Record, SetStringBeyondTheEndLeavesHoles) {
  Record r;
  r.setString(String("A"), 5);
  EXPECT_EQ(r.used(), 6);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(r.pObjectAt(i), nullptr) << i;
  // The text in field 5 does not help: the record is blank because field 0 is empty.
  EXPECT_EQ(r.isBlank(), 1);
}

TEST(Record, BlankWhenKeyIsEmptyMissingOrANumber) {
  Record none;
  EXPECT_EQ(none.isBlank(), 1);
  Record number;
  number.setLong(5, 0);
  EXPECT_EQ(number.isBlank(), 1);
  Record other;
  other.setLong(9, 0);
  // A number gives no key text, so 5 and 9 both count as an empty key and compare equal.
  EXPECT_EQ(number.compare(&other), 0);
  Record keyed = make({"K1"});
  EXPECT_EQ(keyed.isBlank(), 0);
}

TEST(Record, CompareAndHashByKey) {
  Record a = make({"A", "x"});
  Record b = make({"B", "x"});
  Record a2 = make({"A", "different"});
  EXPECT_EQ(a.compare(&b), -1);
  EXPECT_EQ(b.compare(&a), 1);
  EXPECT_EQ(a.compare(&a2), 0);
  // Records with equal keys get equal hashes, whatever their other fields hold.
  EXPECT_EQ(a.hash(), String("A").hash());
  String s("A");
  EXPECT_EQ(a.compare(&s), -1);
}

TEST(Record, CopiesAreIndependentAndShareTextBodies) {
  Record first = make({"KEY", "one", "two"});
  first.setLong(42, 3);
  Record copy(first);
  copy.setString(String("changed"), 1);
  EXPECT_EQ(text(first.getString(1)), "one");
  EXPECT_EQ(text(copy.getString(1)), "changed");
  // The text body is the same one, while the field objects below differ; that is why changing a
  // field of the copy cannot reach the first record.
  EXPECT_EQ(first.getString(2).pRepBody(), copy.getString(2).pRepBody());
  EXPECT_NE(first.pObjectAt(2), copy.pObjectAt(2));
  copy.setLong(43, 3);
  EXPECT_EQ(first.getLong(3), 42);
  EXPECT_EQ(copy.getLong(3), 43);
}

TEST(Record, CopiesReleaseEveryFieldOnce) {
  const int before = Object::count;
  {
    Record first = make({"KEY", "one"});
    first.setLong(1, 2);
    Record copy(first);
    Record third;
    third = copy;
    copy.setString(String("x"), 1);
    third.setLong(2, 2);
  }
  // A leaked field would leave the count too high and a field released twice too low. Copying,
  // assigning and later changes are all covered.
  EXPECT_EQ(Object::count, before);
}

TEST(Record, ChangedComparesFieldByField) {
  Record blank;
  Record keyed = make({"K", "a", "b"});
  EXPECT_EQ(blank.changed(nullptr), 0);
  EXPECT_EQ(keyed.changed(nullptr), 1);
  EXPECT_EQ(blank.changed(&keyed), 1);
  EXPECT_EQ(keyed.changed(&blank), 1);
  Record blank2;
  // Without a key both records are blank, so the text in field 3 does not count as a change.
  blank2.setString(String("x"), 3);
  EXPECT_EQ(blank.changed(&blank2), 0);

  // The comparison runs over the fields of the record it is called on. It therefore misses an
  // extra field in the other record but reports one that is missing there.
  struct Case {
    Record other;
    int changed;
    const char* what;
  } cases[] = {
      {make({"K", "a", "b"}), 0, "equal"},
      {make({"K", "a", "b", "extra"}), 0, "extra fields beyond this record"},
      {make({"K", "a", "c"}), 1, "different text"},
      {make({"K", "a"}), 1, "field missing there"},
      {make({"K", nullptr, "b"}), 1, "field empty there"},
  };
  for (Case& c : cases) EXPECT_EQ(keyed.changed(&c.other), c.changed) << c.what;

  Record numbers = make({"K"});
  numbers.setLong(5, 1);
  Record same = make({"K"});
  same.setLong(5, 1);
  Record other = make({"K"});
  other.setLong(6, 1);
  // "5" as text and 5 as a number differ in both directions, since neither kind is converted to
  // the other.
  Record asText = make({"K", "5"});
  EXPECT_EQ(numbers.changed(&same), 0);
  EXPECT_EQ(numbers.changed(&other), 1);
  EXPECT_EQ(asText.changed(&numbers), 1);
  EXPECT_EQ(numbers.changed(&asText), 1);
}

/*
 * Runs a lookup on a field that belongs to a related table and checks what the choice writes back
 * into the form. A small patient document joins the patient table to the referring doctors' table,
 * the test types into the surname field and starts the lookup, and a callback accepts the list
 * while it is up. The key of the chosen row then has to reach the relate field, the related fields
 * have to show that row, and the document has to be told through acceptLookUp.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/documents/DataDocument.h"
#include "app/reference/LookUpDispatcher.h"
#include "framework/core/CallBack.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "schema/Columns.h"
#include "tests/app_lookups/LookUpFixture.h"

using namespace kvo::test;

namespace {

// A patient form with the patient's referring doctor as its related table:
// the referring doctor's surname field offers the referring doctors' list.
class ReferredPatient : public DataDocument {
 public:
  // Field 40 holds the patient's own kReferkey column, while 41 and 42 show columns of the related
  // row that this key selects.
  static constexpr int kReferKey = 40;
  static constexpr int kReferSurname = 41;
  static constexpr int kReferFirstName = 42;

  explicit ReferredPatient(Record& initial) : DataDocument(Rect(0, 0, 300, 120), 7600, -1, 0, initial, 0) {
    // Called from this constructor because a virtual call made while DataDocument is still being
    // built would not reach the overrides below.
    initDocument(1);
  }
  // The order matters: the links give a table by its position here, 0 for the patient and 1 for
  // the referring doctor.
  void tableList(List& tables) override {
    tables.insert(new String(tablePath(tbl::kPatient)));
    tables.insert(new String(tablePath(tbl::kRefer)));
  }
  void makeLinks(List& links) override {
    links.insert(new Link(0, Link::linkAutoKey | Link::linkCharacter, col::patient::kPatkey, 0, 0));
    links.insert(new Link(1, Link::linkCharacter, col::patient::kSurname, 0, 0));
    links.insert(new Link(kReferKey, Link::linkCharacter | 0x400000L, col::patient::kReferkey, 0, 0));
    links.insert(new Link(kReferSurname, Link::linkCharacter, col::refer::kSurname, 1, 0));
    links.insert(new Link(kReferFirstName, Link::linkCharacter, col::refer::kFirstname, 1, 0));
  }
  void makeFields(Array& fields) override {
    CallBack none;
    Attr surname(nullptr, Rect(60, 10, 120, 19), String());
    // The 0x71000000 part is the lookup code of the field, and the same value comes back to
    // acceptLookUp. The first name field carries no such code.
    fields.insert(new Field(surname, none, static_cast<long>(0x71000000UL) | static_cast<long>(Field::kindTextAlt),
                            kReferSurname, ctEdit, 0));
    Attr first(nullptr, Rect(60, 32, 120, 19), String());
    fields.insert(new Field(first, none, static_cast<long>(Field::kindTextAlt), kReferFirstName, ctEdit, 0));
  }
  long buttonSet() override { return static_cast<long>(Dialog::kOk | Dialog::kCancel); }
  // Keeps what the document was told, so that the test can compare it after the list has closed.
  void acceptLookUp(long code, Record& chosen) override {
    toldCode = code;
    toldKey = chosen.getString(0).pText();
  }
  long toldCode = 0;
  std::string toldKey;
};

}  // namespace

// The referring doctor chosen on a related table goes into the form's
// relate field, and every field of that table is reloaded and shown; the
// form is not asked to save, and it is told of the choice.
TEST(RelatedWriteBack, TheChosenRowReloadsTheRelatedTable) {
  DocumentHarness d;
  RecordingHost host{d};
  d.addRow(tbl::kRefer, {{col::refer::kSurname, "ADAMS"}, {col::refer::kFirstname, "ANN"}});
  const std::string brown = d.addRow(tbl::kRefer, {{col::refer::kSurname, "BROWN"}, {col::refer::kFirstname, "BOB"}});
  Record blank;
  auto* doc = d.open<ReferredPatient>(blank);
  d.focus(doc, ReferredPatient::kReferSurname);
  ListSeen seen;
  // The callback posts OK to the list, and the last argument is the action that brings the list
  // up. ADAMS sorts before BROWN, so getting BROWN shows that the typed "BR" placed the list and
  // that its first row was not simply taken.
  runWithList(d, seen, [](LookUp* l) { post(l, LookUp::kCommandOk); }, [&] {
    d.setText(doc, ReferredPatient::kReferSurname, "BR");
    runLookUp(host);
  });
  EXPECT_EQ(seen.title, "Lookup: Referring Doctors");
  EXPECT_EQ(std::string(doc->pDialog()->getRecord().getString(ReferredPatient::kReferKey).pText()), brown);
  EXPECT_EQ(DocumentHarness::text(doc, ReferredPatient::kReferSurname), "BROWN");
  // The first name was never typed, so BOB can come only from the reloaded related row.
  EXPECT_EQ(DocumentHarness::text(doc, ReferredPatient::kReferFirstName), "BOB");
  EXPECT_EQ(doc->toldCode, 0x71000000L);
  EXPECT_EQ(doc->toldKey, brown);
  EXPECT_TRUE(d.boxes.empty());
}

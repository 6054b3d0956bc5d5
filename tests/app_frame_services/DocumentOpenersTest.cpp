/*
 * Tests how DocumentOpeners opens the program's documents: which guard stops them, when an open
 * one is brought forward, and which patient a new one is given. Openers replaces the builder of
 * each known type with one that makes a StandIn and keeps its arguments, so a test can see what
 * would have been built without the real windows. Tests then call open and look at built, at the
 * message boxes and at the active document. The last test leaves the builders alone.
 */
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/documents/DocumentFind.h"
#include "app/documents/PasswordHash.h"
#include "app/documents/TableLocator.h"
#include "app/patients/PatientCodeWindow.h"
#include "app/shell/DoctorLogOn.h"
#include "app/shell/DocumentOpeners.h"
#include "app/shell/PasswordGuard.h"
#include "app/shell/SiteSettings.h"
#include "framework/core/Qel.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "tests/docharness/DocumentHarness.h"
#include "BoxAnswers.h"

using kvo::test::BoxAnswers;
using kvo::test::DocumentHarness;

namespace {

// A document standing in for one of any type: a patient code window that
// answers another type id and shows the current record the test gives it.
class StandIn : public PatientCodeWindow {
 public:
  StandIn(int typeId, Record& initial) : PatientCodeWindow(initial, 0), typeId(typeId) {}
  int isA(ClassType t) override {
    return t == typeId || t == DataDocument::kTypeId || t == FormWindow::kTypeId ? 1 : 0;
  }
  // While the test has set nothing, the window's own record is used.
  Record getRecord() override { return current.isBlank() ? PatientCodeWindow::getRecord() : current; }
  int typeId;
  Record current;
};

// The frame's services over the harness's data directory, every document
// type built as a stand-in that notes what it was built with.
struct Openers {
  // Each service takes references to the ones before it, so the members must stay declared in the
  // order locator, settings, guard, logOn, openers.
  explicit Openers(DocumentHarness& d)
      : settings(locator), guard(settings, locator), logOn(locator, settings, guard),
        openers(logOn, guard, settings, locator) {
    std::string folder = d.tablePath(tbl::kSetup);
    // Cuts the five-character table name off the path, which leaves the folder with its separator.
    // A table with a name of another length would need another number here.
    folder.erase(folder.size() - 5);
    locator.dataDirectory = String(folder.c_str());
    // The directory has to be known before the setup is read, and the guard is told only once the
    // settings are there.
    settings.loadSetup();
    guard.settingsLoaded();
    openers.notImplemented = [this] { ++notImplemented; };
    for (int typeId : allTypes()) {
      openers.builders[typeId] = [this, typeId](DocumentOpeners::Args& args) -> FormWindow* {
        // The arguments are kept as a copy, since the tests look at them after open has returned.
        // The documents map holds plain pointers that are good only while the window is open, and
        // only the latest one of each type.
        built[typeId].push_back(args);
        auto* standIn = new StandIn(typeId, args.record);
        documents[typeId] = standIn;
        return standIn;
      };
    }
  }
  static std::vector<int> allTypes() {
    std::vector<int> types;
    // Collects the types by trying each id from 0 to 1099. A type numbered higher would be missed,
    // so the limit has to grow with the ids.
    for (int id = 0; id < 1100; ++id) {
      if (DocumentOpeners::entryOf(id)) types.push_back(id);
    }
    return types;
  }
  // Writes the doctor straight into the record, so no password is asked and no box appears. Field
  // 0 is his key and field 11 tells whether remote access is disabled.
  void logOnAs(const char* key, long rasDisabled = 0) {
    logOn.doctorRecord = Record();
    logOn.doctorRecord.setString(String(key), 0);
    logOn.doctorRecord.setLong(rasDisabled, 11);
  }
  TableLocator locator;
  SiteSettings settings;
  PasswordGuard guard;
  DoctorLogOn logOn;
  DocumentOpeners openers;
  std::map<int, std::vector<DocumentOpeners::Args>> built;
  std::map<int, StandIn*> documents;
  int notImplemented = 0;
};

void setSupervisorPassword(Openers& o, const char* password) {
  // Only the record in memory is changed. The guard is told again, as after loading, so that it
  // works with the new password.
  String hashed = PasswordHash::make(String(password));
  o.settings.setupRecord.setString(hashed, SiteSettings::kSupervisorPassword);
  o.guard.settingsLoaded();
}

}  // namespace

TEST(DocumentOpeners, EveryOpenerAppliesItsGuard) {
  DocumentHarness d;
  BoxAnswers boxes(d.gui());
  Openers o(d);
  setSupervisorPassword(o, "boss");
  // Choosing a laboratory is cancelled, so a document that depends on that choice must not open
  // either.
  o.openers.pickLaboratory = [](Record&) { return Message::kAnswerCancel; };
  const std::vector<int> types = Openers::allTypes();
  ASSERT_EQ(types.size(), 59u) << "every opener of the table";
  for (int typeId : types) {
    const DocumentOpeners::Entry* entry = DocumentOpeners::entryOf(typeId);
    const size_t boxesBefore = boxes.texts.size();
    std::vector<std::string> expected;
    // Nobody is logged on, so the doctor guards stop with one box. The supervisor question is
    // cancelled, so a type that also needs a doctor never reaches its second check. Types in the
    // default branch must show no box, and of those only kNoGuard ones open.
    switch (entry->guard) {
      case DocumentOpeners::kDoctorGuard:
      case DocumentOpeners::kMailThenDoctor:
        boxes.ok();
        expected = {"No Doctor is logged on"};
        break;
      case DocumentOpeners::kSupervisorGuard:
      case DocumentOpeners::kSupervisorThenDoctor:
        boxes.cancel();
        expected = {"Enter Supervisor password"};
        break;
      default:
        break;
    }
    Record record;
    o.openers.open(typeId, record, 1, -1, 1);
    const bool opens = entry->guard == DocumentOpeners::kNoGuard;
    EXPECT_EQ(o.built[typeId].size(), opens ? 1u : 0u) << typeId;
    std::vector<std::string> seen;
    // Looks only at the boxes shown since this type's turn began, so a surplus box is blamed on
    // the right type.
    for (size_t i = boxesBefore; i < boxes.texts.size(); ++i) seen.push_back(boxes.texts[i]);
    EXPECT_EQ(seen, expected) << typeId;
  }
  EXPECT_EQ(d.answersLeft(), 0);
  EXPECT_EQ(o.notImplemented, 0);
  EXPECT_EQ(o.guard.wrongAnswers, 0) << "a cancel is no wrong answer";
}

TEST(DocumentOpeners, AnOpenDocumentIsBroughtForwardNotBuiltAgain) {
  DocumentHarness d;
  Openers o(d);
  o.logOnAs("0000000001");
  // Stands in for the pick list. Field 3 ends up as the locator's code table, and the laboratory's
  // key is passed on to the document.
  o.openers.pickLaboratory = [](Record& chosen) {
    chosen.setString(String("0000000021"), 0);
    chosen.setString(String("0000000021"), 2);
    chosen.setString(String("LABDYN"), 3);
    return Message::kAnswerOk;
  };
  const std::vector<int> types = Openers::allTypes();
  for (int typeId : types) {
    Record record;
    o.openers.open(typeId, record, 1, -1, 0);
  }
  // Lets the windows finish their pending messages, so that the second round meets documents that
  // are fully open.
  d.gui().pumpPending();
  // By now all types are open and another one is in front, so each call has to bring its own
  // document forward while the number built stays at one.
  for (int typeId : types) {
    Record record;
    o.openers.open(typeId, record, 1, -1, 0);
    d.gui().pumpPending();
    EXPECT_EQ(o.built[typeId].size(), 1u) << typeId;
    FormWindow* active = activeDocument();
    EXPECT_TRUE(active && active->isA(static_cast<ClassType>(typeId))) << "brought forward: " << typeId;
  }
  // The record passed in was blank, so the doctor's key can only have been filled in by the
  // opener.
  EXPECT_EQ(o.built[doc::kMohBatches][0].record.getString(0), String("0000000001")) << "built with the doctor";
  EXPECT_EQ(o.built[doc::kLabCodes][0].record.getString(DocumentOpeners::kLabIdField), String("0000000021"));
  EXPECT_STREQ(o.locator.labCodeTable.pText(), "LABDYN");
  EXPECT_EQ(o.built[doc::kClaim][0].first, 1);
  EXPECT_EQ(o.built[doc::kClaim][0].second, -1);
  EXPECT_TRUE(d.boxes.empty());
}

TEST(DocumentOpeners, ThePatientOfTheActiveDocumentIsCarried) {
  DocumentHarness d;
  Openers o(d);
  o.logOnAs("0000000001");
  Record none;
  o.openers.open(doc::kPatientInfo, none, 1, -1, 0);
  o.documents[doc::kPatientInfo]->current.setString(String("P1"), 0);
  // A decoy: on the patient document the patient is in field 0. If field 28 were read there,
  // "elsewhere" would turn up in the new documents.
  o.documents[doc::kPatientInfo]->current.setString(String("elsewhere"), 28);
  struct Case {
    const char* what;
    int typeId;
    const char* field28;
    const char* field30;
    const char* field0;
  };
  const Case fromPatient[] = {
      {"a new claim", doc::kClaim, "P1", "", ""},
      {"a requisition", doc::kLabRequisition, "P1", "", ""},
      {"an encounter", doc::kEncounter, "P1", "", ""},
      {"a cash receipt also as the payer", doc::kCashReceipt, "P1", "P1", ""},
  };
  for (const Case& c : fromPatient) {
    // The document opened by the previous case is in front, so the patient has to be made active
    // again before each case.
    findDocument(doc::kPatientInfo, 0);
    Record record;
    o.openers.open(c.typeId, record, 1, -1, 0);
    ASSERT_EQ(o.built[c.typeId].size(), 1u) << c.what;
    Record& given = o.built[c.typeId][0].record;
    EXPECT_STREQ(given.getString(28).pText(), c.field28) << c.what;
    EXPECT_STREQ(given.getString(30).pText(), c.field30) << c.what;
    EXPECT_STREQ(given.getString(0).pText(), c.field0) << c.what;
    // The loaded record is what later edits are compared with. The patient must already be in it,
    // or closing an untouched form would look like an unsaved change.
    Dialog* form = o.documents[c.typeId]->pDialog();
    EXPECT_STREQ(form->getRecordLoaded().getString(28).pText(), c.field28) << "not counted as a change: " << c.what;
  }

  o.documents[doc::kClaim]->current = Record();
  // A claim holds its own key in field 0 and its patient in field 28, the reverse of the trap
  // above: here "C1" must not be taken for the patient.
  o.documents[doc::kClaim]->current.setString(String("C1"), 0);
  o.documents[doc::kClaim]->current.setString(String("P2"), 28);
  findDocument(doc::kClaim, 0);
  Record record;
  o.openers.open(doc::kAppointment, record, 1, 0, 0);
  EXPECT_STREQ(o.built[doc::kAppointment][0].record.getString(28).pText(), "P2") << "from field 28 of a claim";
  o.openers.open(doc::kHealthCare, record, 0, 0, 0);
  EXPECT_STREQ(o.built[doc::kHealthCare][0].record.getString(0).pText(), "P2") << "health care takes it in field 0";

  o.openers.open(doc::kClaimList, record, 0, 0, 0);
  Record fromList;
  EXPECT_EQ(o.openers.carryPatient(fromList), 0) << "a claims list carries no patient";
  EXPECT_STREQ(fromList.getString(28).pText(), "");
  Record named;
  // The patient document with P1 is made active, yet the record already has a key, so carryPatient
  // leaves it alone and returns 0.
  named.setString(String("X"), 0);
  findDocument(doc::kPatientInfo, 0);
  EXPECT_EQ(o.openers.carryPatient(named), 0) << "the caller already names a patient";
}

TEST(DocumentOpeners, MailNeedsRemoteAccessAndMissingDocumentsSaySo) {
  DocumentHarness d;
  BoxAnswers boxes(d.gui());
  Openers o(d);
  // A doctor is logged on, so the refusal can only come from the remote access flag.
  o.logOnAs("0000000001", 1);
  boxes.ok();
  Record record;
  o.openers.open(doc::kMailList, record, 0, 0, 0);
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "ERROR: RAS is disabled for this doctor");
  EXPECT_EQ(boxes.titles[0], "Error");
  EXPECT_TRUE(o.built[doc::kMailList].empty());

  // Without a builder for the type, open reports through notImplemented and builds nothing.
  o.openers.builders.erase(doc::kClaim);
  o.logOnAs("0000000001");
  o.openers.open(doc::kClaim, record, 1, -1, 0);
  EXPECT_EQ(o.notImplemented, 1) << "a document not built yet";
  FormWindow* preview = o.openers.openScreenPreview();
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->isA(static_cast<ClassType>(1041)), 1) << "a screen preview opens every time";
  EXPECT_EQ(o.notImplemented, 1);
  preview->pDialog()->close();

  int picks = 0;
  o.openers.pickLaboratory = [&](Record& chosen) {
    ++picks;
    chosen.setString(String("0000000022"), 0);
    chosen.setString(String("0000000022"), 2);
    chosen.setString(String("LABGAM"), 3);
    return Message::kAnswerOk;
  };
  o.openers.open(doc::kLabCodes, record, 0, 0, 0);
  o.openers.open(doc::kLabCodes, record, 0, 0, 0);
  // The search for an open window has to come before the laboratory choice; the other way round,
  // the user would be asked again for a window already there.
  EXPECT_EQ(picks, 1) << "the open window is brought forward without the pick list";
  EXPECT_EQ(o.built[doc::kLabCodes].size(), 1u);
  EXPECT_STREQ(o.openers.labId.pText(), "0000000022");
}

TEST(DocumentOpeners, ThePatientCodeWindowIsTheRealOne) {
  DocumentHarness d;
  TableLocator locator;
  SiteSettings settings(locator);
  PasswordGuard guard(settings, locator);
  DoctorLogOn logOn(locator, settings, guard);
  // No builder is replaced here, so open uses the one DocumentOpeners brings along.
  DocumentOpeners openers(logOn, guard, settings, locator);
  Record record;
  openers.open(doc::kPatientCodes, record, 0, 0, 0);
  d.gui().pumpPending();
  FormWindow* codes = documentOfType(PatientCodeWindow::kTypeId);
  ASSERT_NE(codes, nullptr);
  openers.open(doc::kPatientCodes, record, 0, 0, 0);
  // The same pointer after the second call shows that the first window was kept and found again.
  EXPECT_EQ(documentOfType(PatientCodeWindow::kTypeId), codes);
}

/*
 * Checks the card reader and the merging of a card into the patient table separately, without the
 * main frame. The reader tests feed characters or a scripted serial port and count how often the
 * reader hands a card on. The merge tests start from a parsed card and look at the stored row, the
 * questions asked and the record handed to the callbacks that would open a document. Both halves
 * build their cards with track(), whose contents agree with the patient that addPatient() stores,
 * so a test changes just the one field it is about.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/patients/CardReader.h"
#include "app/patients/PatientInfoDoc.h"
#include "app/shell/CardMerge.h"
#include "framework/services/ScriptedSerialPort.h"
#include "framework/services/Serial.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"
#include "schema/PatientHeaderLayout.h"
#include "tests/docharness/DocumentHarness.h"

using kvo::test::DocumentHarness;
namespace pcol = col::patient;

namespace {

// A card's first track after its start sentinel.
std::string track(const std::string& number = "9876543225", const std::string& names = "SMITH/JOHN PAUL") {
  // With the default arguments this gives 52 characters. 2612 agrees with the stored expiry
  // 20261201, 19800415 is the birth date and AB the version code; patients added below repeat
  // these values so that the card shows no difference.
  return "B610054" + number + "^" + names + "^" + "2612" "000" "1" "19800415" "AB";
}

// The factory is handed over as a plain function and cannot capture a fixture, so the newest port
// is left here for the test to reach. It keeps its value from one test to the next.
ScriptedSerialPort* lastPort = nullptr;
SerialPort* scriptedPort() {
  lastPort = new ScriptedSerialPort();
  return lastPort;
}

class CardReaderTest : public ::testing::Test {
 protected:
  CardReaderTest() {
    // Counting replaces the real hand-over: a test can tell a card not yet sent (0) from one sent
    // twice (2).
    reader.sendCardCommand = [this] { ++cardsSent; };
  }
  void swipe(const std::string& keys) {
    for (char c : keys) reader.keyboardCharacter(c);
  }
  // Declared before the reader, so the harness is up before the reader is built and is torn down
  // after it.
  DocumentHarness d;
  CardReader reader;
  int cardsSent = 0;
};

TEST_F(CardReaderTest, KeyboardSwipeIsHandedOnOnceItSettles) {
  reader.promptCardSwipe();
  ASSERT_NE(reader.wedgeEdit, nullptr);
  EXPECT_EQ(reader.isPrompting, 1);
  // The first return completes the track, but the second track's characters still follow, and each
  // of them could otherwise land in another window.
  swipe("%" + track() + "?\r;9876543225=2612?\r");
  EXPECT_EQ(reader.swipeComplete, 1);
  EXPECT_EQ(cardsSent, 0) << "the rest of the swipe is still arriving";
  // The clock is stepped twice on purpose: the first wait runs out but finds that keys came after
  // the track, and only the second, quiet one sends the card.
  d.gui().advanceClock(CardReader::kSettleMs + 10);
  EXPECT_EQ(cardsSent, 0) << "keys after the track postpone the end";
  d.gui().advanceClock(CardReader::kSettleMs + 10);
  EXPECT_EQ(cardsSent, 1);
  EXPECT_EQ(reader.isPrompting, 0);
  EXPECT_EQ(reader.parseHealthCardTrack().healthNumber, "9876543225");
  EXPECT_EQ(reader.parseHealthCardTrack().firstName, "JOHN");
  EXPECT_TRUE(d.boxes.empty());
}

TEST_F(CardReaderTest, LongTrackEndsAtItsLengthWithoutReturn) {
  reader.promptCardSwipe();
  // Two stray characters stand before the start sentinel, and 52 + 40 = 92 characters follow it
  // with no return, so only the length limit can end this track.
  swipe("xx%" + track() + std::string(40, 'Z'));
  EXPECT_EQ(reader.swipeComplete, 1);
  EXPECT_EQ(std::string(reader.trackText.pText()).size(), static_cast<std::size_t>(CardReader::kTrackLength));
  d.gui().advanceClock(2 * (CardReader::kSettleMs + 10));
  EXPECT_EQ(cardsSent, 1);
}

TEST_F(CardReaderTest, NoSwipeTimesOutOnTheClockAndSaysSo) {
  reader.promptCardSwipe();
  swipe("%B6100");
  // 100 ms before the limit the prompt still stands; the 200 ms step below then ends 100 ms past
  // it. The unfinished track typed before does not count as a swipe.
  d.gui().advanceClock(CardReader::kPromptMs - 100);
  EXPECT_EQ(reader.isPrompting, 1);
  d.answer(Message::kAnswerOk);
  d.gui().advanceClock(200);
  EXPECT_EQ(reader.isPrompting, 0);
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.boxes[0].title, "Error");
  EXPECT_EQ(d.boxes[0].text, "KB Card reader not swiped properly");
  EXPECT_EQ(cardsSent, 0);
}

TEST_F(CardReaderTest, CardOfAnotherIssuerIsRefused) {
  reader.promptCardSwipe();
  d.answer(Message::kAnswerOk);
  swipe("%B6100551234567890^SMITH/JOHN^2612000119800415AB?\r");
  // A single wait is enough here, since no key follows the return that ends the track.
  d.gui().advanceClock(CardReader::kSettleMs + 10);
  EXPECT_EQ(cardsSent, 0);
  ASSERT_EQ(d.boxes.size(), 1u);
  EXPECT_EQ(d.boxes[0].text, "Invalid Ontario Health Card");
}

TEST_F(CardReaderTest, SerialReaderGivesTheSameCard) {
  // The factory is shared by the whole process, so it is put back to null at the end; otherwise
  // later tests would get scripted ports as well.
  Serial::setPortFactory(&scriptedPort);
  Record settings;
  // The value comes first and the field second: field 3 holds the 9600 that must turn up in the
  // port's settings, and field 2 chooses the port.
  settings.setLong(1, 2);
  settings.setLong(9600, 3);
  settings.setString(String("N"), 4);
  settings.setLong(8, 5);
  settings.setLong(1, 6);
  reader.openCardReaderPort(settings);
  ASSERT_NE(lastPort, nullptr);
  EXPECT_TRUE(lastPort->isOpen);
  EXPECT_EQ(lastPort->dcb.BaudRate, 9600u);
  lastPort->feed("%" + track() + "?;9876543225=2612?");
  // Nothing is typed and the clock is not stepped: the fed bytes are taken up while messages are
  // pumped. The track ends with '?' and has no return.
  d.gui().pumpUntil([this] { return cardsSent > 0; });
  EXPECT_EQ(cardsSent, 1);
  EXPECT_EQ(reader.parseHealthCardTrack().surname, "SMITH");
  EXPECT_EQ(reader.parseHealthCardTrack().birthDate, 19800415);
  reader.comm.close();
  Serial::setPortFactory(nullptr);
}

TEST_F(CardReaderTest, NoPortConfiguredOpensNothing) {
  Serial::setPortFactory(&scriptedPort);
  // Cleared first, because a pointer left by an earlier test would look like a port opened by this
  // one.
  lastPort = nullptr;
  Record settings;
  // 5 in the port field means that no port is configured, so the factory must not be called.
  settings.setLong(5, 2);
  reader.openCardReaderPort(settings);
  EXPECT_EQ(lastPort, nullptr);
  Serial::setPortFactory(nullptr);
}

class CardMergeTest : public ::testing::Test {
 protected:
  // The merge gets the path of the harness's patient table, which is why d must stay declared
  // before merge.
  CardMergeTest() : merge(String(d.tablePath(tbl::kPatient).c_str())) {
    // Reads the member at the time of the call, so a test can set active after the fixture is
    // built; null means no document is in front.
    merge.activeDocument = [this]() -> FormWindow* { return active; };
    merge.openClaim = [this](Record& p) -> FormWindow* {
      // Stores a copy of the record for later checks and returns null, so no claim document is
      // really opened.
      claimOpenedFor.push_back(p);
      return nullptr;
    };
    merge.openPatientInfo = [this](Record& p) -> FormWindow* {
      infoOpenedFor.push_back(p);
      return nullptr;
    };
  }
  std::string addPatient(const char* surname, const char* number, const char* version = "AB") {
    // These fields repeat what track() carries. The chart number is not on a card, which makes it
    // the witness that a merge leaves other fields alone.
    return d.addRow(tbl::kPatient, {{pcol::kSurname, surname},
                                    {pcol::kFirstname, "JOHN"},
                                    {pcol::kBirthdate, "19800415"},
                                    {pcol::kHealthno, number},
                                    {pcol::kVersion, version},
                                    {pcol::kHcprov, "ON"},
                                    {pcol::kSex, "M"},
                                    {pcol::kExpiry, "20261201"},
                                    {pcol::kChartno, "C-77"}});
  }
  std::string stored(const std::string& key, int column) {
    for (Record& r : d.rows(tbl::kPatient)) {
      if (DocumentHarness::str(r, pcol::kPatkey) == key) return DocumentHarness::str(r, column);
    }
    return "(none)";
  }
  static kvo::patients::HealthCard card(const std::string& number = "9876543225",
                                        const std::string& names = "SMITH/JOHN PAUL") {
    return kvo::patients::parseHealthCardTrack(track(number, names));
  }
  DocumentHarness d;
  CardMerge merge;
  FormWindow* active = nullptr;
  std::vector<Record> claimOpenedFor;
  std::vector<Record> infoOpenedFor;
};

TEST_F(CardMergeTest, KnownPatientWhoseCardDiffersIsUpdatedWhenTheUserAgrees) {
  const std::string key = addPatient("SMITH", "9876543225", "ZZ");
  // No has to come first: it leaves ZZ in the row, so the second round still finds a difference to
  // ask about. After Yes the card and the row would agree.
  for (int answer : {Message::kAnswerNo, Message::kAnswerYes}) {
    d.boxes.clear();
    d.answer(answer);
    merge.mergeCardIntoPatient(card());
    EXPECT_EQ(merge.isKnownPatient, 1);
    ASSERT_EQ(d.boxTitles(), std::vector<std::string>{"Patient Information Different"});
    EXPECT_EQ(d.boxes[0].text, "Update patient information?");
    EXPECT_EQ(stored(key, pcol::kVersion), answer == Message::kAnswerYes ? "AB" : "ZZ");
    EXPECT_EQ(stored(key, pcol::kChartno), "C-77") << "what the card does not carry stays";
  }
  // A claim is opened after either answer; declining the update does not stop the work with this
  // patient.
  ASSERT_EQ(claimOpenedFor.size(), 2u);
  EXPECT_EQ(DocumentHarness::str(claimOpenedFor[0], 28), key) << "the claim carries the patient key";
}

TEST_F(CardMergeTest, AnUpdatedCardHolderIsWrittenWithTheEligibilityStatus) {
  const std::string key = addPatient("SMITH", "9876543225", "ZZ");
  std::vector<std::string> asked;
  d.frame().onEligibilityRequest = [&](Record& p, int keyField) {
    // Notes what the request was given: the key together with AB shows that the card's data is
    // already in the record when eligibility is asked for.
    asked.push_back(DocumentHarness::str(p, keyField) + " " + DocumentHarness::str(p, patientheader::kVersion));
    // The letter set here must end in the table, so the request has to run before the row is
    // written, or its result must be stored as well.
    p.setString(String("O"), patientheader::kStatus);
    return p;
  };
  d.answer(Message::kAnswerYes);
  merge.mergeCardIntoPatient(card());
  EXPECT_EQ(asked, std::vector<std::string>{key + " AB"});
  EXPECT_EQ(stored(key, pcol::kStatus), "O");
}

TEST_F(CardMergeTest, KnownPatientWithTheSameCardIsNotAsked) {
  addPatient("SMITH", "9876543225");
  merge.mergeCardIntoPatient(card());
  EXPECT_EQ(merge.isKnownPatient, 1);
  EXPECT_TRUE(d.boxes.empty());
  EXPECT_EQ(claimOpenedFor.size(), 1u);
}

TEST_F(CardMergeTest, PatientOfTheSameNameWithoutHealthNumberTakesTheCard) {
  // Without a health number the row cannot be found by the card's number; it is found by name,
  // with JOHN taken from the card's JOHN PAUL.
  const std::string key = addPatient("SMITH", "");
  d.answer(Message::kAnswerYes);
  merge.mergeCardIntoPatient(card());
  ASSERT_FALSE(d.boxes.empty());
  EXPECT_EQ(d.boxes[0].title, "Found Same Patient With No Health #");
  EXPECT_EQ(d.boxes[0].text, "Merge Card Reader Information into JOHN SMITH");
  EXPECT_EQ(stored(key, pcol::kHealthno), "9876543225");
  EXPECT_EQ(merge.isKnownPatient, 1);
}

TEST_F(CardMergeTest, NewCardHolderOpensAClaimOrPatientInformation) {
  addPatient("JONES", "");
  merge.mergeCardIntoPatient(card());
  EXPECT_TRUE(d.boxes.empty()) << "no one of that name: no question";
  EXPECT_EQ(merge.isKnownPatient, 0);
  ASSERT_EQ(claimOpenedFor.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(claimOpenedFor[0], 5), "9876543225");
  // An empty key in field 0 marks a patient who is not stored yet, while the card's number is
  // already filled in.
  EXPECT_EQ(DocumentHarness::str(claimOpenedFor[0], 0), "");

  // Switches the same merge from opening a claim to opening patient information.
  merge.opensPatientInfo = 1;
  merge.mergeCardIntoPatient(card());
  ASSERT_EQ(infoOpenedFor.size(), 1u);
  EXPECT_EQ(DocumentHarness::str(infoOpenedFor[0], 2), "SMITH");
}

TEST_F(CardMergeTest, NameSearchIsSkippedWhenSwitchedOff) {
  const std::string key = addPatient("SMITH", "");
  // The same row as in the test before last would raise the merge question; with the switch set,
  // the card holder is treated without a look at names.
  merge.noNameSearch = 1;
  merge.mergeCardIntoPatient(card());
  EXPECT_TRUE(d.boxes.empty());
  EXPECT_EQ(stored(key, pcol::kHealthno), "");
}

TEST_F(CardMergeTest, PatientDocumentShowingTheCardHolderIsLeftAlone) {
  const std::string key = addPatient("SMITH", "9876543225");
  Record initial;
  // Field 0 holds the patient key, which is enough for the document to show that patient.
  initial.setString(String(key.c_str()), 0);
  auto* doc = d.open<PatientInfoDoc>(1, -1, initial, 0);
  active = doc;
  merge.mergeCardIntoPatient(card());
  EXPECT_TRUE(claimOpenedFor.empty());
  EXPECT_TRUE(infoOpenedFor.empty());
  EXPECT_TRUE(d.isOpen(doc));
}

TEST_F(CardMergeTest, BlankPatientDocumentGoesToTheCardHolder) {
  const std::string key = addPatient("SMITH", "9876543225");
  Record blank;
  auto* doc = d.open<PatientInfoDoc>(1, -1, blank, 0);
  active = doc;
  // The open blank form is moved to the known patient instead of a claim being opened beside it.
  merge.mergeCardIntoPatient(card());
  EXPECT_TRUE(claimOpenedFor.empty());
  EXPECT_EQ(DocumentHarness::text(doc, 5), "9876543225");
}

}  // namespace

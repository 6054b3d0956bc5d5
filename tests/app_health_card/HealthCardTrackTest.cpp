/*
 * These tests check how the text of a health card's first track is split into fields and how an
 * Ontario card is recognised, together with the date helpers for such digit strings. Fields are
 * found from left to right by their separators, so a missing one empties what lies behind it.
 * Dates are plain numbers in the form YYYYMMDD, with 0 for an invalid or missing date.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/documents/formats/DateText.h"
#include "app/patients/formats/HealthCardTrack.h"

using kvo::patients::HealthCard;

namespace {

// A first track after its start sentinel: format code, issuer, health
// number, separator, surname/given names, then expiry, service code, sex,
// birth date and version code.
std::string track(std::string names = "SMITH/JOHN PAUL", std::string tail = "2612" "000" "1" "19800415" "AB",
                  std::string number = "9876543225") {
  // The health number starts at offset 7. Within the 18 characters of the tail, the expiry is at
  // 0, the service code at 4, the sex at 7, the birth date at 8 and the version code at 16.
  return "B610054" + number + "^" + names + "^" + tail + "?";
}

// Names and version code come out in capitals, padding is trimmed, and only the first given name
// is kept. Expiry 2612 becomes 20261201, the first of the month. Month 00 and 29 February 2023
// give 0 without harming the fields after them. Sex code 1 is M; 2 and also X give F.
TEST(HealthCardTrack, FieldsOfWellFormedTracks) {
  struct Case {
    std::string text;
    HealthCard card;
  } cases[] = {
      {track(), {"9876543225", "SMITH", "JOHN", 20261201, "M", 19800415, "AB"}},
      {track("o'neil/mary", "9912" "000" "2" "19991231" "cd"), {"9876543225", "O'NEIL", "MARY", 19991201, "F", 19991231, "CD"}},
      {track("LEE/ANN", "0112" "000" "X" "20000229" "  "), {"9876543225", "LEE", "ANN", 20011201, "F", 20000229, ""}},
      {track("LEE/ANN", "2600" "000" "1" "20230229" "AB"), {"9876543225", "LEE", "ANN", 0, "M", 0, "AB"}},
      {track("DUPONT   /JEAN   ") + std::string(40, 'x'), {"9876543225", "DUPONT", "JEAN", 20261201, "M", 19800415, "AB"}},
  };
  for (const Case& c : cases) {
    const HealthCard got = kvo::patients::parseHealthCardTrack(c.text);
    EXPECT_EQ(got.healthNumber, c.card.healthNumber) << c.text;
    EXPECT_EQ(got.surname, c.card.surname) << c.text;
    EXPECT_EQ(got.firstName, c.card.firstName) << c.text;
    EXPECT_EQ(got.expiry, c.card.expiry) << c.text;
    EXPECT_EQ(got.sex, c.card.sex) << c.text;
    EXPECT_EQ(got.birthDate, c.card.birthDate) << c.text;
    EXPECT_EQ(got.versionCode, c.card.versionCode) << c.text;
  }
}

// Without the slash even the birth date is lost, although the second caret is there. Without the
// second caret the surname survives but the first name does not, because its end is unknown.
TEST(HealthCardTrack, MalformedTracksGiveEmptyFieldsBehindTheMissingSeparator) {
  const HealthCard noSlash = kvo::patients::parseHealthCardTrack("B6100549876543225^SMITH JOHN^2612000119800415AB");
  EXPECT_EQ(noSlash.healthNumber, "9876543225");
  EXPECT_EQ(noSlash.surname, "");
  EXPECT_EQ(noSlash.firstName, "");
  EXPECT_EQ(noSlash.birthDate, 0);
  const HealthCard noCaret = kvo::patients::parseHealthCardTrack("B6100549876543225^SMITH/JOHN");
  EXPECT_EQ(noCaret.surname, "SMITH");
  EXPECT_EQ(noCaret.firstName, "");
  EXPECT_EQ(noCaret.expiry, 0);
  EXPECT_EQ(noCaret.sex, "");
  const HealthCard shortTail = kvo::patients::parseHealthCardTrack("B6100549876543225^SMITH/JOHN^26");
  EXPECT_EQ(shortTail.firstName, "JOHN");
  EXPECT_EQ(shortTail.expiry, 0);
  EXPECT_EQ(shortTail.versionCode, "");
  // Tracks that stop before or inside the health number must give empty fields, not a read beyond
  // the end.
  for (const char* pShort : {"", "B", "B610054", "B61005498765"}) {
    const HealthCard card = kvo::patients::parseHealthCardTrack(pShort);
    EXPECT_EQ(card.surname, "") << pShort;
    EXPECT_EQ(card.birthDate, 0) << pShort;
  }
}

// The issuer digits count only directly after a single leading B. Finding 610054 further along, as
// in "B123456610054", is not enough, and a letter within the number or a number of six digits
// fails as well.
TEST(HealthCardTrack, OnlyOntarioCardsWithTenDigitNumbersPass) {
  struct Case {
    std::string text;
    bool isOntario;
  } cases[] = {
      {track(), true},
      {"B610055" "9876543225^SMITH/JOHN^", false},
      {"BB610054" "9876543225^SMITH/JOHN^", false},
      {"B123456610054^SMITH/JOHN^", false},
      {track("SMITH/JOHN", "2612000119800415AB", "98765432A5"), false},
      {"B610054987654", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(kvo::patients::isOntarioHealthCard(c.text), c.isOntario) << c.text;
}

// Two-digit years from 50 on belong to the 1900s and those up to 49 to the 2000s, so 500101 is
// 1950 and 491231 is 2049. The year 1900 was no leap year, so its 29 February gives 0, as do a
// missing digit and a blank in the month.
TEST(DateText, DigitDates) {
  EXPECT_EQ(kvo::dateFromYYYYMMDD("20240229"), 20240229);
  EXPECT_EQ(kvo::dateFromYYYYMMDD("19000229"), 0);
  EXPECT_EQ(kvo::dateFromYYYYMMDD("2024022"), 0);
  EXPECT_EQ(kvo::dateFromYYMMDD("500101"), 19500101);
  EXPECT_EQ(kvo::dateFromYYMMDD("491231"), 20491231);
  EXPECT_EQ(kvo::dateFromYYMM("9912"), 19991201);
  EXPECT_EQ(kvo::dateFromYYMM("0112"), 20011201);
  EXPECT_EQ(kvo::dateFromYYMM("2600"), 0);
  EXPECT_EQ(kvo::dateFromYYMM("26 1"), 0);
}

}  // namespace

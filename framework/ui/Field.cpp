/*
 * Moves a value between a record and the control that shows it, choosing the conversion by the
 * kind bits of the style. showValue, readValue and sameValue apply one mapping in three
 * directions, so a kind whose conversion changes in one has to change in the others. Until pWin is
 * set they leave record and control alone, and sameValue answers 1. Times pass through timeOfText
 * and textOfTime, since the record holds them as text and the control as seconds.
 */
#include "framework/ui/Field.h"

#include <cstdio>

#include "framework/core/Date.h"
#include "framework/core/Window.h"

namespace {

// A non-blank time is kept as the seconds plus one million, so that every
// stored time has seven digits.
constexpr long kTimeBase = 1000000;

}  // namespace

Field::Field(Attr& attr, CallBack& callBack, long style, int fieldIndex, ClassType classType, int parentRegion,
             int ownRegion, Object* pOwner, Window* Object::* pWinMember, const BitMap& bitMap, int regionType)
    : attr(attr),
      bitMap(bitMap),
      callBack(callBack),
      classType(classType),
      parentRegion(static_cast<std::int16_t>(parentRegion)),
      ownRegion(static_cast<std::int16_t>(ownRegion)),
      pOwner(pOwner),
      pWinMember(pWinMember),
      fieldIndex(static_cast<std::int16_t>(fieldIndex)),
      style(static_cast<unsigned long>(style)),
      regionType(static_cast<RegionType>(regionType)) {}

Field::~Field() = default;

int Field::isA(ClassType t) { return t == ctField; }

long Field::timeOfText(const String& text) {
  if (text.length() == 0) return 0;
  // The round trip with textOfTime needs valueLong to answer in hundredths: "1003600" gives
  // 100360000, the division 1003600 and the subtraction 3600.
  return text.valueLong() / 100 - kTimeBase;
}

String Field::textOfTime(long seconds) {
  // Zero seconds becomes the empty text, so midnight and a blank time are one value here. 3600
  // becomes "1003600".
  if (seconds == 0) return String();
  char buffer[24];
  std::snprintf(buffer, sizeof buffer, "%ld", seconds + kTimeBase);
  return String(buffer);
}

void Field::showValue(Record& record) {
  if (pWin == nullptr) return;
  switch (kind()) {
    case kindDate:
    case kindLong:
      pWin->setWindowLong(record.getLong(fieldIndex));
      return;
    case kindTime:
      pWin->setWindowLong(timeOfText(record.getString(fieldIndex)));
      return;
    case kindText:
    case kindTextAlt:
    case kindDisplay:
      pWin->setWindowText(record.getString(fieldIndex).pText());
      return;
    case kindIndex:
      pWin->setCheckAt(static_cast<int>(record.getLong(fieldIndex)), 1);
      return;
    case kindCheck:
      pWin->setCheck(static_cast<int>(record.getLong(fieldIndex)), 1);
      return;
    default:
      return;
  }
}

void Field::readValue(Record& record) {
  if (pWin == nullptr) return;
  switch (kind()) {
    case kindDate:
    case kindLong:
      record.setLong(pWin->getWindowLong(), fieldIndex);
      return;
    case kindTime:
      record.setString(textOfTime(pWin->getWindowLong()), fieldIndex);
      return;
    case kindText:
    case kindTextAlt:
      record.setString(pWin->getWindowText(), fieldIndex);
      return;
    case kindIndex:
      // A Group answers -1 while no button is checked, and that -1 goes into the record as it is.
      record.setLong(static_cast<std::int16_t>(pWin->getCheckAt()), fieldIndex);
      return;
    case kindCheck:
      record.setLong(static_cast<std::int16_t>(pWin->getCheck()), fieldIndex);
      return;
    default:
      return;
  }
}

int Field::sameValue(Record& record) {
  if (pWin == nullptr) return 1;
  switch (kind()) {
    case kindDate: {
      // The record's long passes through Date first, so the control is compared with the day
      // number Date makes of it.
      Date loaded(record.getLong(fieldIndex));
      return pWin->getWindowLong() == loaded.dayNumber;
    }
    case kindLong:
      return pWin->getWindowLong() == record.getLong(fieldIndex);
    case kindTime:
      return pWin->getWindowLong() == timeOfText(record.getString(fieldIndex));
    case kindText:
    case kindTextAlt:
      return pWin->getWindowText() == record.getString(fieldIndex);
    case kindIndex:
      return pWin->getCheckAt() == record.getLong(fieldIndex);
    case kindCheck:
      // Only checked against unchecked counts, so two different non-zero values are the same.
      return (pWin->getCheck() != 0) == (record.getLong(fieldIndex) != 0);
    default:
      return 1;
  }
}

void Field::bindOwner() {
  if (pOwner == nullptr || pWinMember == nullptr) return;
  // pWin is stored as it stands: before the control exists, this puts null into the owner's
  // member.
  pOwner->*pWinMember = pWin;
}

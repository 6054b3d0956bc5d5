#pragma once

#include <cstdint>

#include "framework/core/Attr.h"
#include "framework/core/BitMap.h"
#include "framework/core/CallBack.h"
#include "framework/core/ClassType.h"
#include "framework/core/Object.h"
#include "framework/core/Record.h"
#include "framework/core/RegionType.h"

class Window;

// One control of a record form or one column of a record grid, described
// before the control exists: how to create it, which record field it shows,
// how its value moves between the control and the record, where it goes and
// which owner member receives the created window.
class KVO_API Field : public Object {
 public:
  // Value kinds: the low 13 bits of style, exactly one per field.
  enum Kind : unsigned long {
    kindMask = 0x1FFF,
    kindNone = 0x0001,
    kindDate = 0x0002,
    kindTime = 0x0004,
    kindText = 0x0008,
    kindIndex = 0x0010,
    kindCheck = 0x0020,
    kindLong = 0x0040,
    kindTextAlt = 0x0080,
    kindDisplay = 0x0100,
    kindGrid = 0x1000,
  };
  // Flags above the kind.
  enum Flag : unsigned long {
    flagRegionFocus = 0x10,
    flagSearchSplit = 0x8000,
    flagSearchSplitAlt = 0x10000,
    flagInitialFocus = 0x20000,
    flagNoPermission = 0x40000,
    flagDisabled = 0x80000,
    flagSearchEdit = 0x100000,
    flagOrderButton = 0x200000,
    flagAutoLookUp = 0x400000,
    flagLookUpMask = 0xFF000000,
  };

  // A kind and its flags make one style word.
  friend constexpr unsigned long operator|(Kind kind, Flag flag) {
    return static_cast<unsigned long>(kind) | static_cast<unsigned long>(flag);
  }
  friend constexpr unsigned long operator|(Flag flag, Kind kind) {
    return static_cast<unsigned long>(flag) | static_cast<unsigned long>(kind);
  }

  Field(Attr& attr, CallBack& callBack, long style, int fieldIndex, ClassType classType, int parentRegion = 0,
        int ownRegion = 0, Object* pOwner = nullptr, Window* Object::* pWinMember = nullptr,
        const BitMap& bitMap = BitMap(), int regionType = rtNone);
  Field(const Field&) = delete;
  Field& operator=(const Field&) = delete;
  ~Field() override;

  int isA(ClassType t) override;

  unsigned long kind() const { return style & kindMask; }
  unsigned long lookUpKind() const { return style & flagLookUpMask; }
  int has(unsigned long flag) const { return (style & flag) != 0; }

  // Shows the record's value in the created control by the field's kind
  // (nothing for kinds without a value and before the control exists). The
  // display kind is shown as text; raising its notification is the
  // caller's part, since the receiver differs between form and grid.
  void showValue(Record& record);
  // Reads the control back into the record; kinds without a value and the
  // display kind leave the record alone.
  void readValue(Record& record);
  // 1 when the control still shows the record's value (always for kinds
  // without a value, the display kind and a field not yet made).
  int sameValue(Record& record);
  // Stores the created window into the owner's member, when both are set.
  void bindOwner();

  // The time of day (seconds, 0 blank) a time text holds, and back.
  static long timeOfText(const String& text);
  static String textOfTime(long seconds);

  Attr attr;
  BitMap bitMap;
  CallBack callBack;
  ClassType classType;
  std::int16_t columnX = 0;
  std::int16_t made = 0;
  std::int16_t parentRegion = 0;
  std::int16_t ownRegion = 0;
  Object* pOwner = nullptr;
  Window* Object::* pWinMember = nullptr;
  Window* pWin = nullptr;
  std::int16_t fieldIndex = 0;
  unsigned long style = 0;
  RegionType regionType = rtNone;
};

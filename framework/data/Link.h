#pragma once

#include <cstdint>

#include "framework/core/Object.h"

// Ties one Record field to one column of one table of a view, with the
// flags that say how the field is typed, keyed and checked.
class KVO_API Link : public Object {
 public:
  enum Flags : std::uint32_t {
    linkDate = 0x1,
    linkLogical = 0x2,
    linkNumeric = 0x4,
    linkCharacter = 0x8,
    linkScrambled = 0x10,
    linkTypeMask = 0x1F,
    // With linkScrambled: the column keeps the text sealed by the system's
    // data protection (older shifted values are read, and sealed when the
    // record is written next).
    linkSealed = 0x20,
    linkRequired = 0x40,
    linkAutoKey = 0x80,
    linkNoColumn = 0x100,
    linkReadOnly = 0x200,
    linkCopyFrom = 0x400,
    linkNoExistCheck = 0x800,
    linkNoExistPosition = 0x1000,
    linkSharedPrimary = 0x2000,
    // Relation groups: bit 22 is group 0 (table 1) down to bit 15, group 7.
    linkRelateMask = 0x007F8000,
    // Node groups: bit 28 is group 0 down to bit 23, group 5.
    linkNodeMask = 0x1F800000,
    // Unique groups: bit 31 is group 0 down to bit 29, group 2.
    linkUniqueMask = 0xE0000000,
  };

  Link(int recordField, long flags, int tableField, int table, int extra)
      : recordField(recordField),
        flags(static_cast<std::uint32_t>(flags)),
        tableField(tableField),
        table(table),
        extra(extra) {}

  std::uint32_t typeCode() const { return flags & linkTypeMask; }
  bool has(std::uint32_t flag) const { return (flags & flag) != 0; }
  // Date, logical and numeric columns hold numbers in the Record.
  bool isNumber() const;

  int recordField;
  std::uint32_t flags;
  int tableField;
  int table;
  // Position in its key-fragment group; the source field of linkCopyFrom.
  int extra;
};

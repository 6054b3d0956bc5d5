#pragma once

#include <string>

#include "framework/core/Api.h"

// Secrets the program must give back in clear text (the dial-up and share
// passwords) are stored sealed by the system's data protection for this
// Windows user, as "DPAPI:" and the sealed bytes in base 64. A stored value
// without the tag is the older shifted form, read as it is until the next
// write seals it.
namespace protectedtext {

constexpr const char* kTag = "DPAPI:";

// The direction of String::crypt that gives back the clear text of the
// older shifted form: the settings file kept it shifted up, the tables
// shifted down.
enum class Shifted : int { kSettings = 0, kTables = 1 };

// The sealed, tagged form of a clear text; empty for an empty text or when
// the system refuses.
KVO_API std::string seal(const std::string& clear);
// The clear text of a stored value, sealed or shifted; 0 when a sealed
// value cannot be opened (another user's or workstation's, or damaged),
// clear then empty.
KVO_API int open(const std::string& stored, std::string& clear, Shifted shifted);
// The older shifted form of a clear text, for a store that cannot hold the
// sealed one.
KVO_API std::string shift(const std::string& clear, Shifted shifted);
KVO_API int isSealed(const std::string& stored);
// Overwrites the text's characters before it is let go.
KVO_API void wipe(std::string& text);

}  // namespace protectedtext

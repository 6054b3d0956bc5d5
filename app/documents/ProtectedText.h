#pragma once

#include <string>

// Secrets the program must give back in clear text (the dial-up and share
// passwords) are stored sealed by the system's data protection for this
// Windows user, as "DPAPI:" and the sealed bytes in base 64. A stored value
// without the tag is the older shifted form, read as it is until the next
// write seals it.
namespace protectedtext {

constexpr const char* kTag = "DPAPI:";

// The sealed, tagged form of a clear text; empty for an empty text or when
// the system refuses.
std::string seal(const std::string& clear);
// The clear text of a stored value, sealed or shifted; 0 when a sealed
// value cannot be opened (another user's, or damaged), clear then empty.
int open(const std::string& stored, std::string& clear);
int isSealed(const std::string& stored);
// Overwrites the text's characters before it is let go.
void wipe(std::string& text);

}  // namespace protectedtext

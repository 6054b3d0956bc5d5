#pragma once

#include <string>

namespace mkdata {

// The installation's random secret (32 bytes as 64 hexadecimal digits) that
// keys the day access code; each data directory gets its own, never shown.
std::string makeSiteSecret();

}  // namespace mkdata

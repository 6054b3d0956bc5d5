#include "tools/mkdata/SiteSecret.h"

#include <random>

namespace mkdata {

std::string makeSiteSecret() {
  // The system's own random source (rand_s on Windows, /dev/urandom here).
  std::random_device source;
  static constexpr char digits[] = "0123456789ABCDEF";
  std::string secret;
  for (int i = 0; i < 8; ++i) {
    const unsigned int word = source();
    for (int shift = 28; shift >= 0; shift -= 4) secret += digits[(word >> shift) & 0xF];
  }
  return secret;
}

}  // namespace mkdata

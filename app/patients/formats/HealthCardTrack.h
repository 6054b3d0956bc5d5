#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The first track of an Ontario health card as the card readers deliver it:
// the text after the start sentinel "%", fields separated by "^".
namespace kvo::patients {

// What a card tells about its holder. Dates are YYYYMMDD numbers, 0 for a
// blank date; texts are upper case without trailing blanks.
struct HealthCard {
  std::string healthNumber;
  std::string surname;
  std::string firstName;
  std::int64_t expiry = 0;  // the first day of the expiry month
  std::string sex;          // "M" or "F"
  std::int64_t birthDate = 0;
  std::string versionCode;
};

// True when the track is an Ontario card: the issuer prefix "610054" first
// found right after the format code, followed by a ten-digit health number.
bool isOntarioHealthCard(std::string_view track);

// Splits a track. A separator that is missing leaves the fields behind it
// empty; nothing is read beyond the track's own characters.
HealthCard parseHealthCardTrack(std::string_view track);

}  // namespace kvo::patients

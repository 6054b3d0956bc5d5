/*
 * Recognises an Ontario health card track and cuts it into a HealthCard. The issuer and health
 * number sit at fixed positions, the names run up to "/" and "^", and the later fields are counted
 * from behind that "^". parseHealthCardTrack does not call isOntarioHealthCard, so a caller that
 * needs the check makes it first.
 */
#include "app/patients/formats/HealthCardTrack.h"

#include "app/documents/formats/DateText.h"
#include "app/documents/formats/PlainText.h"

namespace kvo::patients {
namespace {

constexpr std::string_view kIssuer = "610054";
constexpr std::size_t kIssuerAt = 1;
constexpr std::size_t kHealthNumberAt = 7;
constexpr std::size_t kHealthNumberLength = 10;
constexpr std::size_t kSurnameAt = 18;

// substr throws when from lies beyond the end; a short track gets an empty view instead.
std::string_view cut(std::string_view text, std::size_t from, std::size_t length = std::string_view::npos) {
  if (from >= text.size()) return {};
  return text.substr(from, length);
}

std::string upperTrimmed(std::string_view text) { return upperText(trimmedRight(text)); }

// The text from `from` up to the first `separator`; `next` is the position
// after it, or npos when the separator is missing.
std::string_view upTo(std::string_view text, std::size_t from, char separator, std::size_t& next) {
  next = std::string_view::npos;
  if (from >= text.size()) return {};
  const std::size_t at = text.find(separator, from);
  if (at == std::string_view::npos) return {};
  next = at + 1;
  return text.substr(from, at - from);
}

}  // namespace

bool isOntarioHealthCard(std::string_view track) {
  if (track.find(kIssuer) != kIssuerAt) return false;
  const std::string_view number = cut(track, kHealthNumberAt, kHealthNumberLength);
  return number.size() == kHealthNumberLength && isAllDigits(number);
}

HealthCard parseHealthCardTrack(std::string_view track) {
  HealthCard card;
  card.healthNumber = upperTrimmed(cut(track, kHealthNumberAt, kHealthNumberLength));
  std::size_t given = 0;
  card.surname = upperTrimmed(upTo(track, kSurnameAt, '/', given));
  // Without a "/" given is npos, so upTo returns an empty name and leaves q at npos.
  std::size_t q = std::string_view::npos;
  std::string_view names = upTo(track, given, '^', q);
  // Keeps the first given name: "ANNA MARIA" becomes "ANNA".
  names = names.substr(0, names.find(' '));
  card.firstName = upperTrimmed(names);
  if (q == std::string_view::npos) return card;
  const std::string_view rest = track.substr(q);
  // Offsets count from q: 0 to 3 expiry, 7 sex, 8 to 15 birth date, 16 and 17 version code; 4 to 6
  // are not read.
  card.expiry = dateFromYYMM(cut(rest, 0, 4));
  card.sex.assign(1, cut(rest, 7, 1) == "1" ? 'M' : 'F');
  card.birthDate = dateFromYYYYMMDD(cut(rest, 8, 8));
  card.versionCode = upperTrimmed(cut(rest, 16, 2));
  return card;
}

}  // namespace kvo::patients

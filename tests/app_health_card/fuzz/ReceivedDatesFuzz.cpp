// Feeds any bytes to the date readers of received files and cards, alone
// and in the date fields of an Ontario card's track: every text must give a
// real date or the blank one, never a read outside the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/documents/formats/DateText.h"
#include "app/ministry/formats/RemittanceRecord.h"
#include "app/patients/formats/HealthCardTrack.h"

namespace {

bool isDate(std::int64_t date) {
  if (date == 0) return true;
  const std::int64_t month = date / 100 % 100, day = date % 100;
  return date >= 1'01'01 && date <= 9999'12'31 && month >= 1 && month <= 12 && day >= 1 && day <= 31;
}

void check(std::int64_t date) {
  if (!isDate(date)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check(kvo::dateFromYYYYMMDD(text));
  check(kvo::dateFromYYMMDD(text));
  check(kvo::dateFromYYMM(text));
  check(kvo::ministry::readRaDate(text));
  const std::string track = "B6100541234567890 SMITH/JOHN ^" + std::string(text);
  const kvo::patients::HealthCard card = kvo::patients::parseHealthCardTrack(track);
  check(card.expiry);
  check(card.birthDate);
  return 0;
}

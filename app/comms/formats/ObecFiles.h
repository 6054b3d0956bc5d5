#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The eligibility exchange with the central server: the request lines the
// practice writes for the patients whose health numbers are to be checked,
// and the fixed records of the answers that come back.
namespace kvo::comms {

constexpr std::size_t kObecRequestLength = 20;
constexpr std::size_t kObecResponseLength = 209;

// "OBEC01", the health number without its trailing blanks in ten places,
// the version code in two, CR LF.
std::string obecRequestLine(std::string_view healthNumber, std::string_view version);

// One answer record: the health number as received (the lookup key), the
// version code without trailing blanks, the response code as received and
// as a number (leading blanks skipped, 0 when it holds no number), and the
// date as YYYYMMDD (0 when the field is not a date).
struct ObecResponse {
  std::string healthNumber;
  std::string version;
  std::string codeText;
  long code = 0;
  std::int64_t date = 0;
};

// The fields of a record of kObecResponseLength bytes (a shorter one reads
// as far as it goes).
ObecResponse readObecResponse(std::string_view record);

// What an answer does to the patient: the status letter ("R" or blank),
// the response code stored, whether it counts as invalid, takes the
// record's date as the card's expiry, or leaves the answer date blank.
struct ObecOutcome {
  std::string status;
  std::string response;
  int isInvalid = 0;
  int setsExpiry = 0;
  int clearsAnswerDate = 0;
};

ObecOutcome obecOutcome(const ObecResponse& response);

// Whether a patient's save asks for a new request. isInitPass and
// isAppointmentPass name the caller's pass; keyField is not 0 for a claim
// or an appointment; daysSinceAnswer counts from the last answer's date.
struct ObecRequestCase {
  int isInitPass = 0;
  int isAppointmentPass = 0;
  int keyField = 0;
  std::string status;
  long daysSinceAnswer = 0;
  int isCardChanged = 0;
};

int isObecRequestDue(const ObecRequestCase& c);

// 1 when a written request marks the patient pending ("O", the answer
// code emptied): always but for an invalid health number ("R") whose card
// did not change.
int setsObecPending(const std::string& status, int isCardChanged);

}  // namespace kvo::comms

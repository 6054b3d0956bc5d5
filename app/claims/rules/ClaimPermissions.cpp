/*
 * Derives from one claim's state which actions its document offers. claimPermissions builds edit
 * and remove on isClaimChangeable and tests the status letter itself for copy and correct, while
 * the support switch opens every action. Nothing is kept between calls, so a changed state needs a
 * new call.
 */
#include "app/claims/rules/ClaimPermissions.h"

#include "app/claims/ClaimLayout.h"

namespace kvo::claims {

namespace {

bool isOneOf(char status, const char* letters) {
  // The terminator ends the list, so a status of '\0' matches nothing here; isBlankStatus covers
  // that case.
  for (const char* p = letters; *p; ++p) {
    if (*p == status) return true;
  }
  return false;
}

bool isBlankStatus(char status) { return status == ' ' || status == '\0'; }

}  // namespace

bool isClaimChangeable(const ClaimState& s) {
  if (s.isDaemon) return true;
  if (!s.isDoctorAccepted) return false;
  if (isBlankStatus(s.status)) return true;
  using namespace claimstatus;
  const char changeable[] = {kCompleted, kIncomplete, kRejected, kCorrected, '\0'};
  return isOneOf(s.status, changeable) || s.isCorrecting;
}

ClaimPermissions claimPermissions(const ClaimState& s) {
  using namespace claimstatus;
  ClaimPermissions p;
  const bool accepted = s.isDaemon || s.isDoctorAccepted;
  p.edit = s.isCorrecting || isClaimChangeable(s);
  p.remove = isClaimChangeable(s);
  p.save = accepted;
  const char copyable[] = {kCompleted, kIncomplete, '\0'};
  p.copy = s.isDaemon || (s.isDoctorAccepted && (isBlankStatus(s.status) || isOneOf(s.status, copyable)));
  const char correctable[] = {kBatched, kError, '\0'};
  // Any programme number other than these two counts as the Ministry's.
  const bool ministry = s.payProgram != payprogram::kPrivate && s.payProgram != payprogram::kInsured;
  p.correct = s.isDaemon || (s.isDoctorAccepted && !s.isBlank && isOneOf(s.status, correctable) && ministry);
  return p;
}

}  // namespace kvo::claims

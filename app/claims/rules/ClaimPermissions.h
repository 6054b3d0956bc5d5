#pragma once

// What the claim document lets the user do with the claim it shows, by the
// claim's status letter. A claim still being entered or waiting for the
// Ministry can be changed; a batched or error claim of the Ministry
// programmes can only be corrected; a reconciled or archived claim is read
// only. All of it only for a doctor whose claims this workstation may see,
// and all of it open while the support switch is on.
namespace kvo::claims {

struct ClaimState {
  char status = ' ';             // CLAIM.STATUS, blank for a claim never saved
  bool isBlank = false;          // a new claim, not yet written
  bool isCorrecting = false;     // Correct was pressed on this claim
  bool isDaemon = false;         // the support switch: every claim is open
  bool isDoctorAccepted = false; // the claim's doctor passed the doctor check
  int payProgram = 0;            // CLAIM.PAYPROG
};

struct ClaimPermissions {
  bool edit = false;
  bool remove = false;
  bool save = false;
  bool copy = false;  // Copy (to dates) and Multi (an item to dates)
  bool correct = false;
};

// The claim may be changed: the doctor is accepted and the status is blank,
// "C", "I", "R" or "O", or a correction is under way.
bool isClaimChangeable(const ClaimState& s);
ClaimPermissions claimPermissions(const ClaimState& s);

}  // namespace kvo::claims

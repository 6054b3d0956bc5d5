#pragma once

// The payer keys of the accounts that are not an insurer's: the Ministry's
// and the patient's own (private) account.
namespace payerkey {
constexpr const char* kMinistry = "0000000000";
constexpr const char* kPrivate = "9999999999";
}  // namespace payerkey

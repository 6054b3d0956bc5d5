#pragma once

// The mail states (MAIL.STATE) and the mail lists' short record.
namespace mailstate {
constexpr const char* kUnread = "U";
constexpr const char* kRead = "R";
constexpr const char* kComposing = "C";
constexpr const char* kSent = "S";
constexpr const char* kArchived = "A";
// The lists' states, in the order of the side bar's mail panel.
constexpr const char* kLetters[] = {kUnread, kRead, kComposing, kSent, kArchived};
constexpr int kStates = 5;
}  // namespace mailstate

namespace maillist {
enum GridField : int {
  kKey = 0,
  kDoctor = 1,
  kState = 2,
  kFromName = 3,
  kSubject = 4,
  kDate = 5,
};
}  // namespace maillist

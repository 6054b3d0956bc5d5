#pragma once

#include <string_view>

namespace kvo::accounts {

// An amount as a user may type it into a payment: an optional minus sign,
// one to seven digits and, after a decimal point, one or two more; blanks
// around it are allowed. Anything else ("12-", "1.2.3", "1.234", "-",
// "12345678") is refused, so that no typed text is stored with a meaning
// the reader of the stored text would give it otherwise.
bool isTypedAmount(std::string_view text);

}  // namespace kvo::accounts

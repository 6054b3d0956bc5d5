#pragma once

#include <string>
#include <string_view>

// Small text steps the readers of received files and cards share. Text is
// 8-bit: only the ASCII letters change case.
namespace kvo {

std::string trimmedText(std::string_view text);
std::string trimmedRight(std::string_view text);
std::string upperText(std::string_view text);
bool isAllDigits(std::string_view text);

}  // namespace kvo

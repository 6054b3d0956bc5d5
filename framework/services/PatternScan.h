#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "framework/core/Api.h"

// Matches incoming characters against a read pattern such as the card
// reader's "%%s?": the first "%[.0-9]*s" is the directive, the characters
// before it the prefix, those after it the terminator. What stands between
// prefix and terminator is the matched text.
class KVO_API PatternScan {
 public:
  // The matched text is cut at this many characters.
  static constexpr std::size_t outputLimit = 2048;

  // Reads up to count characters into the buffer; answers how many came.
  using Reader = std::function<int(char*, int)>;

  explicit PatternScan(const std::string& pattern);

  const std::string& pPrefix() const { return prefix; }
  const std::string& pTerminator() const { return terminator; }

  // Walks the characters kept in buffer, reading blocks of blockSize when
  // it runs out; answers 1 with the matched text in output when the whole
  // pattern was seen. Characters not yet used stay in buffer.
  int scan(std::string& buffer, int blockSize, const Reader& read, std::string& output) const;

 private:
  std::string prefix;
  std::string terminator;
};

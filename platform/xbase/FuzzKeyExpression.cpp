// libFuzzer target for the key-expression parser, which reads the text of a
// tag header (another program's, or a damaged one): the input up to its
// first zero byte is compiled over a table's fields, and the rest is the
// record it is evaluated on and turned into a key.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/xbase/KeyExpression.h"

namespace {

const std::vector<xbase::FieldInfo>& fields() {
  static const std::vector<xbase::FieldInfo> list = {
      {"KEY", 'C', 0, 10, 0},  {"NAME", 'C', 10, 20, 0}, {"AMOUNT", 'N', 30, 10, 2},
      {"BIRTH", 'D', 40, 8, 0}, {"ACTIVE", 'L', 48, 1, 0}, {"RATE", 'F', 49, 8, 3},
  };
  return list;
}

constexpr std::size_t recordBytes = 1 + 57;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(data, 0, size));
  std::size_t textBytes = end ? static_cast<std::size_t>(end - data) : size;
  std::string text(reinterpret_cast<const char*>(data), textBytes);
  std::vector<unsigned char> record(recordBytes, ' ');
  std::size_t rest = size - textBytes - (end ? 1 : 0);
  std::memcpy(record.data(), data + size - rest, std::min(rest, recordBytes));
  xbase::KeyExpression expression;
  if (!expression.compile(text, fields())) return 0;
  xbase::Value value = expression.evaluate(record.data());
  std::string key;
  xbase::keyOfValue(value, expression.width() > 0 && expression.width() <= 240 ? expression.width() : 8, key);
  return 0;
}

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/xbase/FieldInfo.h"

// A tag's key (or filter) expression, compiled once over the table's fields
// and evaluated on a record buffer.
namespace xbase {

enum class ValueType { Character, Numeric, Date, Logical };

struct Value {
  ValueType type = ValueType::Character;
  std::string text;  // Character
  double number = 0;  // Numeric, and Date as a day number
  bool isTrue = false;
};

class KeyExpression {
 public:
  struct Node;

  KeyExpression();
  ~KeyExpression();
  KeyExpression(KeyExpression&&) noexcept;
  KeyExpression& operator=(KeyExpression&&) noexcept;

  // False when the text is not an expression over these fields.
  bool compile(const std::string& text, const std::vector<FieldInfo>& fields);
  bool isCompiled() const { return pRoot != nullptr; }
  ValueType type() const;
  // Width of a character result (the key length of a character tag).
  int width() const;

  // The compiled tree (KeyExpressionNode.h), for translating the
  // expression into another engine's; null when not compiled.
  const Node* root() const;

  // `pRecord` is the whole record, deletion flag first.
  Value evaluate(const unsigned char* pRecord) const;

 private:
  std::unique_ptr<Node> pRoot;
  const std::vector<FieldInfo>* pFields = nullptr;  // the table's, which outlives this
};

// Key bytes of a value for a tag of `keyLength`: character keys padded with
// blanks or cut; numbers and dates as eight bytes that sort byte-wise.
void keyOfValue(const Value& value, int keyLength, std::string& key);
void keyOfNumber(double number, std::string& key);

}  // namespace xbase

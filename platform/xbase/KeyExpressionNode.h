#pragma once

#include <memory>
#include <vector>

#include "platform/xbase/KeyExpression.h"

// The tree a compiled key expression evaluates: one node per field,
// constant, function or operator.
namespace xbase {

enum class Op {
  Field, Text, Number, Logical, Upper, Lower, Dtos, Str, Left, Right, Substr, Trim, LTrim, AllTrim,
  Iif, Deleted, Val, Add, Sub, Eq, Ne, Lt, Gt, Le, Ge, Contains, And, Or, Not,
};

// `field` is the field's 0-based number (Op::Field); `constant` holds the
// literal (Text, Number, Logical), the decimals of STR, the length of LEFT
// and RIGHT and the start of SUBSTR; `width` is the result's width.
struct KeyExpression::Node {
  Op op;
  ValueType type = ValueType::Character;
  int width = 0;
  int field = -1;
  Value constant;
  std::vector<std::unique_ptr<Node>> args;
};

}  // namespace xbase

/*
 * Turns a compiled key expression into the text of one SQL expression. sqlKeyOf hands the root of
 * the tree to a Translator, which works from the leaves up: a node wraps the SQL already made for
 * its arguments, and a field node takes its column from the table's field list. sqlKeyOf then
 * shapes the finished text by the root's type so that it can be compared. One node without a
 * translation fails the whole key.
 */
#include "platform/xbase-client/SqlKey.h"

#include <cstdio>

#include "platform/xbase/KeyExpressionNode.h"
#include "platform/xbase-client/ServerSql.h"

namespace xclient {

namespace {

using xbase::KeyExpression;
using xbase::Op;
using xbase::ValueType;

// Doubles each quote inside the text, since a single one would end the literal early: O'Neil
// becomes 'O''Neil'.
std::string literal(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// Seventeen significant digits are enough to read the same double back; 0.5 becomes CAST('0.5' AS
// numeric).
std::string number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return "CAST('" + std::string(text) + "' AS numeric)";
}

class Translator {
 public:
  explicit Translator(const std::vector<xbase::FieldInfo>& fields) : fields(fields) {}

  bool node(const KeyExpression::Node& n, std::string& out) {
    std::vector<std::string> a(n.args.size());
    for (std::size_t i = 0; i < n.args.size(); ++i) {
      if (!node(*n.args[i], a[i])) return false;
    }
    const int value = static_cast<int>(n.constant.number);
    switch (n.op) {
      case Op::Field: return field(n, out);
      case Op::Text: out = literal(n.constant.text); return true;
      case Op::Number: out = number(n.constant.number); return true;
      case Op::Logical: out = n.constant.isTrue ? "true" : "false"; return true;
      // The C collation folds the letters a to z alone, so the key does not depend on the
      // database's locale.
      case Op::Upper: out = "upper((" + a[0] + ") COLLATE \"C\")"; return true;
      case Op::Lower: out = "lower((" + a[0] + ") COLLATE \"C\")"; return true;
      case Op::Trim: out = "rtrim(" + a[0] + ", ' ')"; return true;
      case Op::LTrim: out = "ltrim(" + a[0] + ", ' ')"; return true;
      case Op::AllTrim: out = "btrim(" + a[0] + ", ' ')"; return true;
      case Op::Dtos: out = "kvo_jtos(" + a[0] + ")"; return true;
      case Op::Str:
        out = "kvo_str(" + a[0] + ", " + std::to_string(n.width) + ", " + std::to_string(value) + ")";
        return true;
      case Op::Left: out = "substr(" + a[0] + ", 1, " + std::to_string(n.width) + ")"; return true;
      case Op::Right: out = "right(" + a[0] + ", " + std::to_string(value) + ")"; return true;
      // The start comes from the node's constant and the length from its width: 3 and 4 give
      // substr(x, 3, 4).
      case Op::Substr:
        out = "substr(" + a[0] + ", " + std::to_string(value) + ", " + std::to_string(n.width) + ")";
        return true;
      case Op::Iif: out = "CASE WHEN " + a[0] + " THEN " + a[1] + " ELSE " + a[2] + " END"; return true;
      case Op::Add:
        // The type is that of the result: character operands are joined, others added.
        out = "(" + a[0] + (n.type == ValueType::Character ? " || " : " + ") + a[1] + ")";
        return true;
      case Op::Sub: out = "(" + a[0] + " - " + a[1] + ")"; return true;
      case Op::And: out = "(" + a[0] + " AND " + a[1] + ")"; return true;
      case Op::Or: out = "(" + a[0] + " OR " + a[1] + ")"; return true;
      case Op::Not: out = "(NOT " + a[0] + ")"; return true;
      default: return false;
    }
  }

 private:
  const std::vector<xbase::FieldInfo>& fields;

  bool field(const KeyExpression::Node& n, std::string& out) const {
    if (n.field < 0 || static_cast<std::size_t>(n.field) >= fields.size()) return false;
    const std::string column = sqlName(fields[static_cast<std::size_t>(n.field)].name);
    switch (n.type) {
      case ValueType::Character: out = column; return true;
      // A null here would make a whole sum null, so an empty column counts as 0.
      case ValueType::Numeric: out = "coalesce(" + column + ", 0)"; return true;
      case ValueType::Date: out = "kvo_jul(" + column + ")"; return true;
      case ValueType::Logical: out = "coalesce(" + column + ", false)"; return true;
    }
    return false;
  }
};

}  // namespace

bool sqlKeyOf(const KeyExpression& key, const std::vector<xbase::FieldInfo>& fields, int keyLength,
              std::string& out) {
  const KeyExpression::Node* pRoot = key.root();
  if (!pRoot) return false;
  Translator translator(fields);
  std::string expression;
  // The text is built aside, so a failure leaves the caller's string as it was.
  if (!translator.node(*pRoot, expression)) return false;
  switch (pRoot->type) {
    case ValueType::Character:
      // rpad also cuts: with length 5, AB gains three spaces and ABCDEFG becomes ABCDE.
      out = "(rpad(" + expression + ", " + std::to_string(keyLength) + ") COLLATE \"C\")";
      return true;
    case ValueType::Logical:
      // F sorts before T, which puts false before true.
      out = "(CASE WHEN " + expression + " THEN 'T' ELSE 'F' END)";
      return true;
    default:
      out = "(" + expression + ")";
      return true;
  }
}

}  // namespace xclient

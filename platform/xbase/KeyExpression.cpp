/*
 * Turns the text of a key or filter expression into a tree of typed nodes, computes that tree over
 * the raw bytes of a record, and turns the resulting value into key bytes whose byte order follows
 * the order of the values. compile runs a recursive-descent parser that checks types and fixes
 * widths as it builds, so eval does no type checks of its own. A refused text travels up as a null
 * node and leaves the expression empty. The field list given to compile is kept by pointer and its
 * entries by position, so it must outlive the expression and keep its order.
 */
#include "platform/xbase/KeyExpression.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/xbase/FieldInfo.h"
#include "platform/xbase/KeyExpressionNode.h"

namespace xbase {

namespace {

// Numbers in a key expression come from a tag header another program (or
// damage) wrote: a count or place beyond these, and days added to a date
// beyond these, make the expression one the engine refuses.
constexpr double maxCount = 65535;
constexpr double maxDays = 3652500;  // ten thousand years

using NodePtr = std::unique_ptr<KeyExpression::Node>;

// Each precedence level has its own method, loosest first: parseOr, parseAnd, parseNot,
// parseCompare, parseAdd, parsePrimary. Each calls the next tighter one for its operands and
// answers null when the text is refused, so callers must test an operand before they read its
// type.
class Parser {
 public:
  Parser(const std::string& text, const std::vector<FieldInfo>& fields) : s(text), fields(fields) {}

  // The whole text has to be used up: anything left after a complete expression refuses it, as
  // does an empty text.
  NodePtr parse() {
    NodePtr n = parseOr();
    skipBlanks();
    if (!n || pos != s.size()) return nullptr;
    return n;
  }

 private:
  const std::string& s;
  const std::vector<FieldInfo>& fields;
  std::size_t pos = 0;
  // Shared by parseNot and parsePrimary, the places where nesting recurses, so that a text full of
  // parentheses or negations is refused before it can exhaust the stack.
  int depth = 0;

  void skipBlanks() {
    while (pos < s.size() && std::isspace(static_cast<unsigned char>(s[pos]))) ++pos;
  }

  // Blanks before the token are skipped even when the answer is false; apart from that, a failed
  // take leaves the position alone. Just the text is upper-cased, so letters in a token must be
  // given in capitals.
  bool take(const char* token) {
    skipBlanks();
    std::size_t n = std::strlen(token);
    if (s.size() - pos < n) return false;
    for (std::size_t i = 0; i < n; ++i) {
      if (std::toupper(static_cast<unsigned char>(s[pos + i])) != token[i]) return false;
    }
    pos += n;
    return true;
  }

  static NodePtr make(Op op, ValueType type, int width) {
    auto n = std::make_unique<KeyExpression::Node>();
    n->op = op;
    n->type = type;
    n->width = width;
    return n;
  }

  NodePtr binary(Op op, NodePtr a, NodePtr b, ValueType type, int width) {
    if (!a || !b) return nullptr;
    NodePtr n = make(op, type, width);
    n->args.push_back(std::move(a));
    n->args.push_back(std::move(b));
    return n;
  }

  NodePtr parseOr() {
    NodePtr a = parseAnd();
    // Looping rather than recursing makes equal operators group from the left, as in parseAnd and
    // parseAdd.
    while (a && take(".OR.")) {
      NodePtr b = parseAnd();
      if (!b || a->type != ValueType::Logical || b->type != ValueType::Logical) return nullptr;
      a = binary(Op::Or, std::move(a), std::move(b), ValueType::Logical, 1);
    }
    return a;
  }

  NodePtr parseAnd() {
    NodePtr a = parseNot();
    while (a && take(".AND.")) {
      NodePtr b = parseNot();
      if (!b || a->type != ValueType::Logical || b->type != ValueType::Logical) return nullptr;
      a = binary(Op::And, std::move(a), std::move(b), ValueType::Logical, 1);
    }
    return a;
  }

  NodePtr parseNot() {
    if (take(".NOT.") || take("!")) {
      // Going back without lowering depth does no harm, since the null refuses the whole
      // expression.
      if (++depth > 64) return nullptr;
      NodePtr a = parseNot();
      --depth;
      if (!a || a->type != ValueType::Logical) return nullptr;
      NodePtr n = make(Op::Not, ValueType::Logical, 1);
      n->args.push_back(std::move(a));
      return n;
    }
    return parseCompare();
  }

  NodePtr parseCompare() {
    NodePtr a = parseAdd();
    if (!a) return nullptr;
    // Tokens are tried in this order, so a longer one must stand before its own prefix: with "<"
    // ahead of "<=", the "=" would be left over and the right operand would fail to parse.
    static const struct { const char* token; Op op; } ops[] = {
        {"==", Op::Eq}, {"<>", Op::Ne}, {"!=", Op::Ne}, {"#", Op::Ne}, {"<=", Op::Le},
        {">=", Op::Ge}, {"=", Op::Eq}, {"<", Op::Lt}, {">", Op::Gt}, {"$", Op::Contains},
    };
    for (const auto& o : ops) {
      std::size_t keep = pos;
      if (!take(o.token)) continue;
      NodePtr b = parseAdd();
      // Both sides must have one type and it may not be Logical, so eval has just texts and
      // numbers (dates included) to compare.
      if (!b || a->type != b->type || a->type == ValueType::Logical) {
        pos = keep;
        return nullptr;
      }
      if (o.op == Op::Contains && a->type != ValueType::Character) return nullptr;
      // Comparisons do not chain: a second operator after this one is left unread and makes the
      // expression fail.
      return binary(o.op, std::move(a), std::move(b), ValueType::Logical, 1);
    }
    return a;
  }

  // Texts can be joined with "+" but not subtracted, numbers take both signs, and a date takes a
  // number of days on its right. Other pairs, such as a number plus a date or one date minus
  // another, are refused.
  NodePtr parseAdd() {
    NodePtr a = parsePrimary();
    while (a) {
      bool isAdd = take("+");
      if (!isAdd && !take("-")) break;
      NodePtr b = parsePrimary();
      if (!b) return nullptr;
      if (a->type == ValueType::Character && b->type == ValueType::Character && isAdd) {
        // The width is summed before the call because the moves in its argument list may empty
        // both pointers before a width there would be read.
        int w = a->width + b->width;
        a = binary(Op::Add, std::move(a), std::move(b), ValueType::Character, w);
      } else if (a->type == ValueType::Numeric && b->type == ValueType::Numeric) {
        a = binary(isAdd ? Op::Add : Op::Sub, std::move(a), std::move(b), ValueType::Numeric, 8);
      } else if (a->type == ValueType::Date && b->type == ValueType::Numeric && isDayCount(b)) {
        a = binary(isAdd ? Op::Add : Op::Sub, std::move(a), std::move(b), ValueType::Date, 8);
      } else {
        return nullptr;
      }
    }
    return a;
  }

  bool parseNumberLiteral(double& out) {
    skipBlanks();
    const char* start = s.c_str() + pos;
    char* end = nullptr;
    // At the end of the text this reads the string's terminating zero, which is no digit, so the
    // answer is false. A sign is not accepted here either, so a literal is never negative.
    if (!std::isdigit(static_cast<unsigned char>(*start)) && *start != '.') return false;
    out = std::strtod(start, &end);
    if (end == start) return false;
    pos += static_cast<std::size_t>(end - start);
    return true;
  }

  // Arguments inside the parentheses of a function call.
  bool parseArgs(std::vector<NodePtr>& args) {
    if (!take("(")) return false;
    if (take(")")) return true;
    for (;;) {
      NodePtr a = parseOr();
      if (!a) return false;
      args.push_back(std::move(a));
      if (take(")")) return true;
      if (!take(",")) return false;
    }
  }

  // Reads an argument that must be known at compile time: the fallback when it is absent, -1 when
  // it is not a plain number literal or lies out of range, else the number with its fraction cut,
  // so 2.7 gives 2. Callers refuse the -1.
  static int constantInt(const NodePtr& n, int fallback) {
    if (!n) return fallback;
    if (n->op != Op::Number) return -1;
    const double number = n->constant.number;
    if (!(number >= 0 && number <= maxCount)) return -1;
    return static_cast<int>(number);
  }

  // Just a literal can be checked here; days that come from a field or a calculation are bounded
  // when eval turns the date into text.
  static bool isDayCount(const NodePtr& n) {
    return n->op != Op::Number || std::fabs(n->constant.number) <= maxDays;
  }

  // Picks the node by name, argument count and argument types together; a mismatch in one of them
  // refuses the expression. Arguments that must be literals are folded into the node, and the rest
  // become its children.
  NodePtr function(const std::string& name, std::vector<NodePtr> args) {
    auto count = args.size();
    auto arg = [&](std::size_t i) -> NodePtr& { return args[i]; };
    auto isType = [&](std::size_t i, ValueType t) { return i < count && args[i]->type == t; };
    NodePtr n;
    if ((name == "UPPER" || name == "LOWER") && count == 1 && isType(0, ValueType::Character)) {
      n = make(name == "UPPER" ? Op::Upper : Op::Lower, ValueType::Character, arg(0)->width);
    } else if ((name == "TRIM" || name == "RTRIM" || name == "LTRIM" || name == "ALLTRIM") &&
               count == 1 && isType(0, ValueType::Character)) {
      Op op = name == "LTRIM" ? Op::LTrim : name == "ALLTRIM" ? Op::AllTrim : Op::Trim;
      // Trimming keeps the argument's width, because a width is fixed without seeing a record; the
      // text computed later may be shorter.
      n = make(op, ValueType::Character, arg(0)->width);
    } else if (name == "DTOS" && count == 1 && isType(0, ValueType::Date)) {
      n = make(Op::Dtos, ValueType::Character, 8);
    } else if (name == "STR" && count >= 1 && count <= 3 && isType(0, ValueType::Numeric)) {
      int len = constantInt(count > 1 ? std::move(arg(1)) : nullptr, 10);
      int dec = constantInt(count > 2 ? std::move(arg(2)) : nullptr, 0);
      if (len < 1 || len > 254 || dec < 0 || dec > 18) return nullptr;
      n = make(Op::Str, ValueType::Character, len);
      // The node's constant is free for operators that are not literals, so it carries the
      // decimals here, the count for LEFT and RIGHT, and the start for SUBSTR.
      n->constant.number = dec;
      // Drops the literal arguments, which eval does not look at; the first may already have been
      // moved from.
      args.resize(1);
    } else if ((name == "LEFT" || name == "RIGHT") && count == 2 && isType(0, ValueType::Character)) {
      int len = constantInt(arg(1), 0);
      if (len < 0) return nullptr;
      n = make(name == "LEFT" ? Op::Left : Op::Right, ValueType::Character,
               std::min(len, arg(0)->width));
      n->constant.number = len;
      args.resize(1);
    } else if (name == "SUBSTR" && (count == 2 || count == 3) && isType(0, ValueType::Character)) {
      int start = constantInt(arg(1), 0);
      int len = count == 3 ? constantInt(arg(2), 0) : arg(0)->width - start + 1;
      if (start < 1 || len < 0) return nullptr;
      // Cuts the length to what the argument can hold from the 1-based start. Over a width of 10,
      // SUBSTR(x, 3, 20) gets min(20, 8) = 8, and a start of 12 with a length given gets 0.
      // Without a length, that start makes -1 and is refused above.
      len = std::max(0, std::min(len, arg(0)->width - start + 1));
      n = make(Op::Substr, ValueType::Character, len);
      n->constant.number = start;
      args.resize(1);
    } else if (name == "IIF" && count == 3 && isType(0, ValueType::Logical) &&
               arg(1)->type == arg(2)->type) {
      // The wider branch sets the width, so the result of either one fits.
      n = make(Op::Iif, arg(1)->type, std::max(arg(1)->width, arg(2)->width));
    } else if (name == "DELETED" && count == 0) {
      n = make(Op::Deleted, ValueType::Logical, 1);
    } else if (name == "VAL" && count == 1 && isType(0, ValueType::Character)) {
      n = make(Op::Val, ValueType::Numeric, 8);
    } else {
      return nullptr;
    }
    n->args = std::move(args);
    return n;
  }

  NodePtr parsePrimary() {
    if (++depth > 64) return nullptr;
    NodePtr n = parsePrimaryInner();
    --depth;
    return n;
  }

  NodePtr parsePrimaryInner() {
    skipBlanks();
    if (pos >= s.size()) return nullptr;
    char c = s[pos];
    if (c == '(') {
      ++pos;
      NodePtr n = parseOr();
      if (!n || !take(")")) return nullptr;
      return n;
    }
    // The text runs to the first closing mark; there is no escape, so a text holding one kind of
    // quote has to be written within another kind. Its case is kept.
    if (c == '"' || c == '\'' || c == '[') {
      char close = c == '[' ? ']' : c;
      std::size_t end = s.find(close, pos + 1);
      if (end == std::string::npos) return nullptr;
      NodePtr n = make(Op::Text, ValueType::Character, static_cast<int>(end - pos - 1));
      n->constant.text = s.substr(pos + 1, end - pos - 1);
      pos = end + 1;
      return n;
    }
    if (take(".T.") || take(".Y.")) {
      NodePtr n = make(Op::Logical, ValueType::Logical, 1);
      n->constant.isTrue = true;
      return n;
    }
    if (take(".F.") || take(".N.")) return make(Op::Logical, ValueType::Logical, 1);
    double number = 0;
    if (parseNumberLiteral(number)) {
      NodePtr n = make(Op::Number, ValueType::Numeric, 8);
      n->constant.number = number;
      return n;
    }
    std::string name = identifier();
    if (name.empty()) return nullptr;
    if (take("->") || take(".")) {
      name = identifier();  // an alias before the field name names this table
      if (name.empty()) return nullptr;
    }
    skipBlanks();
    if (pos < s.size() && s[pos] == '(') {
      std::vector<NodePtr> args;
      if (!parseArgs(args)) return nullptr;
      return function(name, std::move(args));
    }
    return fieldNode(name);
  }

  std::string identifier() {
    skipBlanks();
    std::string name;
    while (pos < s.size() && (std::isalnum(static_cast<unsigned char>(s[pos])) || s[pos] == '_')) {
      name += static_cast<char>(std::toupper(static_cast<unsigned char>(s[pos])));
      ++pos;
    }
    // A name may hold digits but not start with one.
    if (!name.empty() && std::isdigit(static_cast<unsigned char>(name[0]))) return {};
    return name;
  }

  // Names are compared exactly with the capitals identifier returns, and the first match wins.
  // Types M, G and B are refused; a type not listed here is read as Character.
  NodePtr fieldNode(const std::string& name) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
      if (name != fields[i].name) continue;
      const FieldInfo& f = fields[i];
      ValueType type = ValueType::Character;
      if (f.type == 'N' || f.type == 'F') type = ValueType::Numeric;
      if (f.type == 'D') type = ValueType::Date;
      if (f.type == 'L') type = ValueType::Logical;
      if (f.type == 'M' || f.type == 'G' || f.type == 'B') return nullptr;
      NodePtr n = make(Op::Field, type, f.width);
      n->field = static_cast<int>(i);
      return n;
    }
    return nullptr;
  }
};

// Byte 0 of a record is the deletion mark, which Op::Deleted reads, so field offsets count from
// byte 1.
std::string fieldText(const FieldInfo& f, const unsigned char* pRecord) {
  return std::string(reinterpret_cast<const char*>(pRecord) + 1 + f.offset, static_cast<std::size_t>(f.width));
}

// An all-blank text counts as 0, and reading stops at the first character that cannot belong to
// the number.
double numberOf(const std::string& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == std::string::npos) return 0;
  return std::strtod(text.c_str() + i, nullptr);
}

std::string trimLeft(std::string t) {
  std::size_t start = t.find_first_not_of(' ');
  return start == std::string::npos ? std::string() : t.substr(start);
}

// Computes a node by computing its children first. The record must hold the bytes of each field
// the tree names, and dates travel as day numbers in `number`.
Value eval(const KeyExpression::Node& n, const unsigned char* pRecord, const std::vector<FieldInfo>* pFields) {
  Value v;
  v.type = n.type;
  auto a = [&](std::size_t i) { return eval(*n.args[i], pRecord, pFields); };
  switch (n.op) {
    case Op::Field: {
      const FieldInfo& f = (*pFields)[static_cast<std::size_t>(n.field)];
      std::string t = fieldText(f, pRecord);
      if (n.type == ValueType::Character) v.text = std::move(t);
      if (n.type == ValueType::Numeric) v.number = numberOf(t);
      if (n.type == ValueType::Date) v.number = static_cast<double>(julianOfText(t.c_str()));
      // strchr also finds the terminating zero of its list, so without the last test a zero byte
      // would read as true.
      if (n.type == ValueType::Logical) v.isTrue = !t.empty() && std::strchr("TtYy", t[0]) && t[0];
      return v;
    }
    case Op::Text:
    case Op::Number:
    case Op::Logical:
      v = n.constant;
      v.type = n.type;
      return v;
    case Op::Upper:
    case Op::Lower:
      v.text = a(0).text;
      for (char& c : v.text) {
        unsigned char u = static_cast<unsigned char>(c);
        // Just the ASCII letters change, whatever the locale, so the same record gives the same
        // key in each program run.
        if (n.op == Op::Upper && u >= 'a' && u <= 'z') c = static_cast<char>(u - 32);
        if (n.op == Op::Lower && u >= 'A' && u <= 'Z') c = static_cast<char>(u + 32);
      }
      return v;
    case Op::Trim: v.text = trimRight(a(0).text); return v;
    case Op::LTrim: v.text = trimLeft(a(0).text); return v;
    case Op::AllTrim: v.text = trimLeft(trimRight(a(0).text)); return v;
    case Op::Dtos: {
      char buffer[8];
      // A day a numeric field moved out of every calendar reads blank.
      const double day = a(0).number;
      // The range test comes before the cast because turning a double too large for a long into
      // one is undefined; a NaN fails both comparisons and reads blank too.
      textOfJulian(day > blankDay && day < maxDays + blankDay ? static_cast<long>(day) : blankDay, buffer);
      v.text.assign(buffer, 8);
      return v;
    }
    case Op::Str: {
      char buffer[64];
      int dec = static_cast<int>(n.constant.number);
      std::snprintf(buffer, sizeof buffer, "%*.*f", n.width, dec, a(0).number);
      v.text = buffer;
      // A number too wide for its column becomes asterisks, as xBase does: 12345 in width 3 gives
      // "***".
      if (static_cast<int>(v.text.size()) > n.width) v.text.assign(static_cast<std::size_t>(n.width), '*');
      return v;
    }
    case Op::Left: v.text = a(0).text.substr(0, static_cast<std::size_t>(n.width)); return v;
    case Op::Right: {
      std::string t = a(0).text;
      // The text may be shorter than the count, after a trim for example; then all of it is taken.
      std::size_t len = std::min(t.size(), static_cast<std::size_t>(n.constant.number));
      v.text = t.substr(t.size() - len);
      return v;
    }
    case Op::Substr: {
      std::string t = a(0).text;
      std::size_t start = static_cast<std::size_t>(n.constant.number) - 1;
      // A trimmed text can end before the start position, where substr would throw.
      v.text = start < t.size() ? t.substr(start, static_cast<std::size_t>(n.width)) : std::string();
      return v;
    }
    // Just the chosen branch is computed.
    case Op::Iif: return a(0).isTrue ? a(1) : a(2);
    case Op::Deleted: v.isTrue = pRecord[0] == '*'; return v;
    case Op::Val: v.number = numberOf(a(0).text); return v;
    case Op::Add:
    case Op::Sub: {
      Value x = a(0), y = a(1);
      if (n.type == ValueType::Character) {
        v.text = x.text + y.text;
      } else {
        v.number = n.op == Op::Add ? x.number + y.number : x.number - y.number;
      }
      return v;
    }
    case Op::And: v.isTrue = a(0).isTrue && a(1).isTrue; return v;
    case Op::Or: v.isTrue = a(0).isTrue || a(1).isTrue; return v;
    case Op::Not: v.isTrue = !a(0).isTrue; return v;
    // Asks whether the left text occurs in the right one; an empty left text is found in every
    // text.
    case Op::Contains: v.isTrue = a(1).text.find(a(0).text) != std::string::npos; return v;
    default: {
      Value x = a(0), y = a(1);
      int c = 0;
      if (x.type == ValueType::Character) {
        // xBase compares texts over the length of the right-hand one.
        std::string l = x.text.substr(0, std::min(x.text.size(), y.text.size()));
        // "SMITH" against "SM" is cut to "SM" and is equal, while "SM" against "SMITH" stays whole
        // and is lower. An empty right side equals every text.
        c = l.compare(y.text) < 0 ? -1 : (l.compare(y.text) > 0 ? 1 : (l.size() < y.text.size() ? -1 : 0));
      } else {
        c = x.number < y.number ? -1 : (x.number > y.number ? 1 : 0);
      }
      switch (n.op) {
        case Op::Eq: v.isTrue = c == 0; break;
        case Op::Ne: v.isTrue = c != 0; break;
        case Op::Lt: v.isTrue = c < 0; break;
        case Op::Gt: v.isTrue = c > 0; break;
        case Op::Le: v.isTrue = c <= 0; break;
        default: v.isTrue = c >= 0; break;
      }
      return v;
    }
  }
}

}  // namespace

// These are defined here, where Node is a complete type, which destroying the tree requires.
KeyExpression::KeyExpression() = default;
KeyExpression::~KeyExpression() = default;
KeyExpression::KeyExpression(KeyExpression&&) noexcept = default;
KeyExpression& KeyExpression::operator=(KeyExpression&&) noexcept = default;

// A failed compile also discards the expression held before. The text is needed just during the
// call, unlike the fields.
bool KeyExpression::compile(const std::string& text, const std::vector<FieldInfo>& fields) {
  Parser parser(text, fields);
  pRoot = parser.parse();
  if (pRoot) pFields = &fields;
  return pRoot != nullptr;
}

const KeyExpression::Node* KeyExpression::root() const { return pRoot.get(); }

ValueType KeyExpression::type() const { return pRoot ? pRoot->type : ValueType::Character; }

int KeyExpression::width() const { return pRoot ? pRoot->width : 0; }

Value KeyExpression::evaluate(const unsigned char* pRecord) const {
  if (!pRoot) return {};
  return eval(*pRoot, pRecord, pFields);
}

// Makes eight bytes that sort bytewise like the numbers. -1 gives 40 0F FF and so on, 0 gives 80
// 00, and 1 gives BF F0.
void keyOfNumber(double number, std::string& key) {
  std::uint64_t bits;
  std::memcpy(&bits, &number, sizeof bits);
  // Negative zero equals zero but has its sign bit set; without this the two would get different
  // keys.
  if (number == 0) bits = 0;
  // Setting the sign bit lifts positive numbers above negative ones; inverting all bits of a
  // negative one makes the larger magnitude sort lower.
  bits = (bits & 0x8000000000000000ull) ? ~bits : (bits | 0x8000000000000000ull);
  key.resize(8);
  // The highest byte goes first whatever the machine's byte order, since keys are compared from
  // the front.
  for (int i = 0; i < 8; ++i) key[static_cast<std::size_t>(i)] = static_cast<char>(bits >> (56 - 8 * i));
}

// Makes the key exactly keyLength bytes, which must not be negative. Texts are cut or filled with
// blanks, so "SMITH" at length 8 gets three; numbers and dates share one form and are filled with
// zero bytes.
void keyOfValue(const Value& value, int keyLength, std::string& key) {
  switch (value.type) {
    case ValueType::Character:
      key.assign(value.text, 0, std::min(value.text.size(), static_cast<std::size_t>(keyLength)));
      key.resize(static_cast<std::size_t>(keyLength), ' ');
      return;
    case ValueType::Logical:
      // "F" sorts below "T", so false entries come first in ascending order.
      key.assign(1, value.isTrue ? 'T' : 'F');
      key.resize(static_cast<std::size_t>(keyLength), ' ');
      return;
    default:
      keyOfNumber(value.number, key);
      key.resize(static_cast<std::size_t>(keyLength), '\0');
      return;
  }
}

}  // namespace xbase

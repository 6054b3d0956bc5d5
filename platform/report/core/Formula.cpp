/*
 * Builds a syntax tree from formula tokens by recursive descent. Each level from orExpr down to
 * primary handles operators that bind tighter than those of the level before, and primary returns
 * to orExpr for parentheses and arguments. All levels advance the shared pos, and a null result
 * means failure, with the reason in message. parseFormula runs the parser over a whole text and
 * also demands that nothing is left over.
 */
#include "platform/report/core/Formula.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace kvo::report {

bool sameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  // The casts are needed because toupper is undefined for negative char values.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

const Token& FormulaParser::peek() {
  // Within parentheses this moves pos past line breaks, so peek is not a plain read. The token
  // list must end with a token other than a line break.
  if (depth > 0) skipNewlines();
  return tokens[pos];
}

void FormulaParser::skipNewlines() {
  while (tokens[pos].kind == TokenKind::Newline) ++pos;
}

bool FormulaParser::isWord(const Token& t, const char* word) const {
  return t.kind == TokenKind::Name && sameName(t.text, word);
}

bool FormulaParser::isOp(const Token& t, const char* op) const {
  return t.kind == TokenKind::Operator && t.text == op;
}

std::unique_ptr<Node> FormulaParser::fail(const Token& at, const std::string& what) {
  // The first message stays, so an outer level cannot hide the cause found further in.
  if (message.empty()) message = positionText(at.line, at.column) + ": " + what;
  return nullptr;
}

bool FormulaParser::enter(const Token& at) {
  // This only tests the limit; callers raise nesting around the recursive call and lower it
  // afterwards.
  if (nesting < maxFormulaHeight) return true;
  fail(at, "the formula nests too deeply");
  return false;
}

std::unique_ptr<Node> FormulaParser::checkHeight(std::unique_ptr<Node> n, const Token& at) {
  if (!n) return nullptr;
  // The arguments already carry their heights, so one level is enough here. The check is needed
  // besides nesting because operator chains grow in a loop, without recursion: a sum of 200
  // numbers has height 200 and passes, one of 201 is refused.
  for (const auto& a : n->args) n->height = std::max(n->height, a->height + 1);
  if (n->height > maxFormulaHeight) return fail(at, "the formula nests too deeply");
  return n;
}

std::unique_ptr<Node> FormulaParser::parse(std::string& error) {
  // pos is not reset: parsing starts where the caller left it. The error text is written only on
  // failure.
  message.clear();
  std::unique_ptr<Node> n = orExpr();
  if (!n) error = message;
  return n;
}

std::unique_ptr<Node> FormulaParser::binary(std::string op, const Token& at, std::unique_ptr<Node> l,
                                            std::unique_ptr<Node> r) {
  // A missing operand has already reported its message, so the failure is just passed on.
  if (!l || !r) return nullptr;
  auto n = std::make_unique<Node>();
  n->kind = Node::Kind::Binary;
  n->name = std::move(op);
  n->line = at.line;
  n->column = at.column;
  n->args.push_back(std::move(l));
  n->args.push_back(std::move(r));
  return checkHeight(std::move(n), at);
}

std::unique_ptr<Node> FormulaParser::orExpr() {
  std::unique_ptr<Node> l = andExpr();
  while (l && isWord(peek(), "or")) {
    const Token& at = tokens[pos++];
    skipNewlines();
    // The tree so far becomes the left operand, so a or b or c is grouped as (a or b) or c.
    l = binary("or", at, std::move(l), andExpr());
  }
  return l;
}

std::unique_ptr<Node> FormulaParser::andExpr() {
  std::unique_ptr<Node> l = notExpr();
  while (l && isWord(peek(), "and")) {
    const Token& at = tokens[pos++];
    skipNewlines();
    l = binary("and", at, std::move(l), notExpr());
  }
  return l;
}

std::unique_ptr<Node> FormulaParser::notExpr() {
  // The operand of not is a whole comparison: not a = b means not (a = b). Calling notExpr again
  // allows not not a.
  if (!isWord(peek(), "not")) return comparison();
  const Token& at = tokens[pos++];
  skipNewlines();
  if (!enter(at)) return nullptr;
  ++nesting;
  std::unique_ptr<Node> operand = notExpr();
  --nesting;
  if (!operand) return nullptr;
  auto n = std::make_unique<Node>();
  n->kind = Node::Kind::Unary;
  n->name = "not";
  n->line = at.line;
  n->column = at.column;
  n->args.push_back(std::move(operand));
  return checkHeight(std::move(n), at);
}

std::unique_ptr<Node> FormulaParser::comparison() {
  std::unique_ptr<Node> l = additive();
  if (!l) return nullptr;
  static const char* const ops[] = {"=", "<>", "!=", "<", "<=", ">", ">="};
  for (const char* op : ops) {
    if (isOp(peek(), op)) {
      const Token& at = tokens[pos++];
      skipNewlines();
      // Both spellings of unequal are stored as <>, so later steps handle a single operator.
      std::string name = std::string(op) == "!=" ? "<>" : op;
      l = binary(name, at, std::move(l), additive());
      if (!l) return nullptr;
      // A second comparison, as in a < b < c, would compare a logical value with c, so it is
      // refused with a hint.
      for (const char* again : ops)
        if (isOp(peek(), again)) return fail(peek(), "comparisons cannot be chained; use 'and'");
      return l;
    }
  }
  return l;
}

std::unique_ptr<Node> FormulaParser::additive() {
  std::unique_ptr<Node> l = multiplicative();
  while (l && (isOp(peek(), "+") || isOp(peek(), "-"))) {
    const Token& at = tokens[pos++];
    skipNewlines();
    // Grouping from the left matters here: 10 - 3 - 2 gives 5, not 9.
    l = binary(at.text, at, std::move(l), multiplicative());
  }
  return l;
}

std::unique_ptr<Node> FormulaParser::multiplicative() {
  std::unique_ptr<Node> l = unary();
  while (l && (isOp(peek(), "*") || isOp(peek(), "/"))) {
    const Token& at = tokens[pos++];
    skipNewlines();
    l = binary(at.text, at, std::move(l), unary());
  }
  return l;
}

std::unique_ptr<Node> FormulaParser::unary() {
  // The minus binds tighter than * and /, so -a * b is (-a) * b.
  if (!isOp(peek(), "-")) return primary();
  const Token& at = tokens[pos++];
  if (!enter(at)) return nullptr;
  ++nesting;
  std::unique_ptr<Node> operand = unary();
  --nesting;
  if (!operand) return nullptr;
  auto n = std::make_unique<Node>();
  n->kind = Node::Kind::Unary;
  n->name = "-";
  n->line = at.line;
  n->column = at.column;
  n->args.push_back(std::move(operand));
  return checkHeight(std::move(n), at);
}

std::unique_ptr<Node> FormulaParser::primary() {
  const Token& t = peek();
  auto n = std::make_unique<Node>();
  n->line = t.line;
  n->column = t.column;
  switch (t.kind) {
    case TokenKind::Number: {
      ++pos;
      size_t dot = t.text.find('.');
      // The decimals are counted from the written text, so 1.250 has three although the value
      // needs two.
      int decimals = dot == std::string::npos ? 0 : int(t.text.size() - dot - 1);
      n->literal = Value::ofNumber(std::strtod(t.text.c_str(), nullptr), decimals);
      return n;
    }
    case TokenKind::Text:
      ++pos;
      n->literal = Value::ofText(t.text);
      return n;
    case TokenKind::Field:
      ++pos;
      n->kind = Node::Kind::Field;
      n->table = t.table;
      n->name = t.text;
      return n;
    case TokenKind::FormulaRef:
      ++pos;
      n->kind = Node::Kind::FormulaRef;
      n->name = t.text;
      return n;
    case TokenKind::Name: {
      // These two words are values and take no parentheses; any other name has to be a function.
      if (isWord(t, "true") || isWord(t, "false")) {
        ++pos;
        n->literal = Value::ofLogical(isWord(t, "true"));
        return n;
      }
      if (isWord(t, "and") || isWord(t, "or") || isWord(t, "not"))
        return fail(t, "'" + t.text + "' needs a value before it");
      ++pos;
      // The token is read directly, without peek, so a line break between the name and its
      // parenthesis is an error even within other parentheses.
      if (!isOp(tokens[pos], "(")) return fail(t, "unknown name '" + t.text + "' (functions need parentheses)");
      ++pos;
      n->kind = Node::Kind::Call;
      n->name = t.text;
      if (!enter(t)) return nullptr;
      // From here peek skips line breaks. A failure may leave depth raised, because null ends the
      // whole parse.
      ++depth;
      if (!isOp(peek(), ")")) {
        for (;;) {
          ++nesting;
          std::unique_ptr<Node> arg = orExpr();
          --nesting;
          if (!arg) return nullptr;
          n->args.push_back(std::move(arg));
          if (isOp(peek(), ",")) {
            ++pos;
            continue;
          }
          if (!isOp(peek(), ")")) return fail(peek(), "expected ',' or ')' in the arguments of " + t.text);
          break;
        }
      }
      // Lowered before the next token is looked at, so that a line break after the last closing
      // parenthesis ends the formula again.
      --depth;
      ++pos;
      return checkHeight(std::move(n), t);
    }
    case TokenKind::Operator:
      if (t.text == "(") {
        ++pos;
        if (!enter(t)) return nullptr;
        ++depth;
        ++nesting;
        std::unique_ptr<Node> inner = orExpr();
        --nesting;
        if (!inner) return nullptr;
        if (!isOp(peek(), ")")) return fail(peek(), "expected ')'");
        --depth;
        ++pos;
        // Parentheses add no node; the shape of the tree keeps the grouping. They count towards
        // nesting but not towards height.
        return inner;
      }
      return fail(t, "unexpected '" + t.text + "'");
    case TokenKind::Newline:
    case TokenKind::End:
      return fail(t, "the formula ends where a value is expected");
  }
  return fail(t, "unexpected token");
}

bool parseFormula(const std::string& text, std::unique_ptr<Node>& out, std::string& error) {
  out.reset();
  std::vector<Token> tokens;
  if (!tokenize(text, tokens, error)) return false;
  std::vector<Token> flat;
  for (Token& t : tokens)
    if (t.kind != TokenKind::Newline) flat.push_back(std::move(t));
  // A single token is the end mark: the text is empty, which counts as success without a tree.
  if (flat.size() == 1) return true;
  size_t pos = 0;
  FormulaParser parser(flat, pos);
  out = parser.parse(error);
  if (!out) return false;
  // The parser stops quietly at a token it cannot use: in 1 2 it takes the 1, and the 2 is
  // reported here.
  if (flat[pos].kind != TokenKind::End) {
    error = positionText(flat[pos].line, flat[pos].column) + ": unexpected '" +
            (flat[pos].text.empty() ? std::string("{") : flat[pos].text) + "' after the end of the formula";
    out.reset();
    return false;
  }
  return true;
}

}  // namespace kvo::report

#pragma once
// Syntax tree of the report formula language and its parser.
#include <memory>
#include <string>
#include <vector>

#include "platform/report/core/FormulaLexer.h"
#include "platform/report/core/Value.h"

namespace kvo::report {

struct Node {
  enum class Kind { Literal, Field, FormulaRef, Unary, Binary, Call };
  Kind kind = Kind::Literal;
  Value literal;
  std::string name;   // field, formula or function name, or the operator
  std::string table;  // table of a field reference
  std::vector<std::unique_ptr<Node>> args;
  int line = 1;
  int column = 1;
  int height = 1;  // levels of the tree below and with this node

  // Filled in when the formula is bound to the report's tables.
  ValueType type = ValueType::Text;
  int decimals = 0;
  int tableIndex = -1;
  int fieldIndex = -1;
  int formulaIndex = -1;
  int function = -1;
};

// Parses one expression from tokens[pos]; stops before the first token that cannot
// continue it and leaves pos there. Newlines end the expression except inside
// parentheses and after an operator.
class FormulaParser {
 public:
  FormulaParser(const std::vector<Token>& tokens, size_t& pos) : tokens(tokens), pos(pos) {}
  std::unique_ptr<Node> parse(std::string& error);

 private:
  std::unique_ptr<Node> orExpr();
  std::unique_ptr<Node> andExpr();
  std::unique_ptr<Node> notExpr();
  std::unique_ptr<Node> comparison();
  std::unique_ptr<Node> additive();
  std::unique_ptr<Node> multiplicative();
  std::unique_ptr<Node> unary();
  std::unique_ptr<Node> primary();

  const Token& peek();
  bool isWord(const Token& t, const char* word) const;
  bool isOp(const Token& t, const char* op) const;
  void skipNewlines();
  std::unique_ptr<Node> binary(std::string op, const Token& at, std::unique_ptr<Node> l, std::unique_ptr<Node> r);
  std::unique_ptr<Node> fail(const Token& at, const std::string& what);
  std::unique_ptr<Node> checkHeight(std::unique_ptr<Node> n, const Token& at);
  bool enter(const Token& at);

  const std::vector<Token>& tokens;
  size_t& pos;
  int depth = 0;    // open parentheses: line breaks do not end the formula
  int nesting = 0;  // recursion of the parser, bounded so that no formula exhausts the stack
  std::string message;
};

// Parses a whole formula text, in which line breaks count as blanks. An empty text
// gives no tree (out stays null) and answers true.
bool parseFormula(const std::string& text, std::unique_ptr<Node>& out, std::string& error);

bool sameName(const std::string& a, const std::string& b);

// Formulas nest at most this deep, so that reading, checking and computing them stays within the stack.
constexpr int maxFormulaHeight = 200;

}  // namespace kvo::report

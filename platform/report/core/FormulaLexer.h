#pragma once
// Splits template and formula text into tokens. Newlines are tokens of their
// own, since a template statement ends at the end of its line.
#include <string>
#include <vector>

namespace kvo::report {

enum class TokenKind { Number, Text, Field, FormulaRef, Name, Operator, Newline, End };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;   // a name, an operator, a text literal's content, a number's digits
  std::string table;  // Field: table part of {TABLE.FIELD}; text holds the field part
  int line = 1;
  int column = 1;
  size_t begin = 0;   // byte offsets of the token in the source
  size_t end = 0;
};

// Answers false with a positioned message when the text holds something that is no token.
bool tokenize(const std::string& source, std::vector<Token>& tokens, std::string& error);

std::string positionText(int line, int column);

}  // namespace kvo::report

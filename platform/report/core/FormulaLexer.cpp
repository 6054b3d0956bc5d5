/*
 * Cuts the text of a formula into tokens in one pass from left to right. The run loop looks at the
 * current character and picks the routine for it; each routine moves pos past what it took and
 * pushes one token with its place in the source. Line ends become tokens of their own, while
 * blanks and // comments leave none. The first fault stops the pass with a message that names line
 * and column, and a complete pass ends with an End token.
 */
#include "platform/report/core/FormulaLexer.h"

#include <cctype>

namespace kvo::report {

std::string positionText(int line, int column) {
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

namespace {

bool isNameStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Good for one pass only, since pos, line and lineStart are not reset. It keeps references to the
// source and the token list, so both must outlive it.
class Lexer {
 public:
  Lexer(const std::string& s, std::vector<Token>& out) : src(s), tokens(out) {}

  bool run(std::string& error) {
    while (pos < src.size()) {
      char c = src[pos];
      if (c == '\n') {
        // Pushed before line goes up, so the token belongs to the line it ends.
        push(TokenKind::Newline, "", pos, pos + 1);
        ++pos;
        ++line;
        lineStart = pos;
        continue;
      }
      if (c == ' ' || c == '\t' || c == '\r') {
        ++pos;
        continue;
      }
      // Stops in front of the line end, so a commented line still yields its Newline token.
      if (c == '/' && next() == '/') {
        while (pos < src.size() && src[pos] != '\n') ++pos;
        continue;
      }
      bool ok = true;
      // A point opens a number only if a digit follows, as in .5; otherwise it reaches op and is
      // refused.
      if (std::isdigit(static_cast<unsigned char>(c)) || (c == '.' && std::isdigit(static_cast<unsigned char>(next()))))
        number();
      else if (c == '"' || c == '\'')
        ok = text(c, error);
      else if (c == '{')
        ok = braced(error);
      else if (isNameStart(c))
        name();
      else
        ok = op(error);
      if (!ok) return false;
    }
    push(TokenKind::End, "", pos, pos);
    return true;
  }

 private:
  // Answers a null character at the end of the source, so callers need no bounds check of their
  // own.
  char next() const { return pos + 1 < src.size() ? src[pos + 1] : '\0'; }
  // Counts bytes from 1, so a tab is one column.
  int column(size_t at) const { return int(at - lineStart) + 1; }

  // Takes the line from the current state, so it must run before line or lineStart moves on. The
  // returned reference holds only until the next push, which may move the tokens.
  Token& push(TokenKind kind, std::string text, size_t begin, size_t end) {
    Token t;
    t.kind = kind;
    t.text = std::move(text);
    t.line = line;
    t.column = column(begin);
    t.begin = begin;
    t.end = end;
    tokens.push_back(std::move(t));
    return tokens.back();
  }

  bool fail(std::string& error, size_t at, const std::string& what) {
    error = positionText(line, column(at)) + ": " + what;
    return false;
  }

  // Takes one point at most, so 1.2.3 splits into 1.2 and .3. A sign is not part of the number; it
  // comes out as an operator.
  void number() {
    size_t begin = pos;
    while (pos < src.size() && std::isdigit(static_cast<unsigned char>(src[pos]))) ++pos;
    if (pos < src.size() && src[pos] == '.') {
      ++pos;
      while (pos < src.size() && std::isdigit(static_cast<unsigned char>(src[pos]))) ++pos;
    }
    push(TokenKind::Number, src.substr(begin, pos - begin), begin, pos);
  }

  // A quote of the enclosing kind inside a literal is written twice.
  bool text(char quote, std::string& error) {
    // The token's range includes the quotes, while its text is the bare content: 'it''s' covers
    // seven characters and yields it's. Faults are reported at the opening quote.
    size_t begin = pos++;
    std::string value;
    for (;;) {
      if (pos >= src.size() || src[pos] == '\n') return fail(error, begin, "text literal without its closing quote");
      if (src[pos] == quote) {
        if (next() == quote) {
          value += quote;
          pos += 2;
          continue;
        }
        ++pos;
        break;
      }
      value += src[pos++];
    }
    push(TokenKind::Text, value, begin, pos);
    return true;
  }

  bool braced(std::string& error) {
    size_t begin = pos;
    size_t close = src.find('}', pos);
    size_t newline = src.find('\n', pos);
    // The braces must close on the same line. Without a later line end, newline is npos, the
    // largest value, so the second test cannot fail a closed pair.
    if (close == std::string::npos || close > newline) return fail(error, begin, "'{' without its closing '}'");
    std::string inside = src.substr(pos + 1, close - pos - 1);
    pos = close + 1;
    if (!inside.empty() && inside[0] == '@') {
      std::string name = inside.substr(1);
      if (name.empty() || !isNameStart(name[0])) return fail(error, begin, "formula reference without a name");
      for (char c : name)
        if (!isNameChar(c)) return fail(error, begin, "bad formula name in {" + inside + "}");
      push(TokenKind::FormulaRef, name, begin, pos);
      return true;
    }
    // Splits at the first point. A second one ends up in the field part and is refused below, as
    // are blanks. Unlike a formula name, a table or field name may begin with a digit.
    size_t dot = inside.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == inside.size())
      return fail(error, begin, "field reference {" + inside + "} must read {TABLE.FIELD}");
    std::string table = inside.substr(0, dot), field = inside.substr(dot + 1);
    for (char c : table + field)
      if (!isNameChar(c)) return fail(error, begin, "bad field reference {" + inside + "}");
    Token& t = push(TokenKind::Field, field, begin, pos);
    t.table = table;
    return true;
  }

  void name() {
    size_t begin = pos;
    while (pos < src.size() && isNameChar(src[pos])) ++pos;
    push(TokenKind::Name, src.substr(begin, pos - begin), begin, pos);
  }

  bool op(std::string& error) {
    // Tried before the single characters, or <= would come out as two tokens.
    static const char* const twoChar[] = {"<>", "<=", ">=", "!="};
    for (const char* t : twoChar) {
      if (src.compare(pos, 2, t) == 0) {
        push(TokenKind::Operator, t, pos, pos + 2);
        pos += 2;
        return true;
      }
    }
    char c = src[pos];
    if (std::string("=<>+-*/(),:").find(c) == std::string::npos)
      return fail(error, pos, std::string("unexpected character '") + c + "'");
    push(TokenKind::Operator, std::string(1, c), pos, pos + 1);
    ++pos;
    return true;
  }

  const std::string& src;
  std::vector<Token>& tokens;
  size_t pos = 0;
  size_t lineStart = 0;
  int line = 1;
};

}  // namespace

// Old tokens are cleared first. After a fault the list holds the tokens before it and no End
// token, so it should be used only when the answer is true.
bool tokenize(const std::string& source, std::vector<Token>& tokens, std::string& error) {
  tokens.clear();
  Lexer lexer(source, tokens);
  return lexer.run(error);
}

}  // namespace kvo::report

/*
 * Parses a key expression by recursive descent, checking it against a table's columns while it
 * adds up the key's length. sum() reads terms joined by plus signs, term() a plain field or the
 * start of a function, and call() the function's argument, where UPPER goes back to sum(). They
 * share one position in the text and one KeyShape, so the fields come out in the order they are
 * read. Each returns false at a failure, which ends the parse at once.
 */
#include "tests/schema/KeyExpression.h"

#include <cctype>
#include <cstdlib>

namespace {

class KeyReader {
 public:
  KeyReader(const schema::Table& table, const std::string& text) : table_(table), text_(text) {}

  KeyShape read() {
    // Text left over makes the key invalid even when the sum was read, and it gets its own
    // message, as no step has failed by then.
    shape_.isValid = sum(shape_.length) && pos_ == text_.size();
    if (!shape_.isValid && shape_.error.empty()) shape_.error = "unexpected text at " + std::to_string(pos_);
    return shape_;
  }

 private:
  // Returns false so that a caller can report and leave in one return; the first message is kept.
  bool fail(const std::string& message) {
    if (shape_.error.empty()) shape_.error = message;
    return false;
  }

  std::string word() {
    std::string name;
    while (pos_ < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_'))
      name += text_[pos_++];
    return name;
  }

  bool take(char c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }

  // term { "+" term }; every term must be character text.
  bool sum(int& length) {
    length = 0;
    do {
      int termLength = 0;
      if (!term(termLength)) return false;
      length += termLength;
    } while (take('+'));
    return true;
  }

  bool term(int& length) {
    std::string name = word();
    if (name.empty()) return fail("a field or function expected at " + std::to_string(pos_));
    if (take('(')) return call(name, length);
    int n = schema::columnNumber(table_, name);
    if (n < 0) return fail("no field " + name);
    const schema::Column& column = table_.columns[n];
    if (column.type != schema::FieldType::Character) return fail(name + " is not character text");
    shape_.fields.push_back(column.pName);
    length = column.width;
    return true;
  }

  bool call(const std::string& function, int& length) {
    if (function == "UPPER") return sum(length) && (take(')') || fail("UPPER( not closed"));
    std::string name = word();
    int n = schema::columnNumber(table_, name);
    if (n < 0) return fail("no field " + name);
    const schema::Column& column = table_.columns[n];
    shape_.fields.push_back(column.pName);
    if (function == "DTOS") {
      if (column.type != schema::FieldType::Date) return fail("DTOS of " + name);
      // DTOS gives a date as YYYYMMDD, eight characters.
      length = 8;
      return take(')') || fail("DTOS( not closed");
    }
    if (function == "STR") {
      if (column.type != schema::FieldType::Numeric) return fail("STR of " + name);
      if (!take(',')) return fail("STR without width");
      std::string digits = word();
      // atoi() gives 0 for an empty or non-numeric word, which the test for a positive length then
      // rejects; a width of 8 gives 8 bytes.
      length = std::atoi(digits.c_str());
      return (length > 0 && take(')')) || fail("STR width");
    }
    return fail("unknown function " + function);
  }

  const schema::Table& table_;
  const std::string& text_;
  std::size_t pos_ = 0;
  KeyShape shape_;
};

}  // namespace

KeyShape readKey(const schema::Table& table, const std::string& expression) {
  return KeyReader(table, expression).read();
}

/*
 * Computes the value of a bound formula tree by recursion: eval looks at the kind of a node and
 * hands formula references, operators and function calls to formula, binary and call, which come
 * back to eval for their operands. A fault ends the recursion with false, and the message travels
 * up through the error argument. The nodes must already be bound, because table, field, formula
 * and function indexes and the result types are used here without a check. Formula results are
 * remembered in memos, and level selects the memo for the band or for the rows inside a total.
 * Both change inside const methods, so calls on one evaluator must not overlap between threads.
 */
#include "platform/report/core/FormulaEvaluator.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/report/core/FormulaFunctions.h"
#include "platform/xbase/FieldInfo.h"

namespace kvo::report {

using xbase::trimRight;

// Kept as double so that a computed date can be compared with them before it is narrowed to
// int32_t.
static const double minDay = dayFromYmd(1, 1, 1), maxDay = dayFromYmd(9999, 12, 31);

// Trailing blanks are dropped, then a text of ten characters with dashes in the fifth and eighth
// places is squeezed to eight, so "2024-03-15 " becomes "20240315". Any other form goes to
// dayFromDtos as it stands, and that call alone decides whether the text is a date.
bool textToDay(const std::string& text, int32_t& day) {
  std::string s = text;
  size_t end = s.find_last_not_of(' ');
  s.erase(end == std::string::npos ? 0 : end + 1);
  if (s.size() == 10 && s[4] == '-' && s[7] == '-') s = s.substr(0, 4) + s.substr(5, 2) + s.substr(8, 2);
  return dayFromDtos(s, day);
}

// Picks the digits out of the text and skips whatever else it meets, so it has no failure result:
// a text without digits gives 0. A minus sign counts wherever it stands, and only the first point
// is kept. "1,250.50-" collects "1250.50" and gives -1250.5 with decimals set to 2.
double textToNumber(const std::string& text, int& decimals) {
  std::string digits;
  bool negative = false;
  decimals = 0;
  bool afterPoint = false;
  for (char c : text) {
    if (c == '-') negative = true;
    else if (c == '.' && !afterPoint) {
      afterPoint = true;
      digits += c;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      digits += c;
      if (afterPoint) ++decimals;
    }
  }
  double v = digits.empty() ? 0 : std::strtod(digits.c_str(), nullptr);
  return negative ? -v : v;
}

FormulaEvaluator::FormulaEvaluator(const std::vector<TableData>& t, const std::vector<NamedFormula>& f)
    : tables(t), formulas(f) {}

// The result is false in every case, so a caller can report and leave with a single return
// statement.
bool FormulaEvaluator::fail(const Node& n, const std::string& what, std::string& error) const {
  error = positionText(n.line, n.column) + ": " + what;
  return false;
}

// When this answers false, out may hold a partial result and must not be used.
bool FormulaEvaluator::eval(const Node& n, const EvalFrame& frame, Value& out, std::string& error) const {
  switch (n.kind) {
    case Node::Kind::Literal: out = n.literal; return true;
    case Node::Kind::Field: {
      // With no row the record is -1, the same mark a RowRef carries for a table without a linked
      // row.
      int32_t record = frame.row ? (*frame.row)[size_t(n.tableIndex)] : -1;
      out = tables[size_t(n.tableIndex)].value(n.fieldIndex, record);
      return true;
    }
    case Node::Kind::FormulaRef: return formula(n, frame, out, error);
    case Node::Kind::Unary: {
      if (!eval(*n.args[0], frame, out, error)) return false;
      // The operand's value is changed in place, so its type and decimals carry over to the
      // result.
      if (n.name == "not") out.logical = !out.logical;
      else out.number = -out.number;
      return true;
    }
    case Node::Kind::Binary: return binary(n, frame, out, error);
    case Node::Kind::Call: return call(n, frame, out, error);
  }
  return fail(n, "cannot compute this", error);
}

// Rows are compared by content, against the copy the memo holds. The row pointer stored in the
// memo's frame may outlive the row it pointed to, so it is only tested for null and must not be
// followed. The list of rows is compared by address.
static bool sameFrame(const EvalFrame& a, const RowRef& aRow, const EvalFrame& b) {
  if ((a.row == nullptr) != (b.row == nullptr)) return false;
  if (b.row && aRow != *b.row) return false;
  return a.rows == b.rows && a.rangeBegin == b.rangeBegin && a.rangeEnd == b.rangeEnd && a.pageNumber == b.pageNumber &&
         a.pageCount == b.pageCount && a.recordNumber == b.recordNumber && a.printDate == b.printDate;
}

// There is one memo per level, and a frame that differs in any compared part wipes it for all
// formulas. The reference stays good because memos is a fixed array, but its contents may be
// replaced by the next call at the same level.
FormulaEvaluator::Memo& FormulaEvaluator::memoFor(const EvalFrame& frame) const {
  Memo& m = memos[level];
  if (m.used && sameFrame(m.frame, m.row, frame)) return m;
  m.used = true;
  m.frame = frame;
  m.row = frame.row ? *frame.row : RowRef();
  m.values.assign(formulas.size(), Value());
  m.known.assign(formulas.size(), 0);
  return m;
}

// A result is marked as known only after it has been computed, so the memo does not stop a formula
// that leads back to itself. The formulas must be free of such circles before they are computed.
// Failures are not remembered.
bool FormulaEvaluator::formula(const Node& n, const EvalFrame& frame, Value& out, std::string& error) const {
  size_t index = size_t(n.formulaIndex);
  const Node* expr = formulas[index].expr;
  if (!expr) {
    out = Value::ofText("");
    return true;
  }
  if (memoFor(frame).known[index]) {
    out = memos[level].values[index];
    return true;
  }
  if (!eval(*expr, frame, out, error)) {
    // Only the innermost formula puts its name in front. If A uses B and B divides by zero, the
    // message starts with "formula B: " and passes through A unchanged, so the position in it
    // belongs to the text of B.
    if (error.rfind("formula ", 0) != 0) error = "formula " + formulas[index].name + ": " + error;
    return false;
  }
  // Computing the formula may have used formulas of other frames; its own frame's memo is looked up again.
  Memo& m = memoFor(frame);
  m.values[index] = out;
  m.known[index] = 1;
  return true;
}

bool FormulaEvaluator::binary(const Node& n, const EvalFrame& frame, Value& out, std::string& error) const {
  const std::string& op = n.name;
  Value a, b;
  if (!eval(*n.args[0], frame, a, error)) return false;
  // The right side is not computed once the left side settles the answer. This lets {T.N} <> 0 and
  // 10 / {T.N} > 1 pass over a zero without a division fault.
  if (op == "and" && !a.logical) {
    out = Value::ofLogical(false);
    return true;
  }
  if (op == "or" && a.logical) {
    out = Value::ofLogical(true);
    return true;
  }
  if (!eval(*n.args[1], frame, b, error)) return false;
  if (op == "and" || op == "or") {
    out = Value::ofLogical(b.logical);
    return true;
  }
  // "and" and "or" have returned by now, so a logical result here means a comparison.
  if (n.type == ValueType::Logical) {
    // A text compared with a date is read as a date (YYYYMMDD or YYYY-MM-DD), as report parameters carry dates.
    if (a.type != b.type) {
      // The reference points at whichever operand is the text, so the conversion replaces that
      // operand and both sides are dates when they are compared.
      Value& t = a.type == ValueType::Text ? a : b;
      int32_t day = 0;
      if (!textToDay(t.text, day)) return fail(n, "'" + t.text + "' is not a date (YYYYMMDD)", error);
      t = Value::ofDate(day);
    }
    int c = compareValues(a, b);
    bool r = op == "=" ? c == 0 : op == "<>" ? c != 0 : op == "<" ? c < 0 : op == "<=" ? c <= 0 : op == ">" ? c > 0 : c >= 0;
    out = Value::ofLogical(r);
    return true;
  }
  if (n.type == ValueType::Text) {
    // Tested before joining, so the oversized text is never built. A result of exactly
    // maxTextLength characters still passes.
    if (a.text.size() + b.text.size() > maxTextLength)
      return fail(n, "the text grows longer than " + std::to_string(maxTextLength) + " characters", error);
    out = Value::ofText(a.text + b.text);
    return true;
  }
  if (n.type == ValueType::Date) {
    // The date may stand on either side of the operator, so the operands are sorted by type first.
    const Value& d = a.type == ValueType::Date ? a : b;
    double days = a.type == ValueType::Date ? b.number : a.number;
    if (op == "-") days = -days;
    // Day 0 is the blank date, and it stays blank whatever number is added.
    if (d.day == 0) {
      out = Value::ofDate(0);
      return true;
    }
    double result = double(d.day) + std::round(days);
    // The range is tested while the result is still a double, because converting a value that does
    // not fit int32_t is undefined. Written as a negated test, it also turns down NaN, for which
    // both comparisons are false.
    if (!(result >= minDay && result <= maxDay)) return fail(n, "the date falls outside the years 1 to 9999", error);
    out = Value::ofDate(int32_t(result));
    return true;
  }
  // The result type is neither logical, text nor date here, so a date on the left means one date
  // minus another. The answer is in days, and 0 if either date is blank.
  if (a.type == ValueType::Date) {
    out = Value::ofNumber(a.day == 0 || b.day == 0 ? 0 : double(a.day - b.day), 0);
    return true;
  }
  double r = 0;
  if (op == "+") r = a.number + b.number;
  else if (op == "-") r = a.number - b.number;
  else if (op == "*") r = a.number * b.number;
  else {
    if (b.number == 0) return fail(n, "division by zero", error);
    r = a.number / b.number;
  }
  out = Value::ofNumber(r, n.decimals);
  return true;
}

// Runs the argument once for each row of the half-open range from rangeBegin to rangeEnd. Without
// rows, Count, Sum and Avg give 0, while Min and Max give the blank value of the node's type.
bool FormulaEvaluator::aggregate(const Node& n, const EvalFrame& frame, Value& out, std::string& error) const {
  Function f = Function(n.function);
  double sum = 0;
  size_t counted = 0;
  bool haveBest = false;
  Value best = Value::blank(n.type);
  if (frame.rows) {
    // Switches to the second memo and back again on every way out, including the early return on a
    // fault. The destructor sets 0 instead of the former value, so a total must not contain
    // another total.
    struct Level {
      int& value;
      explicit Level(int& v) : value(v) { value = 1; }
      ~Level() { value = 0; }
    } rowsOfTotal(level);
    // Only the row is replaced for each pass, so page numbers, print date and range inside the
    // total are those of the band.
    EvalFrame inner = frame;
    for (size_t i = frame.rangeBegin; i < frame.rangeEnd; ++i) {
      inner.row = &(*frame.rows)[i];
      // Count without an argument counts rows and must not reach args[0], which does not exist.
      if (f == Function::Count && n.args.empty()) {
        ++counted;
        continue;
      }
      Value v;
      if (!eval(*n.args[0], inner, v, error)) return false;
      if (f == Function::Count) {
        // With an argument, Count adds the rows where it is true: true, false, true gives 2.
        counted += v.logical ? 1 : 0;
      } else if (f == Function::Sum || f == Function::Avg) {
        sum += v.number;
        ++counted;
      } else {
        int c = haveBest ? compareValues(v, best) : 0;
        // The first value is taken without a comparison, so the blank start value cannot win.
        // Later values must be strictly better, so the earlier of two equals stays.
        if (!haveBest || (f == Function::Min ? c < 0 : c > 0)) best = v;
        haveBest = true;
      }
    }
  }
  switch (f) {
    case Function::Count: out = Value::ofNumber(double(counted), 0); break;
    case Function::Sum: out = Value::ofNumber(sum, n.decimals); break;
    case Function::Avg: out = Value::ofNumber(counted ? sum / double(counted) : 0, n.decimals); break;
    default: out = best; break;
  }
  // Min and Max copy a row's value along with its decimals, so the node's own count is put in
  // place here.
  out.decimals = n.decimals;
  return true;
}

static std::string trimLeft(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

// Negative numbers and NaN fail the test and become 0. The cap comes before the conversion so that
// a huge number fits, and fractions are cut off: 2.9 gives 2.
static size_t clampCount(double n) { return n > 0 ? size_t(std::min(n, 1e9)) : 0; }


// Longer marks are tried before the shorter ones they begin with, or YYYY would be read as two YY.
// For 5 March 2024, "DD-MMM-YY" gives "05-MAR-24". Marks count in capitals only, and other
// characters are copied as they are.
static std::string dateText(int32_t day, const std::string& pattern) {
  if (day == 0) return "";
  static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN", "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
  int y, m, d;
  ymdFromDay(day, y, m, d);
  std::string out;
  for (size_t i = 0; i < pattern.size();) {
    auto at = [&](const char* p) { return pattern.compare(i, std::char_traits<char>::length(p), p) == 0; };
    char buf[8];
    if (at("YYYY")) {
      std::snprintf(buf, sizeof buf, "%04d", y);
      out += buf;
      i += 4;
    } else if (at("YY")) {
      std::snprintf(buf, sizeof buf, "%02d", y % 100);
      out += buf;
      i += 2;
    } else if (at("MMM")) {
      out += months[m - 1];
      i += 3;
    } else if (at("MM")) {
      std::snprintf(buf, sizeof buf, "%02d", m);
      out += buf;
      i += 2;
    } else if (at("DD")) {
      std::snprintf(buf, sizeof buf, "%02d", d);
      out += buf;
      i += 2;
    } else {
      out += pattern[i++];
    }
  }
  return out;
}

bool FormulaEvaluator::call(const Node& n, const EvalFrame& frame, Value& out, std::string& error) const {
  Function f = Function(n.function);
  // Totals go first because their argument is computed per row, not once in the current frame.
  if (isAggregate(f)) return aggregate(n, frame, out, error);
  switch (f) {
    case Function::PageNumber: out = Value::ofNumber(frame.pageNumber, 0); return true;
    case Function::PageCount: out = Value::ofNumber(frame.pageCount, 0); return true;
    case Function::RecordNumber: out = Value::ofNumber(frame.recordNumber, 0); return true;
    case Function::PrintDate: out = Value::ofDate(frame.printDate); return true;
    default: break;
  }
  // Only the chosen branch is computed, so If({T.N} = 0, 0, 1 / {T.N}) does not fail on a zero.
  // The decimals come from the node, so they are the same for both branches.
  if (f == Function::If) {
    Value c;
    if (!eval(*n.args[0], frame, c, error)) return false;
    if (!eval(*n.args[c.logical ? 1 : 2], frame, out, error)) return false;
    out.decimals = n.decimals;
    return true;
  }
  // The remaining functions get all their arguments computed in order. The cases below index this
  // list directly and rely on the argument count having been checked.
  std::vector<Value> a(n.args.size());
  for (size_t i = 0; i < n.args.size(); ++i)
    if (!eval(*n.args[i], frame, a[i], error)) return false;
  switch (f) {
    case Function::Trim: out = Value::ofText(trimLeft(trimRight(a[0].text))); return true;
    case Function::LTrim: out = Value::ofText(trimLeft(a[0].text)); return true;
    case Function::RTrim: out = Value::ofText(trimRight(a[0].text)); return true;
    case Function::Upper:
    case Function::Lower: {
      std::string s = a[0].text;
      // Works byte by byte. The cast is needed because toupper and tolower are undefined for
      // negative char values.
      for (char& c : s)
        c = char(f == Function::Upper ? std::toupper(static_cast<unsigned char>(c)) : std::tolower(static_cast<unsigned char>(c)));
      out = Value::ofText(s);
      return true;
    }
    case Function::Left: out = Value::ofText(a[0].text.substr(0, clampCount(a[1].number))); return true;
    case Function::Right: {
      // Limited to the length of the text, or the subtraction below would wrap around.
      size_t k = std::min(clampCount(a[1].number), a[0].text.size());
      out = Value::ofText(a[0].text.substr(a[0].text.size() - k));
      return true;
    }
    // Positions start at 1, and a start of 0 or less counts as 1. Mid("ABCDE", 2, 3) takes three
    // characters from offset 1 and gives "BCD". A start past the end gives an empty text, where
    // substr alone would throw.
    case Function::Mid: {
      size_t start = clampCount(a[1].number);
      if (start == 0) start = 1;
      size_t len = a.size() > 2 ? clampCount(a[2].number) : std::string::npos;
      out = Value::ofText(start - 1 < a[0].text.size() ? a[0].text.substr(start - 1, len) : std::string());
      return true;
    }
    case Function::Len: out = Value::ofNumber(double(a[0].text.size()), 0); return true;
    case Function::StartsWith: out = Value::ofLogical(a[0].text.compare(0, a[1].text.size(), a[1].text) == 0); return true;
    case Function::Contains: out = Value::ofLogical(a[0].text.find(a[1].text) != std::string::npos); return true;
    case Function::ToText:
      out = Value::ofText(a.size() == 2 ? numberText(a[0].number, int(std::clamp(a[1].number, 0.0, 10.0))) : displayText(a[0]));
      return true;
    case Function::ToNumber: {
      // The decimals found in the text are dropped; the result carries those of the node.
      int decimals = 0;
      double v = textToNumber(a[0].text, decimals);
      out = Value::ofNumber(v, n.decimals);
      return true;
    }
    case Function::DateText: out = Value::ofText(dateText(a[0].day, a[1].text)); return true;
    case Function::Dtos: out = Value::ofText(a[0].day == 0 ? std::string() : dtos(a[0].day)); return true;
    case Function::Date: {
      if (a.size() == 1) {
        int32_t day = 0;
        if (!textToDay(a[0].text, day)) return fail(n, "'" + a[0].text + "' is not a date (YYYYMMDD)", error);
        out = Value::ofDate(day);
        return true;
      }
      // Keeps the conversion to int defined: numbers of 100000 or more either way, and NaN, become
      // 0.
      auto part = [](double v) { return v > -100000 && v < 100000 ? int(v) : 0; };
      int y = part(a[0].number), m = part(a[1].number), d = part(a[2].number);
      if (!isValidYmd(y, m, d))
        return fail(n, "Date(" + std::to_string(y) + ", " + std::to_string(m) + ", " + std::to_string(d) + ") is no date", error);
      out = Value::ofDate(dayFromYmd(y, m, d));
      return true;
    }
    case Function::Year:
    case Function::Month:
    case Function::Day: {
      int y = 0, m = 0, d = 0;
      // A blank date skips the conversion and answers 0 for year, month and day alike.
      if (a[0].day != 0) ymdFromDay(a[0].day, y, m, d);
      out = Value::ofNumber(f == Function::Year ? y : f == Function::Month ? m : d, 0);
      return true;
    }
    case Function::Round: {
      // The places come from the node, not from the second argument. With one place, 12.25 becomes
      // 122.5, rounds to 123 and gives 12.3; halves go away from zero, so -12.25 gives -12.3.
      double scale = std::pow(10.0, n.decimals);
      out = Value::ofNumber(std::round(a[0].number * scale) / scale, n.decimals);
      return true;
    }
    case Function::IsBlank: out = Value::ofLogical(a[0].isBlank()); return true;
    default: break;
  }
  return fail(n, "cannot compute " + n.name, error);
}

}  // namespace kvo::report

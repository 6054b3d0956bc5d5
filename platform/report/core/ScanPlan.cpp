/*
 * Turns the selection's conditions into a key range on one tag of the main table. A planner first
 * walks the parts joined by "and" and keeps, per field, an equal value or the tightest day bounds;
 * it then goes through each tag's key expression from the left and builds a key prefix from those
 * bounds. The range with the longest upper key wins. The tag lookups at the end share the same key
 * parser but ask for a tag whose whole key matches the given fields.
 */
#include "platform/report/core/ScanPlan.h"

#include <cctype>
#include <map>

#include "platform/report/core/FormulaFunctions.h"
#include "platform/report/core/TableData.h"

namespace kvo::report {

namespace {

std::string upperName(std::string text) {
  for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string withoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text)
    if (c != ' ') out += c;
  return out;
}

// What the selection says of one field of the main table.
struct FieldBounds {
  std::optional<Value> equal;
  std::optional<int32_t> lowDay;
  std::optional<int32_t> highDay;
};

// Use it in this order: set `formulas`, call collect() once on the selection, then rangeFor() for
// each tag. The bounds gathered by collect() are all that rangeFor() knows of the selection.
class Planner {
 public:
  Planner(const TableData& main, const FormulaEvaluator& eval, int32_t printDate)
      : main(main), eval(eval), printDate(printDate) {}

  // Only "and" is descended into, because both of its sides must hold for a selected row. An "or"
  // or any other shape adds no bound, which at worst means more rows are read.
  void collect(const Node* n) {
    if (!n) return;
    if (n->kind == Node::Kind::Binary && n->name == "and") {
      collect(n->args[0].get());
      collect(n->args[1].get());
      return;
    }
    if (n->kind != Node::Kind::Binary || n->args.size() != 2) return;
    const Node* l = n->args[0].get();
    const Node* r = n->args[1].get();
    std::string op = n->name;
    // The field may stand on either side; swapping the sides turns the operator round as well, so
    // 5 < {A.X} is noted as {A.X} > 5.
    if (!isMainField(l)) {
      std::swap(l, r);
      op = mirrored(op);
    }
    // A bound must be one value for the whole run, so a comparison with another field or with
    // anything that changes from row to row is passed over.
    if (!isMainField(l) || refersToFields(r, 0)) return;
    Value v;
    EvalFrame frame;
    frame.printDate = printDate;
    std::string ignored;
    // A value that cannot be computed gives no bound; its message is dropped and planning goes on.
    if (!eval.eval(*r, frame, v, ignored)) return;
    note(main.fields[size_t(l->fieldIndex)], op, v);
  }

  // With a key CODE+DTOS(DAY), CODE four wide and equal to "A1", and DAY from 5 to 31 January
  // 2024, the prefix is "A1  ", the range runs from "A1  20240105" to "A1  20240131". A field
  // without a bound ends the walk, and the parts fixed so far still serve as the prefix.
  std::optional<KeyRange> rangeFor(const TagInfo& tag) const {
    // The low and high keys are built for ascending order, so a descending tag gets no range.
    if (tag.isDescending) return std::nullopt;
    KeyRange range{tag.name, "", ""};
    std::string prefix;
    bool isBounded = false;
    for (const KeyPart& part : keyParts(tag.expression)) {
      auto hit = bounds.find(upperName(part.field));
      int field = main.findField(part.field);
      if (hit == bounds.end() || field < 0) break;
      const FieldInfo& f = main.fields[size_t(field)];
      const FieldBounds& b = hit->second;
      if (b.equal) {
        prefix += keyOf(f, part, *b.equal);
        isBounded = true;
        continue;
      }
      // Day bounds can only close the range: behind a span of days the later key parts are no
      // longer in one continuous order, so the walk returns here.
      if (!part.isDate || (!b.lowDay && !b.highDay)) break;
      // Without a lower day the range starts at the prefix alone, and without an upper day it ends
      // with the last key that has the prefix.
      range.low = prefix + (b.lowDay && *b.lowDay > 0 ? dtos(*b.lowDay) : "");
      range.high = prefix + (b.highDay ? dtos(*b.highDay) : "");
      if (!b.highDay) range.high = prefix;
      return range;
    }
    if (!isBounded) return std::nullopt;
    range.low = prefix;
    range.high = prefix;
    return range;
  }

 private:
  static std::string mirrored(const std::string& op) {
    if (op == "<") return ">";
    if (op == ">") return "<";
    if (op == "<=") return ">=";
    if (op == ">=") return "<=";
    return op;
  }

  static bool isMainField(const Node* n) { return n->kind == Node::Kind::Field && n->tableIndex == 0; }

  // True means "do not use as a constant". A missing node or a tree deeper than maxFormulaHeight
  // counts as true, which also ends the descent through formulas that refer to one another.
  bool refersToFields(const Node* n, int depth) const {
    if (!n || depth > maxFormulaHeight) return true;
    if (n->kind == Node::Kind::Field) return true;
    if (n->kind == Node::Kind::Call) {
      // Totals and page functions depend on the rows; the others only on their arguments.
      const Function f = Function(n->function);
      if (n->function < 0 || isAggregate(f) || isPageFunction(f) || f == Function::RecordNumber) return true;
    }
    if (n->kind == Node::Kind::FormulaRef) return formulaRefers(n, depth);
    for (const auto& a : n->args)
      if (refersToFields(a.get(), depth + 1)) return true;
    return false;
  }

  bool formulaRefers(const Node* n, int depth) const;

  // A text compared with a date field is read as a date, as the evaluator does.
  static std::optional<int32_t> dayOf(const Value& v) {
    if (v.type == ValueType::Date) return v.day;
    int32_t day = 0;
    if (v.type == ValueType::Text && textToDay(v.text, day)) return day;
    return std::nullopt;
  }

  void note(const FieldInfo& f, const std::string& op, const Value& v) {
    FieldBounds& b = bounds[upperName(f.name)];
    if (f.type == 'D') {
      std::optional<int32_t> day = dayOf(v);
      if (!day) return;
      if (op == "=") b.equal = Value::ofDate(*day);
      // Several bounds on one field narrow it: >= day 10 and >= day 20 keep 20. For > and < the
      // day itself stays in the range, and the selection applied to the rows read drops it.
      if (op == ">=" || op == ">") b.lowDay = b.lowDay ? std::max(*b.lowDay, *day) : *day;
      if (op == "<=" || op == "<") b.highDay = b.highDay ? std::min(*b.highDay, *day) : *day;
      return;
    }
    if (f.type == 'C' && op == "=" && v.type == ValueType::Text) b.equal = v;
  }

  static std::string keyOf(const FieldInfo& f, const KeyPart& part, const Value& v) {
    if (part.isDate) return v.day > 0 ? dtos(v.day) : std::string(8, ' ');
    std::string text = v.text.substr(0, size_t(f.width));
    text.resize(size_t(f.width), ' ');
    return text;
  }

  const TableData& main;
  const FormulaEvaluator& eval;
  int32_t printDate;
  std::map<std::string, FieldBounds> bounds;

 public:
  const std::vector<NamedFormula>* formulas = nullptr;
};

// Follows the reference into the formula's own expression, one level deeper. A formula that cannot
// be found counts as row-dependent; one without an expression reads no fields.
bool Planner::formulaRefers(const Node* n, int depth) const {
  if (!formulas || n->formulaIndex < 0 || size_t(n->formulaIndex) >= formulas->size()) return true;
  const Node* expr = (*formulas)[size_t(n->formulaIndex)].expr;
  return expr && refersToFields(expr, depth + 1);
}

}  // namespace

std::vector<KeyPart> keyParts(const std::string& expression) {
  std::vector<KeyPart> parts;
  std::string text = upperName(withoutBlanks(expression));
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('+', at);
    std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // More than six characters means at least one between the brackets. "DTOS(DAY)" has nine, so
    // three are taken from position 5, giving "DAY".
    bool isDate = part.rfind("DTOS(", 0) == 0 && part.size() > 6 && part.back() == ')';
    if (isDate) part = part.substr(5, part.size() - 6);
    // The parts found so far are still returned, so CODE+STR(N) gives CODE alone. A caller that
    // needs the whole key must compare the expression too, as tagOfFields() does.
    for (char c : part)
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return parts;
    if (part.empty()) return parts;
    parts.push_back({part, isDate});
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return parts;
}

std::optional<KeyRange> planMainScan(const Node* selection, const std::vector<TagInfo>& tags, const TableData& main,
                                     const FormulaEvaluator& eval, const std::vector<NamedFormula>& formulas,
                                     int32_t printDate) {
  Planner planner(main, eval, printDate);
  // Has to come before collect(); without the list every formula reference would count as
  // row-dependent and give no bound.
  planner.formulas = &formulas;
  planner.collect(selection);
  std::optional<KeyRange> best;
  for (const TagInfo& tag : tags) {
    std::optional<KeyRange> range = planner.rangeFor(tag);
    // A longer upper key pins down more of the tag; on a tie the earlier tag stays.
    if (range && (!best || range->high.size() > best->high.size())) best = range;
  }
  return best;
}

std::optional<std::string> tagOfField(const std::vector<TagInfo>& tags, const std::string& field) {
  return tagOfFields(tags, {field});
}

std::optional<std::string> tagOfFields(const std::vector<TagInfo>& tags, const std::vector<std::string>& fields) {
  std::string whole;
  for (const std::string& f : fields) whole += (whole.empty() ? "" : "+") + upperName(f);
  for (const TagInfo& tag : tags) {
    if (tag.isDescending) continue;
    std::vector<KeyPart> parts = keyParts(tag.expression);
    // The part count alone is not enough, since keyParts() may stop early: CODE+STR(N) yields one
    // part but must not match the single field CODE.
    if (parts.size() != fields.size() || withoutBlanks(upperName(tag.expression)) != whole) continue;
    bool same = true;
    for (size_t i = 0; i < parts.size(); ++i) same = same && !parts[i].isDate && parts[i].field == upperName(fields[i]);
    if (same) return tag.name;
  }
  return std::nullopt;
}

}  // namespace kvo::report

/*
 * Resolves the names in formula trees to table, field, formula and function indexes, and works out
 * the type and decimals of each node. bind walks a tree under the limits of its place in the
 * report. A reference to another formula leads from walk to bindFormula, which binds that formula
 * once and keeps the result in states, so the formulas need no order. Scope and inAggregate pass
 * down the tree, while usesAggregate and usesPage come back up. Arguments are walked before
 * operation or call settles the type of their node.
 */
#include "platform/report/core/FormulaBinder.h"

#include <algorithm>

#include "platform/report/core/FormulaFunctions.h"

namespace kvo::report {

FormulaBinder::FormulaBinder(const std::vector<TableData>& t, const std::vector<NamedFormula>& f)
    : tables(t), formulas(f), states(f.size()) {}

int FormulaBinder::findFormula(const std::string& name) const {
  // The first formula with the name wins; case does not matter.
  for (size_t i = 0; i < formulas.size(); ++i)
    if (sameName(formulas[i].name, name)) return int(i);
  return -1;
}

bool FormulaBinder::fail(const Node& n, const std::string& what, std::string& error) {
  // Unlike the parser's fail, this replaces any earlier message.
  error = positionText(n.line, n.column) + ": " + what;
  return false;
}

int FormulaBinder::heightOf(const Node& n) const {
  // A reference counts the whole tree of its formula: if that has height 4, the reference has
  // height 5. The heights in states must therefore be set first, which is why this runs after
  // walk.
  int h = n.kind == Node::Kind::FormulaRef && n.formulaIndex >= 0 ? states[size_t(n.formulaIndex)].height : 0;
  for (const auto& a : n.args) h = std::max(h, heightOf(*a));
  return h + 1;
}

bool FormulaBinder::bind(Node& node, BindScope scope, std::string& error) {
  // The flags are not used after the walk, because walk itself refuses what the scope does not
  // allow.
  bool usesAggregate = false, usesPage = false;
  if (!walk(node, scope, false, usesAggregate, usesPage, error)) return false;
  if (heightOf(node) > maxComputeHeight) return fail(node, "the formulas it uses nest too deeply", error);
  return true;
}

bool FormulaBinder::bindFormula(int index, std::string& error) {
  State& s = states[size_t(index)];
  // Progress is 1 while a formula is being bound and 2 once it is finished. A finished formula
  // answers from its state, so a faulty one gives the same message at each use.
  if (s.progress == 2) {
    error = s.error;
    return s.ok;
  }
  // Reaching a formula that is still being bound means a circle, such as A using B and B using A.
  // The outer call for A then records the failure.
  if (s.progress == 1) {
    error = "formula " + formulas[size_t(index)].name + " refers to itself";
    return false;
  }
  // Each formula used adds a level, so a chain longer than the limit is refused before it exhausts the stack.
  if (chain >= maxComputeHeight) {
    // Progress is left as it was, so the formula can still be bound when reached through a shorter
    // chain.
    error = "formula " + formulas[size_t(index)].name + " uses formulas that nest too deeply";
    return false;
  }
  // This must be set before the walk, or a circle would not be recognised.
  s.progress = 1;
  Node* expr = formulas[size_t(index)].expr;
  bool ok = true;
  std::string message;
  // A formula without a tree counts as bound without error.
  if (expr) {
    // Everything is allowed here, because the limits depend on where the formula is used. The
    // flags kept below let walk check each reference.
    BindScope all{true, true};
    bool agg = false, page = false;
    ++chain;
    ok = walk(*expr, all, false, agg, page, message);
    --chain;
    State& after = states[size_t(index)];
    after.usesAggregate = agg;
    after.usesPage = page;
    after.type = expr->type;
    after.decimals = expr->decimals;
    if (ok) {
      // Heights are taken only after a successful walk, when the references in the tree have their
      // indexes.
      after.height = heightOf(*expr);
      if (after.height > maxComputeHeight) {
        ok = false;
        message = "formula " + formulas[size_t(index)].name + " uses formulas that nest too deeply";
      }
    }
    // A message that already names a formula keeps that name: if A uses a faulty B, the text still
    // points to B.
    if (!ok && message.rfind("formula ", 0) != 0) message = "formula " + formulas[size_t(index)].name + ": " + message;
  }
  State& done = states[size_t(index)];
  // Failures are marked finished too, so they are not worked out again.
  done.progress = 2;
  done.ok = ok;
  done.error = message;
  error = message;
  return ok;
}

bool FormulaBinder::walk(Node& n, BindScope scope, bool inAggregate, bool& usesAggregate, bool& usesPage,
                         std::string& error) {
  switch (n.kind) {
    case Node::Kind::Literal:
      n.type = n.literal.type;
      n.decimals = n.literal.decimals;
      return true;
    case Node::Kind::Field: {
      for (size_t t = 0; t < tables.size(); ++t) {
        if (!sameName(tables[t].alias, n.table)) continue;
        int f = tables[t].findField(n.name);
        // A field kept secret gets its own message instead of being reported as missing.
        if (f < 0 && tables[t].isSecret(n.name)) return fail(n, secretFieldText(tables[t], n.name), error);
        if (f < 0) return fail(n, "table " + tables[t].alias + " has no field " + n.name, error);
        n.tableIndex = int(t);
        n.fieldIndex = f;
        n.type = fieldValueType(tables[t].fields[size_t(f)]);
        n.decimals = tables[t].fields[size_t(f)].decimals;
        return true;
      }
      // Reached only when no alias matches; the first table with the alias decides about the
      // field.
      return fail(n, "the report reads no table " + n.table, error);
    }
    case Node::Kind::FormulaRef: {
      int index = findFormula(n.name);
      if (index < 0) return fail(n, "there is no formula {@" + n.name + "}", error);
      // Binding the formula first makes its type and flags below valid, wherever it stands in the
      // list.
      if (!bindFormula(index, error)) return false;
      const State& s = states[size_t(index)];
      // The inAggregate test catches nested totals hidden behind a name, as in a Sum over a
      // formula that itself holds a Sum.
      if (s.usesAggregate && (!scope.allowAggregates || inAggregate))
        return fail(n, "formula {@" + n.name + "} holds a total, which is not allowed here", error);
      if (s.usesPage && !scope.allowPage)
        return fail(n, "formula {@" + n.name + "} holds a page or record number, which is not allowed here", error);
      // Passing the flags up marks a formula as holding a total even when the total sits several
      // references away.
      usesAggregate = usesAggregate || s.usesAggregate;
      usesPage = usesPage || s.usesPage;
      n.formulaIndex = index;
      n.type = s.type;
      n.decimals = s.decimals;
      return true;
    }
    case Node::Kind::Call: return call(n, scope, inAggregate, usesAggregate, usesPage, error);
    case Node::Kind::Unary:
    case Node::Kind::Binary:
      for (auto& a : n.args)
        if (!walk(*a, scope, inAggregate, usesAggregate, usesPage, error)) return false;
      return operation(n, error);
  }
  return false;
}

bool FormulaBinder::operation(Node& n, std::string& error) {
  const std::string& op = n.name;
  const Node& a = *n.args[0];
  if (n.kind == Node::Kind::Unary) {
    if (op == "not") {
      if (a.type != ValueType::Logical) return fail(n, "'not' needs a logical value, not " + std::string(valueTypeName(a.type)), error);
      n.type = ValueType::Logical;
      return true;
    }
    // The parser builds only two unary operators, so this is the minus.
    if (a.type != ValueType::Number) return fail(n, "'-' needs a number, not " + std::string(valueTypeName(a.type)), error);
    n.type = ValueType::Number;
    n.decimals = a.decimals;
    return true;
  }
  const Node& b = *n.args[1];
  std::string types = std::string(valueTypeName(a.type)) + " and " + valueTypeName(b.type);
  if (op == "and" || op == "or") {
    if (a.type != ValueType::Logical || b.type != ValueType::Logical)
      return fail(n, "'" + op + "' needs logical values, not " + types, error);
    n.type = ValueType::Logical;
    return true;
  }
  if (op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=") {
    // A date may be compared with a text, in either order; other mixed kinds are refused.
    bool dateText = (a.type == ValueType::Date && b.type == ValueType::Text) ||
                    (a.type == ValueType::Text && b.type == ValueType::Date);
    if (a.type != b.type && !dateText) return fail(n, "cannot compare " + types, error);
    n.type = ValueType::Logical;
    return true;
  }
  ValueType num = ValueType::Number, date = ValueType::Date;
  if (op == "+") {
    if (a.type == num && b.type == num) {
      n.type = num;
      // The longer fraction is kept: 1.5 + 2.25 has two decimals.
      n.decimals = std::max(a.decimals, b.decimals);
      return true;
    }
    if (a.type == ValueType::Text && b.type == ValueType::Text) {
      n.type = ValueType::Text;
      return true;
    }
    // A number can be added to a date from either side, but subtraction below takes the date only
    // on the left.
    if ((a.type == date && b.type == num) || (a.type == num && b.type == date)) {
      n.type = date;
      return true;
    }
    return fail(n, "cannot add " + types, error);
  }
  if (op == "-") {
    if (a.type == num && b.type == num) {
      n.type = num;
      n.decimals = std::max(a.decimals, b.decimals);
      return true;
    }
    if (a.type == date && b.type == num) {
      n.type = date;
      return true;
    }
    // The difference of two dates is a whole number.
    if (a.type == date && b.type == date) {
      n.type = num;
      n.decimals = 0;
      return true;
    }
    return fail(n, "cannot subtract " + types, error);
  }
  // Only * and / are left at this point.
  if (a.type != num || b.type != num) return fail(n, "'" + op + "' needs numbers, not " + types, error);
  n.type = num;
  // A product adds the decimals of its factors, up to 6: 2 and 3 give 5. A quotient has at least
  // 2, so 10 / 4 is not cut to a whole number.
  n.decimals = op == "*" ? std::min(a.decimals + b.decimals, 6) : std::max({a.decimals, b.decimals, 2});
  return true;
}

bool FormulaBinder::call(Node& n, BindScope scope, bool inAggregate, bool& usesAggregate, bool& usesPage,
                         std::string& error) {
  const FunctionInfo* info = findFunction(n.name);
  if (!info) return fail(n, "unknown function " + n.name, error);
  int count = int(n.args.size());
  // The count is checked before anything else, because the cases below reach arguments by
  // position.
  if (count < info->minArgs || count > info->maxArgs) {
    std::string want = info->minArgs == info->maxArgs ? std::to_string(info->minArgs)
                                                      : std::to_string(info->minArgs) + " to " + std::to_string(info->maxArgs);
    return fail(n, std::string(info->name) + " takes " + want + " argument(s), not " + std::to_string(count), error);
  }
  Function f = info->id;
  n.function = int(f);
  if (isAggregate(f)) {
    if (!scope.allowAggregates) return fail(n, std::string(info->name) + " is only allowed in group, page and report bands", error);
    // inAggregate comes from the calls around this one, so a total is refused inside another at
    // any depth.
    if (inAggregate) return fail(n, "totals cannot be nested", error);
    usesAggregate = true;
  }
  if (isPageFunction(f)) {
    if (!scope.allowPage) return fail(n, std::string(info->name) + " is only allowed in bands", error);
    usesPage = true;
  }
  // The arguments are walked first, since the checks below read their types. Within a total,
  // inAggregate stays set for everything underneath.
  for (auto& a : n.args)
    if (!walk(*a, scope, inAggregate || isAggregate(f), usesAggregate, usesPage, error)) return false;

  // The error is placed at the argument, not at the call, and arguments are counted from 1. Joined
  // with &&, the checks report the first unsuitable argument.
  auto need = [&](int i, ValueType t) {
    if (n.args[size_t(i)]->type == t) return true;
    return fail(*n.args[size_t(i)], std::string(info->name) + " needs " + valueTypeName(t) + " as argument " +
                                        std::to_string(i + 1) + ", not " + valueTypeName(n.args[size_t(i)]->type),
                error);
  };
  // Answers true so that it can end a chain of checks; the type is not set when a check before it
  // fails.
  auto result = [&](ValueType t, int decimals) {
    n.type = t;
    n.decimals = decimals;
    return true;
  };
  ValueType text = ValueType::Text, num = ValueType::Number, date = ValueType::Date, logical = ValueType::Logical;
  switch (f) {
    case Function::Trim:
    case Function::LTrim:
    case Function::RTrim:
    case Function::Upper:
    case Function::Lower: return need(0, text) && result(text, 0);
    case Function::Left:
    case Function::Right: return need(0, text) && need(1, num) && result(text, 0);
    // The third argument is optional, and the count is tested first so that a missing one is not
    // read.
    case Function::Mid: return need(0, text) && need(1, num) && (count < 3 || need(2, num)) && result(text, 0);
    case Function::Len: return need(0, text) && result(num, 0);
    case Function::StartsWith:
    case Function::Contains: return need(0, text) && need(1, text) && result(logical, 0);
    case Function::ToText: {
      // With one argument any kind of value is accepted; a number of decimals makes sense only for
      // a number.
      if (count == 2 && !(need(0, num) && need(1, num))) return false;
      return result(text, 0);
    }
    // The text is not known while binding, so the decimals are fixed at 2.
    case Function::ToNumber: return need(0, text) && result(num, 2);
    case Function::DateText: return need(0, date) && need(1, text) && result(text, 0);
    case Function::Dtos: return need(0, date) && result(text, 0);
    case Function::Date:
      if (count == 1) return need(0, text) && result(date, 0);
      // Two arguments lie within the permitted range of one to three, so this gap needs its own
      // check.
      if (count == 2) return fail(n, "Date takes a text or year, month and day", error);
      return need(0, num) && need(1, num) && need(2, num) && result(date, 0);
    case Function::Year:
    case Function::Month:
    case Function::Day: return need(0, date) && result(num, 0);
    case Function::Round: {
      if (!need(0, num) || (count == 2 && !need(1, num))) return false;
      int decimals = 0;
      if (count == 2) {
        const Node& d = *n.args[1];
        // The result's decimals are settled while binding, so the argument must be a literal; even
        // 1 + 1 is refused. A value of 12 is limited to 10, and without the argument the result
        // has none.
        if (d.kind != Node::Kind::Literal) return fail(d, "Round needs a plain number of decimals", error);
        decimals = std::clamp(int(d.literal.number), 0, 10);
      }
      return result(num, decimals);
    }
    case Function::If: {
      if (!need(0, logical)) return false;
      const Node& a = *n.args[1];
      const Node& b = *n.args[2];
      // Either value may be chosen later, so both must share one type. The larger number of
      // decimals is used: 1 and 2.50 give two.
      if (a.type != b.type)
        return fail(n, std::string("If needs two values of one kind, not ") + valueTypeName(a.type) + " and " + valueTypeName(b.type), error);
      return result(a.type, std::max(a.decimals, b.decimals));
    }
    case Function::IsBlank: return result(logical, 0);
    case Function::Sum: return need(0, num) && result(num, n.args[0]->decimals);
    // An average of whole numbers can have a fraction, so at least two decimals are kept.
    case Function::Avg: return need(0, num) && result(num, std::max(2, n.args[0]->decimals));
    // Count works without an argument or with a logical condition.
    case Function::Count: return (count == 0 || need(0, logical)) && result(num, 0);
    case Function::Min:
    case Function::Max:
      if (n.args[0]->type == logical) return fail(n, std::string(info->name) + " needs text, numbers or dates", error);
      // The smallest or largest value keeps the type and decimals of its argument.
      return result(n.args[0]->type, n.args[0]->decimals);
    case Function::PageNumber:
    case Function::PageCount:
    case Function::RecordNumber: return result(num, 0);
    case Function::PrintDate: return result(date, 0);
  }
  return fail(n, "unknown function " + n.name, error);
}

}  // namespace kvo::report

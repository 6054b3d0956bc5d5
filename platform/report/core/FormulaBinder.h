#pragma once
// Binds formulas to the report's tables and formula fields and checks their types,
// so that a run never meets a field, formula or function it does not know.
#include <string>
#include <vector>

#include "platform/report/core/Formula.h"
#include "platform/report/core/TableData.h"

namespace kvo::report {

struct NamedFormula {
  std::string name;
  Node* expr = nullptr;  // null: the formula is empty (blank text)
};

struct BindScope {
  bool allowAggregates = false;  // group, page and report bands
  bool allowPage = false;        // page and record numbers: bands only
};

class FormulaBinder {
 public:
  FormulaBinder(const std::vector<TableData>& tables, const std::vector<NamedFormula>& formulas);

  // Binds one tree. The message names the place, the position and the fault.
  bool bind(Node& node, BindScope scope, std::string& error);
  int findFormula(const std::string& name) const;
  ValueType formulaType(int index) const { return states[size_t(index)].type; }
  int formulaDecimals(int index) const { return states[size_t(index)].decimals; }

 private:
  struct State {
    int progress = 0;  // 0 not bound, 1 being bound, 2 bound
    bool ok = false;
    bool usesAggregate = false;
    bool usesPage = false;
    ValueType type = ValueType::Text;
    int decimals = 0;
    int height = 0;  // levels of the formula with the formulas it uses
    std::string error;
  };
  int heightOf(const Node& n) const;
  bool bindFormula(int index, std::string& error);
  bool walk(Node& n, BindScope scope, bool inAggregate, bool& usesAggregate, bool& usesPage, std::string& error);
  bool call(Node& n, BindScope scope, bool inAggregate, bool& usesAggregate, bool& usesPage, std::string& error);
  bool operation(Node& n, std::string& error);
  bool fail(const Node& n, const std::string& what, std::string& error);

  const std::vector<TableData>& tables;
  const std::vector<NamedFormula>& formulas;
  std::vector<State> states;
  int chain = 0;  // formulas being bound, each inside the one before
};

// Formulas used inside formulas add their levels; computing a value recurses through all of them.
constexpr int maxComputeHeight = 400;

}  // namespace kvo::report

#pragma once
// Computes bound formulas for the current row of a report.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/report/core/FormulaBinder.h"
#include "platform/report/core/TableData.h"

namespace kvo::report {

// The record of every table (-1: no linked row) that makes up one report row.
using RowRef = std::vector<int32_t>;

struct EvalFrame {
  const RowRef* row = nullptr;                 // null: no row (an empty report)
  const std::vector<RowRef>* rows = nullptr;   // the rows totals run over
  size_t rangeBegin = 0;
  size_t rangeEnd = 0;
  int pageNumber = 0;
  int pageCount = 0;
  int recordNumber = 0;
  int32_t printDate = 0;
};

// Texts a formula builds stay within this many characters, so that no template can make one grow without end.
constexpr size_t maxTextLength = 65535;

// Computes each formula field at most once per row: a formula used by many others, or many
// times over, is taken from what this evaluator remembers of the row it last computed.
class FormulaEvaluator {
 public:
  FormulaEvaluator(const std::vector<TableData>& tables, const std::vector<NamedFormula>& formulas);

  // Answers false with a message on a fault that only the data shows (division by zero, a text that is no date).
  bool eval(const Node& n, const EvalFrame& frame, Value& out, std::string& error) const;

 private:
  bool call(const Node& n, const EvalFrame& frame, Value& out, std::string& error) const;
  bool binary(const Node& n, const EvalFrame& frame, Value& out, std::string& error) const;
  bool aggregate(const Node& n, const EvalFrame& frame, Value& out, std::string& error) const;
  bool fail(const Node& n, const std::string& what, std::string& error) const;
  bool formula(const Node& n, const EvalFrame& frame, Value& out, std::string& error) const;

  // The values of the formulas for one frame. Totals run over rows of their own, so the
  // rows inside a total keep a second memo and leave the band's memo as it is.
  struct Memo {
    bool used = false;
    EvalFrame frame;
    RowRef row;
    std::vector<Value> values;
    std::vector<char> known;
  };
  Memo& memoFor(const EvalFrame& frame) const;

  const std::vector<TableData>& tables;
  const std::vector<NamedFormula>& formulas;
  mutable Memo memos[2];
  mutable int level = 0;  // 1 while the rows of a total are computed
};

// Conversions the language makes on its own, shared with the engine.
bool textToDay(const std::string& text, int32_t& day);
double textToNumber(const std::string& text, int& decimals);

}  // namespace kvo::report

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

  const std::vector<TableData>& tables;
  const std::vector<NamedFormula>& formulas;
};

// Conversions the language makes on its own, shared with the engine.
bool textToDay(const std::string& text, int32_t& day);
double textToNumber(const std::string& text, int& decimals);

}  // namespace kvo::report

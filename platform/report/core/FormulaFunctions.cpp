/*
 * Holds the table that ties each function name of the formula language to its id and its allowed
 * argument counts, with a lookup by name and two tests that sort ids into groups.
 */
#include "platform/report/core/FormulaFunctions.h"

#include "platform/report/core/Formula.h"

namespace kvo::report {

namespace {
// Each entry carries its own id, so the order is free and need not follow the enum. A function
// missing here cannot be found by name, and one that is added also needs handling in the
// evaluator's call.
const FunctionInfo functions[] = {
    {"Trim", Function::Trim, 1, 1},           {"LTrim", Function::LTrim, 1, 1},
    {"RTrim", Function::RTrim, 1, 1},         {"Upper", Function::Upper, 1, 1},
    {"Lower", Function::Lower, 1, 1},         {"Left", Function::Left, 2, 2},
    {"Right", Function::Right, 2, 2},         {"Mid", Function::Mid, 2, 3},
    {"Len", Function::Len, 1, 1},             {"StartsWith", Function::StartsWith, 2, 2},
    {"Contains", Function::Contains, 2, 2},   {"ToText", Function::ToText, 1, 2},
    {"ToNumber", Function::ToNumber, 1, 1},   {"DateText", Function::DateText, 2, 2},
    {"DTOS", Function::Dtos, 1, 1},           {"Date", Function::Date, 1, 3},
    {"Year", Function::Year, 1, 1},           {"Month", Function::Month, 1, 1},
    {"Day", Function::Day, 1, 1},             {"Round", Function::Round, 1, 2},
    {"If", Function::If, 3, 3},               {"IsBlank", Function::IsBlank, 1, 1},
    {"Sum", Function::Sum, 1, 1},             {"Count", Function::Count, 0, 1},
    {"Avg", Function::Avg, 1, 1},             {"Min", Function::Min, 1, 1},
    {"Max", Function::Max, 1, 1},             {"PageNumber", Function::PageNumber, 0, 0},
    {"PageCount", Function::PageCount, 0, 0}, {"RecordNumber", Function::RecordNumber, 0, 0},
    {"PrintDate", Function::PrintDate, 0, 0},
};
}  // namespace

// The pointer leads into the static table, so it stays valid and must not be freed.
const FunctionInfo* findFunction(const std::string& name) {
  for (const FunctionInfo& f : functions)
    if (sameName(f.name, name)) return &f;
  return nullptr;
}

bool isAggregate(Function f) {
  return f == Function::Sum || f == Function::Count || f == Function::Avg || f == Function::Min ||
         f == Function::Max;
}

// PrintDate is left out, although the evaluator reads it from the frame just like these three.
bool isPageFunction(Function f) {
  return f == Function::PageNumber || f == Function::PageCount || f == Function::RecordNumber;
}

}  // namespace kvo::report

#pragma once
// The functions of the report formula language.
#include <string>

namespace kvo::report {

enum class Function {
  Trim, LTrim, RTrim, Upper, Lower, Left, Right, Mid, Len, StartsWith, Contains,
  ToText, ToNumber, DateText, Dtos, Date, Year, Month, Day, Round, If, IsBlank,
  Sum, Count, Avg, Min, Max,
  PageNumber, PageCount, RecordNumber, PrintDate
};

struct FunctionInfo {
  const char* name;
  Function id;
  int minArgs;
  int maxArgs;
};

// Null when no function has that name (names are matched without regard to case).
const FunctionInfo* findFunction(const std::string& name);

bool isAggregate(Function f);
bool isPageFunction(Function f);

}  // namespace kvo::report

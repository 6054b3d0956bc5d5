/*
 * Gives the tests the expected wording of string ids 1207 to 1225, looked up by id in one map that
 * callers share by const reference.
 */
#pragma once

#include <map>
#include <string>

// The texts of the billing rules' string ids, as the program's string table holds them.
namespace ruletest {

inline const std::map<int, std::string>& ruleTexts() {
  // Built on the first call and kept. Blanks at either end of a text count: id 1209 followed by id
  // 1211 puts two blanks into "A009:  Billed Too Many Times Today".
  static const std::map<int, std::string> texts = {
      {1207, "M.O.H. billing rule violated. "},
      {1208, " may be O.K."},
      {1209, ": "},
      {1210, " Improper FeeCode For Patient's Sex"},
      {1211, " Billed Too Many Times Today (M.O.H. Rules)"},
      {1212, " Billed Too Recently/Often (M.O.H. Rules)"},
      {1213, " Billed Too Much On Claim (M.O.H. Rules)"},
      {1214, " Invalid For Time In Institution (M.O.H. Rules)"},
      {1215, " Patient Not Old Enough (M.O.H. Rules)"},
      {1216, " Patient Not Young Enough (M.O.H. Rules)"},
      {1217, " Billed Concurrent Care Too Often (M.O.H. Rules)"},
      {1218, " Manual Review Note Required (M.O.H. Rules)"},
      {1219, "Technical/professional fee code(s)"},
      {1220, "Enter corresponding split bill now?"},
      {1221, " OTHER"},
      {1222, " CHIROPRACTIC"},
      {1223, " PRIVATE"},
      {1224, " INSURED"},
      {1225, " RULE NOT IMPLEMENTED YET"},
  };
  return texts;
}

}  // namespace ruletest

// The formula language: precedence, comparisons of every kind, functions, and the
// messages for formulas that do not parse, do not fit the tables or fail on the data.
#include <gtest/gtest.h>

#include "platform/report/core/FormulaBinder.h"
#include "platform/report/core/FormulaEvaluator.h"
#include "platform/report/core/MemoryRowSource.h"

using namespace kvo::report;

namespace {

// Runs formula texts against one table T with a single record, kept in memory, and a few named
// formulas. Results and faults both come back as text, so the tests can be plain tables of cases.
struct Harness {
  std::vector<TableData> tables;
  // Owns the trees that formulas points into. The nodes live on the heap, so the pointers stay
  // valid when this vector grows, and they last as long as the harness.
  std::vector<std::unique_ptr<Node>> formulaTrees;
  std::vector<NamedFormula> formulas;
  RowRef row{0};

  Harness() {
    MemoryRowSource source({{"NAME", 'C', 10}, {"AGE", 'N', 3}, {"FEE", 'N', 8, 2}, {"BORN", 'D', 8},
                            {"ACTIVE", 'L', 1}, {"EMPTY", 'C', 5}, {"NODATE", 'D', 8}, {"AMOUNT", 'C', 10}});
    // Values are given as the text a table would store. EMPTY and NODATE stay blank for the blank
    // and empty-date cases, and AMOUNT has leading blanks for ToNumber.
    source.addRow({"Smith", "42", "12.50", "19800115", "T", "", "", "    123.45"});
    TableData t;
    t.alias = "T";
    t.fields = source.fields();
    std::string error;
    source.readAll(t.records, error);
    tables.push_back(std::move(t));
    define("double", "{T.AGE} * 2");
    define("greeting", "'Dr. ' + {T.NAME}");
    // A formula that refers to itself still parses, and define does no more than that. The loop is
    // found by the binder, and only when a formula under test uses it.
    define("self", "{@self} + 1");
    define("total", "Sum({T.FEE})");
  }

  void define(const std::string& name, const std::string& text) {
    std::unique_ptr<Node> n;
    std::string error;
    EXPECT_TRUE(parseFormula(text, n, error)) << error;
    // The raw pointer is taken before the tree is moved away; the move changes the owner, not the
    // node's address.
    formulas.push_back({name, n.get()});
    formulaTrees.push_back(std::move(n));
  }

  // The display text of the formula's value, or "error: " and the message.
  std::string run(const std::string& text, BindScope scope = {true, true}) {
    // Parsing, binding and evaluation run in turn, and the first to fail ends the run. All three
    // give the same prefix, so a case does not say which stage refused it.
    std::unique_ptr<Node> n;
    std::string error;
    if (!parseFormula(text, n, error)) return "error: " + error;
    // Binder and evaluator are made for each run, so formulas that a test defines later are seen
    // as well.
    FormulaBinder binder(tables, formulas);
    if (!binder.bind(*n, scope, error)) return "error: " + error;
    FormulaEvaluator eval(tables, formulas);
    std::vector<RowRef> rows{row};
    EvalFrame frame;
    frame.row = &row;
    // Totals cover this one row: Sum gives 12.50 and Count gives 1.
    frame.rows = &rows;
    frame.rangeEnd = 1;
    // Page number, page count and record number all differ, so a mix-up shows: PageNumber() * 10 +
    // PageCount() must give 37.
    frame.pageNumber = 3;
    frame.pageCount = 7;
    frame.recordNumber = 5;
    frame.printDate = dayFromYmd(2026, 3, 15);
    Value v;
    if (!eval.eval(*n, frame, v, error)) return "error: " + error;
    return displayText(v);
  }
};

struct Case {
  // The expected text is the whole result in the tables of values, but only a part of the message
  // in the table of faults.
  const char* formula;
  const char* expected;
};

}  // namespace

TEST(Formula, ComputesOperatorsWithTheirPrecedence) {
  // Several cases would give another answer under another grouping. 10 - 4 - 3 is 3 from the left
  // but would be 9 from the right, and the "or ... and" case is Y only because "and" binds
  // tighter, as its bracketed twin with N shows. Decimals matter too: 7 / 2 shows two places, 1.5
  // * 2 one.
  const Case cases[] = {
      {"1 + 2 * 3", "7"},
      {"(1 + 2) * 3", "9"},
      {"10 - 4 - 3", "3"},
      {"-2 * 3 + 1", "-5"},
      {"7 / 2", "3.50"},
      {"1.5 * 2", "3.0"},
      {"not 1 = 2 and 2 = 2", "Y"},
      {"1 = 1 or 1 = 2 and 1 = 2", "Y"},
      {"(1 = 1 or 1 = 2) and 1 = 2", "N"},
      {"not (1 = 1)", "N"},
      {"'a' + 'b' + \"c\"", "abc"},
      {"'it''s'", "it's"},
      {"\"say \"\"hi\"\"\"", "say \"hi\""},
      {"{@double} + 1", "85"},
      {"{@greeting}", "Dr. Smith"},
      {"true and not false", "Y"},
  };
  Harness h;
  for (const Case& c : cases) EXPECT_EQ(h.run(c.formula), c.expected) << c.formula;
}

TEST(Formula, ComparesEveryKindOfValue) {
  // Trailing blanks do not count in text comparisons, but case does. A text compared with a date
  // is read as a date on either side of the operator, and an empty date equals '' and '00000000'
  // and sorts before a real one.
  const Case cases[] = {
      {"{T.NAME} = 'Smith'", "Y"},
      {"{T.NAME} = 'Smith   '", "Y"},
      {"{T.NAME} < 'Smyth'", "Y"},
      {"{T.NAME} >= 'T'", "N"},
      {"{T.NAME} <> 'smith'", "Y"},
      {"{T.AGE} > 41.5", "Y"},
      {"{T.AGE} <= 42", "Y"},
      {"{T.AGE} != 42", "N"},
      {"{T.BORN} = Date(1980, 1, 15)", "Y"},
      {"{T.BORN} < Date(1980, 1, 16)", "Y"},
      {"{T.BORN} >= '19800115'", "Y"},
      {"'19800116' > {T.BORN}", "Y"},
      {"{T.BORN} = '1980-01-15'", "Y"},
      {"{T.NODATE} < {T.BORN}", "Y"},
      {"{T.NODATE} = '00000000'", "Y"},
      {"{T.NODATE} = ''", "Y"},
      {"{T.ACTIVE} = true", "Y"},
      {"{T.ACTIVE} > false", "Y"},
  };
  Harness h;
  for (const Case& c : cases) EXPECT_EQ(h.run(c.formula), c.expected) << c.formula;
}

TEST(Formula, ComputesItsFunctions) {
  // Dates count in days: from 1980-01-15 to 2026-01-15 is 46 * 365 + 12 leap days = 16802, and 59
  // more to March 15 make 16861. If shows 1 as 1.00 because its other branch has two decimals.
  // Count with a condition counts the rows that meet it, here none, so the totals line is 12.50 +
  // 1 + 0.
  const Case cases[] = {
      {"Trim('  a b  ')", "a b"},
      {"LTrim('  a ') + '|'", "a |"},
      {"RTrim('  a ') + '|'", "  a|"},
      {"Upper({T.NAME}) + Lower('XY')", "SMITHxy"},
      {"Left({T.NAME}, 2) + Right({T.NAME}, 2)", "Smth"},
      {"Left({T.NAME}, 99)", "Smith"},
      {"Mid({T.NAME}, 2, 3)", "mit"},
      {"Mid({T.NAME}, 4)", "th"},
      {"Mid({T.NAME}, 9)", ""},
      {"Len({T.NAME})", "5"},
      {"StartsWith({T.NAME}, 'Sm')", "Y"},
      {"Contains({T.NAME}, 'it')", "Y"},
      {"ToText({T.FEE})", "12.50"},
      {"ToText({T.AGE} / 3, 1)", "14.0"},
      {"ToText({T.BORN})", "1980-01-15"},
      {"ToText({T.ACTIVE})", "Y"},
      {"ToNumber({T.AMOUNT}) + 1", "124.45"},
      {"ToNumber('  -5.5')", "-5.50"},
      {"ToNumber('')", "0.00"},
      {"DateText({T.BORN}, 'DD-MMM-YYYY')", "15-JAN-1980"},
      {"DateText({T.BORN}, 'YY/MM/DD')", "80/01/15"},
      {"DateText({T.NODATE}, 'DD-MMM-YYYY') + '|'", "|"},
      {"DTOS({T.BORN})", "19800115"},
      {"Date('20240229')", "2024-02-29"},
      {"Date(2026, 12, 31) + 1", "2027-01-01"},
      {"Date(2026, 3, 1) - 1", "2026-02-28"},
      {"Date(2026, 3, 15) - {T.BORN}", "16861"},
      {"Year({T.BORN}) * 10000 + Month({T.BORN}) * 100 + Day({T.BORN})", "19800115"},
      {"Round(2.345, 2)", "2.35"},
      {"Round({T.FEE})", "13"},
      {"If({T.AGE} > 40, 'senior', 'junior')", "senior"},
      {"If({T.ACTIVE}, 1, 2.25)", "1.00"},
      {"IsBlank({T.EMPTY}) and IsBlank({T.NODATE}) and not IsBlank({T.NAME})", "Y"},
      {"Sum({T.FEE}) + Count() + Count({T.AGE} > 50)", "13.50"},
      {"Avg({T.AGE})", "42.00"},
      {"Min({T.NAME}) + Max({T.NAME})", "SmithSmith"},
      {"{@total}", "12.50"},
      {"PageNumber() * 10 + PageCount()", "37"},
      {"RecordNumber()", "5"},
      {"PrintDate()", "2026-03-15"},
      {"upper('x')", "X"},
  };
  Harness h;
  for (const Case& c : cases) EXPECT_EQ(h.run(c.formula), c.expected) << c.formula;
}

TEST(Formula, GivesAPositionedMessageForEveryFault) {
  // Columns count from 1, and a fault at the end is placed just past the last character: "1 +" has
  // three, so column 4. A fault between two operands is placed at the operator, such as column 9
  // for the division, whose divisor 42 - 42 is known to be zero only during evaluation.
  const Case cases[] = {
      {"1 +", "line 1, column 4: the formula ends where a value is expected"},
      {"(1 + 2", "line 1, column 7: expected ')'"},
      {"1 2", "line 1, column 3: unexpected '2' after the end of the formula"},
      {"'open", "line 1, column 1: text literal without its closing quote"},
      {"{T.NAME", "line 1, column 1: '{' without its closing '}'"},
      {"{NAME}", "must read {TABLE.FIELD}"},
      {"1 < 2 < 3", "comparisons cannot be chained"},
      {"1 # 2", "unexpected character '#'"},
      {"and 1", "'and' needs a value before it"},
      {"Trim", "unknown name 'Trim' (functions need parentheses)"},
      {"{X.NAME} = 1", "line 1, column 1: the report reads no table X"},
      {"{T.NOPE} = 1", "table T has no field NOPE"},
      {"{@missing}", "there is no formula {@missing}"},
      {"{@self}", "formula self refers to itself"},
      {"{T.NAME} = 1", "line 1, column 10: cannot compare text and number"},
      {"{T.AGE} + 'x'", "cannot add number and text"},
      {"{T.NAME} and true", "'and' needs logical values, not text and logical"},
      {"not {T.AGE}", "'not' needs a logical value, not number"},
      {"-{T.NAME}", "'-' needs a number, not text"},
      {"Frobnicate(1)", "unknown function Frobnicate"},
      {"Left('a')", "Left takes 2 argument(s), not 1"},
      {"Upper(1)", "Upper needs text as argument 1, not number"},
      {"If(1, 2, 3)", "If needs logical as argument 1"},
      {"If(true, 1, 'a')", "If needs two values of one kind, not number and text"},
      {"Sum(Sum({T.FEE}))", "totals cannot be nested"},
      {"{T.AGE} / ({T.AGE} - 42)", "line 1, column 9: division by zero"},
      {"Date('2026-02-30')", "'2026-02-30' is not a date (YYYYMMDD)"},
      {"Date(2026, 13, 1)", "Date(2026, 13, 1) is no date"},
      {"{T.BORN} > 'soon'", "'soon' is not a date (YYYYMMDD)"},
      {"Date(2026, 1)", "Date takes a text or year, month and day"},
      {"Date(1000000000, 1, 1)", "Date(0, 1, 1) is no date"},
      {"{T.BORN} + 1000000000", "the date falls outside the years 1 to 9999"},
  };
  Harness h;
  for (const Case& c : cases) {
    std::string got = h.run(c.formula);
    // The prefix is checked apart from the message, so a formula that wrongly yields a value is
    // caught even if that value holds the expected words.
    EXPECT_EQ(got.rfind("error: ", 0), 0u) << c.formula << " gave " << got;
    EXPECT_NE(got.find(c.expected), std::string::npos) << c.formula << " gave " << got;
  }
}

TEST(Formula, RefusesTotalsAndPageNumbersWhereNoBandIsPrinted) {
  Harness h;
  // With both permissions off, totals and page numbers are refused, even when the total sits
  // inside a named formula. PrintDate stays allowed because it does not depend on a band.
  BindScope selection{false, false};
  EXPECT_EQ(h.run("Sum({T.FEE}) > 1", selection), "error: line 1, column 1: Sum is only allowed in group, page and report bands");
  EXPECT_EQ(h.run("PageNumber() = 1", selection), "error: line 1, column 1: PageNumber is only allowed in bands");
  EXPECT_NE(h.run("{@total} > 1", selection).find("formula {@total} holds a total"), std::string::npos);
  EXPECT_EQ(h.run("PrintDate() > {T.BORN}", selection), "Y");
}

TEST(Formula, RefusesFormulasThatNestTooDeeply) {
  Harness h;
  // Without a limit, input like this could use up the stack of a recursive parser. It must come
  // back as an ordinary message.
  std::string deep = std::string(5000, '(') + "1" + std::string(5000, ')');
  EXPECT_NE(h.run(deep).find("the formula nests too deeply"), std::string::npos);
  EXPECT_NE(h.run(std::string(5000, '-') + "1").find("the formula nests too deeply"), std::string::npos);
  std::string chain = "1";
  // No brackets here, yet each + puts the sum so far one level deeper, so a long flat chain meets
  // the limit too.
  for (int i = 0; i < 5000; ++i) chain += " + 1";
  EXPECT_NE(h.run(chain).find("the formula nests too deeply"), std::string::npos);
  std::string ok = "1";
  // 150 additions must still work, so the limit cannot be lowered below that without failing here.
  for (int i = 0; i < 150; ++i) ok += " + 1";
  EXPECT_EQ(h.run(ok), "151");

  // Formulas built on formulas: each one below the limit, together above it.
  std::string level = "1";
  for (int i = 0; i < 150; ++i) level += " + 1";
  h.define("f0", level);
  // Each level adds 151 to the formula before it, so f1 is 151 + 151 = 302 and is still accepted.
  // f3 stacks four such levels and has to be refused, which needs the depth to be counted through
  // the references.
  for (int i = 1; i < 4; ++i) h.define("f" + std::to_string(i), "{@f" + std::to_string(i - 1) + "} + " + level);
  EXPECT_NE(h.run("{@f3}").find("nest too deeply"), std::string::npos);
  EXPECT_EQ(h.run("{@f1}"), "302");

  // A long chain of formulas, each only using the one before.
  h.define("g0", "1");
  // Each tree is a lone reference, so here the depth comes from the references alone. The 300th
  // link still evaluates and the 4999th is refused.
  for (int i = 1; i < 5000; ++i) h.define("g" + std::to_string(i), "{@g" + std::to_string(i - 1) + "}");
  EXPECT_NE(h.run("{@g4999}").find("nest too deeply"), std::string::npos);
  EXPECT_EQ(h.run("{@g300}"), "1");
}

TEST(Formula, ReadsLineBreaksAsBlanks) {
  Harness h;
  EXPECT_EQ(h.run("{T.AGE} = 42 and\n  {T.NAME} = 'Smith'"), "Y");
  // The comment ends at the line break, so the sum on the next line is still read.
  EXPECT_EQ(h.run("// a comment\n1 + 1"), "2");
}

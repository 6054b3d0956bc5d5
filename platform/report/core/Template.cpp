/*
 * Reads a report template into its tables, links, formulas, selection, sort and group keys and
 * bands. loadTemplate() fetches the text, parseTemplate() clears the target and hands it to a
 * parser that cuts it into tokens and takes one statement at a time. Tables and links are checked
 * as they are read, so their order in the text matters; formula circles and band group numbers are
 * checked once everything is known. The first failure stops the parse and is reported with its
 * position. Formulas and the selection can also be replaced afterwards, each parsed in full before
 * the old one is given up.
 */
#include "platform/report/core/Template.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace kvo::report {

const char* bandKindName(BandKind kind) {
  switch (kind) {
    case BandKind::ReportHeader: return "REPORTHEADER";
    case BandKind::PageHeader: return "PAGEHEADER";
    case BandKind::GroupHeader: return "GROUPHEADER";
    case BandKind::Detail: return "DETAIL";
    case BandKind::GroupFooter: return "GROUPFOOTER";
    case BandKind::PageFooter: return "PAGEFOOTER";
    case BandKind::ReportFooter: return "REPORTFOOTER";
  }
  return "?";
}

// The index follows the order of the TABLE statements, so 0 is the report's own table and the one
// no link may lead to.
int Template::findTable(const std::string& alias) const {
  for (size_t i = 0; i < tables.size(); ++i)
    if (sameName(tables[i].alias, alias)) return int(i);
  return -1;
}

int Template::findFormula(const std::string& name) const {
  for (size_t i = 0; i < formulas.size(); ++i)
    if (sameName(formulas[i].name, name)) return int(i);
  return -1;
}

// The answer points into `bands`; do not keep it across a change to that list.
const TemplateBand* Template::band(BandKind kind, int level) const {
  for (const TemplateBand& b : bands)
    if (b.kind == kind && b.level == level) return &b;
  return nullptr;
}

// Replaces a formula the template already has and never adds one. The new text is parsed into a
// local tree first, so a failure leaves the old text and tree as they were.
bool Template::setFormula(const std::string& name, const std::string& text, std::string& error) {
  int index = findFormula(name);
  if (index < 0) {
    error = "The report has no formula named " + name;
    return false;
  }
  std::unique_ptr<Node> expr;
  if (!parseFormula(text, expr, error)) {
    error = "Error in formula " + name + ": " + error;
    return false;
  }
  formulas[size_t(index)].text = text;
  formulas[size_t(index)].expr = std::move(expr);
  return true;
}

// Unlike the SELECT statement, which refuses a second selection, this replaces the one in place,
// and only after the new text has parsed.
bool Template::setSelection(const std::string& text, std::string& error) {
  std::unique_ptr<Node> expr;
  if (!parseFormula(text, expr, error)) {
    error = "Error in the selection formula: " + error;
    return false;
  }
  selectionText = text;
  selection = std::move(expr);
  return true;
}

namespace {

// The methods share `pos`, the next token to read, and `ok`. After a failure each returns early
// and the callers see it through `ok`, so a new statement method has to stop as soon as `ok` is
// false.
class TemplateParser {
 public:
  TemplateParser(const std::string& s, Template& t) : source(s), out(t) {}

  bool run(std::string& error) {
    // A failure here leaves `ok` true; finish() notices it by the message.
    if (!tokenize(source, tokens, message)) return finish(error);
    while (ok && !atEnd()) {
      skipNewlines();
      if (atEnd()) break;
      statement();
    }
    // Waits for the last statement, because a formula may refer to one defined further down.
    if (ok) checkCircles();
    if (ok) checkBands();
    return finish(error);
  }

 private:
  // The message alone decides the result, so any path that sets `ok` to false must also leave a
  // message.
  bool finish(std::string& error) {
    if (!message.empty()) error = "Error in report template, " + message;
    return message.empty();
  }
  // The End token is what stops the parser; `pos` is not compared with the number of tokens, so no
  // method may step past it.
  bool atEnd() const { return tokens[pos].kind == TokenKind::End; }
  const Token& cur() const { return tokens[pos]; }
  void skipNewlines() {
    while (cur().kind == TokenKind::Newline) ++pos;
  }
  bool isWord(const char* w) const { return cur().kind == TokenKind::Name && sameName(cur().text, w); }
  bool isOp(const char* op) const { return cur().kind == TokenKind::Operator && cur().text == op; }

  // Keeps the first message only; a later failure is usually a consequence of the first.
  void fail(const Token& at, const std::string& what) {
    if (ok) message = positionText(at.line, at.column) + ": " + what;
    ok = false;
  }

  // Looks at the end of the line without consuming it; skipNewlines() does that before the next
  // statement or band line.
  void endOfStatement() {
    if (!ok) return;
    if (cur().kind == TokenKind::Newline || cur().kind == TokenKind::End) return;
    fail(cur(), "unexpected '" + describe(cur()) + "' at the end of the statement");
  }

  static std::string describe(const Token& t) {
    switch (t.kind) {
      case TokenKind::Field: return "{" + t.table + "." + t.text + "}";
      case TokenKind::FormulaRef: return "{@" + t.text + "}";
      case TokenKind::Text: return "\"" + t.text + "\"";
      default: return t.text;
    }
  }

  bool number(int& value, const char* what) {
    if (cur().kind != TokenKind::Number || cur().text.find('.') != std::string::npos) {
      fail(cur(), std::string("expected a whole number for ") + what);
      return false;
    }
    // Six digits at most, so 999999 is the largest value and atoi cannot overflow an int.
    if (cur().text.size() > 6) {
      fail(cur(), std::string("the number for ") + what + " is too large");
      return false;
    }
    value = std::atoi(cur().text.c_str());
    ++pos;
    return true;
  }

  bool text(std::string& value, const char* what) {
    if (cur().kind != TokenKind::Text) {
      fail(cur(), std::string("expected a quoted text for ") + what);
      return false;
    }
    value = cur().text;
    ++pos;
    return true;
  }

  // The formula parser advances `pos` past the expression. The text is then cut out of the source
  // from the first token's begin to the last one's end, so it keeps the writer's own spacing and
  // spelling.
  std::unique_ptr<Node> expression(std::string& written) {
    size_t first = pos;
    FormulaParser parser(tokens, pos);
    std::string error;
    std::unique_ptr<Node> n = parser.parse(error);
    if (!n) {
      if (ok) message = error;
      ok = false;
      return nullptr;
    }
    written = source.substr(tokens[first].begin, tokens[pos - 1].end - tokens[first].begin);
    return n;
  }

  void statement() {
    const Token& start = cur();
    if (start.kind != TokenKind::Name) return fail(start, "expected a statement, not '" + describe(start) + "'");
    ++pos;
    // The results are not looked at, since a failure shows in `ok` and endOfStatement() then does
    // nothing. GROUP takes one key per statement, SORT a list separated by commas.
    if (sameName(start.text, "REPORT")) text(out.title, "the report title");
    else if (sameName(start.text, "PAGE")) page(start);
    else if (sameName(start.text, "TABLE")) table();
    else if (sameName(start.text, "LINK")) link(start);
    else if (sameName(start.text, "FORMULA")) formula();
    else if (sameName(start.text, "SELECT")) selection(start);
    else if (sameName(start.text, "GROUP")) sortKey(out.groups, false);
    else if (sameName(start.text, "SORT")) sortKey(out.sorts, true);
    else if (sameName(start.text, "BAND")) band(start);
    else return fail(start, "unknown statement " + start.text);
    endOfStatement();
  }

  // LENGTH and WIDTH come in either order, and a repeated one overrides the earlier. One left out
  // keeps the value the template already has.
  void page(const Token& start) {
    bool any = false;
    while (ok && cur().kind == TokenKind::Name) {
      any = true;
      if (isWord("LENGTH")) {
        ++pos;
        if (number(out.pageLength, "the page length") && (out.pageLength < 5 || out.pageLength > 500))
          fail(tokens[pos - 1], "the page length must lie between 5 and 500 lines");
      } else if (isWord("WIDTH")) {
        ++pos;
        if (number(out.pageWidth, "the page width") && (out.pageWidth < 10 || out.pageWidth > 400))
          fail(tokens[pos - 1], "the page width must lie between 10 and 400 characters");
      } else {
        return fail(cur(), "PAGE takes LENGTH and WIDTH, not " + cur().text);
      }
    }
    if (ok && !any) fail(start, "PAGE needs LENGTH or WIDTH");
  }

  // The table is added only when its whole statement is right. Names must be unique because
  // findTable() answers the first match.
  void table() {
    if (cur().kind != TokenKind::Name) return fail(cur(), "expected the table's name after TABLE");
    TemplateTable t;
    t.alias = cur().text;
    if (out.findTable(t.alias) >= 0) return fail(cur(), "table " + t.alias + " is named twice");
    ++pos;
    if (!isWord("LOCATION")) return fail(cur(), "expected LOCATION after the table's name");
    ++pos;
    if (!text(t.location, "the table's location")) return;
    if (t.location.size() > 255) return fail(tokens[pos - 1], "a table location holds at most 255 characters");
    out.tables.push_back(std::move(t));
  }

  // Checks the table but not the field, as no table is open while the template is parsed.
  bool fieldRef(int& table, std::string& field) {
    if (cur().kind != TokenKind::Field) {
      fail(cur(), "expected a field reference {TABLE.FIELD}");
      return false;
    }
    table = out.findTable(cur().table);
    if (table < 0) {
      fail(cur(), "table " + cur().table + " is not named by a TABLE statement before this line");
      return false;
    }
    field = cur().text;
    ++pos;
    return true;
  }

  // The tables a key reads through its own field references; a table no TABLE
  // statement names is refused there.
  bool keyTables(const Node& n, std::vector<int>& found) {
    if (n.kind == Node::Kind::Field) {
      int table = out.findTable(n.table);
      if (table < 0) {
        // fail() takes a token for its position, while a node holds only line and column, so a
        // token is made up from these.
        Token at;
        at.line = n.line;
        at.column = n.column;
        fail(at, "table " + n.table + " is not named by a TABLE statement before this line");
        return false;
      }
      found.push_back(table);
    }
    for (const auto& a : n.args)
      if (!keyTables(*a, found)) return false;
    return true;
  }

  // LINK key, ... TO {TABLE.FIELD}, ...: a key is a field of a table read
  // before, or an expression over such tables and the formula fields.
  void link(const Token& start) {
    TemplateLink l;
    l.line = start.line;
    std::vector<int> reads;
    for (;;) {
      if (l.keys.size() == maxLinkKeys)
        return fail(start, "a link's key has at most " + std::to_string(maxLinkKeys) + " parts");
      TemplateLinkKey key;
      key.expr = expression(key.text);
      if (!ok || !keyTables(*key.expr, reads)) return;
      l.keys.push_back(std::move(key));
      if (!isOp(",")) break;
      ++pos;
    }
    if (!isWord("TO")) return fail(cur(), "expected TO in the link");
    ++pos;
    const Token& target = cur();
    // Each key part is paired with the field in the same place after TO: {A.X}, {A.Y} TO {B.P},
    // {B.Q} links X to P and Y to Q. One field too few fails at the missing comma, one too many at
    // the check after the loop.
    for (size_t k = 0; k < l.keys.size(); ++k) {
      if (k > 0) {
        if (!isOp(","))
          return fail(cur(), "the link's key has " + std::to_string(l.keys.size()) +
                                 " parts, and as many fields must follow TO");
        ++pos;
      }
      const Token& at = cur();
      int table = -1;
      if (!fieldRef(table, l.keys[k].toField)) return;
      if (k == 0) l.to = table;
      else if (table != l.to) return fail(at, "the fields of a link's TO all belong to one table");
    }
    if (isOp(",")) return fail(cur(), "the link names more fields after TO than its key has parts");
    if (l.to == 0) return fail(target, "the first table is the report's own table and cannot be linked to");
    for (int table : reads)
      if (table == l.to) return fail(target, "a table cannot be linked to itself");
    // One link per target table, so there is a single way to reach each linked table.
    for (const TemplateLink& other : out.links)
      if (other.to == l.to) return fail(target, "table " + out.tables[size_t(l.to)].alias + " is linked twice");
    // Every table a key reads directly must be table 0 or the target of an earlier link. With the
    // checks above, this keeps `links` in an order in which each link's source tables are reached
    // first, and rules out circles of links. For tables A, B and C, the link from B to C must
    // follow the one from A to B.
    for (int table : reads) {
      bool reachable = table == 0;
      for (const TemplateLink& other : out.links) reachable = reachable || other.to == table;
      if (!reachable)
        return fail(start, "table " + out.tables[size_t(table)].alias + " must be the first table or linked before it links on");
    }
    out.links.push_back(std::move(l));
  }

  void formula() {
    if (cur().kind != TokenKind::Name) return fail(cur(), "expected the formula's name after FORMULA");
    TemplateFormula f;
    f.name = cur().text;
    if (out.findFormula(f.name) >= 0) return fail(cur(), "formula " + f.name + " is defined twice");
    ++pos;
    if (!isOp("=")) return fail(cur(), "expected '=' after the formula's name");
    ++pos;
    // Nothing after '=' is allowed and leaves `expr` null, so code that walks the formulas has to
    // test for it.
    if (cur().kind != TokenKind::Newline && cur().kind != TokenKind::End) f.expr = expression(f.text);
    out.formulas.push_back(std::move(f));
  }

  void selection(const Token& start) {
    if (out.selection) return fail(start, "the report has a selection formula already");
    out.selection = expression(out.selectionText);
  }

  // A key without a direction word keeps SortKey's default. For GROUP a comma is left unread and
  // endOfStatement() then refuses it.
  void sortKey(std::vector<SortKey>& keys, bool several) {
    for (;;) {
      SortKey k;
      k.expr = expression(k.text);
      if (!ok) return;
      if (isWord("DESCENDING")) {
        k.descending = true;
        ++pos;
      } else if (isWord("ASCENDING")) {
        ++pos;
      }
      keys.push_back(std::move(k));
      if (!several || !isOp(",")) return;
      ++pos;
    }
  }

  // The opening line gives the kind, a number for group bands and an optional NEWPAGE. The body
  // runs over the following lines up to END, so this method ends its first line itself and leaves
  // the line with END to statement().
  void band(const Token& start) {
    static const struct {
      const char* name;
      BandKind kind;
    } kinds[] = {{"REPORTHEADER", BandKind::ReportHeader}, {"PAGEHEADER", BandKind::PageHeader},
                 {"GROUPHEADER", BandKind::GroupHeader},   {"DETAIL", BandKind::Detail},
                 {"GROUPFOOTER", BandKind::GroupFooter},   {"PAGEFOOTER", BandKind::PageFooter},
                 {"REPORTFOOTER", BandKind::ReportFooter}};
    TemplateBand b;
    bool known = false;
    for (const auto& k : kinds) {
      if (isWord(k.name)) {
        b.kind = k.kind;
        known = true;
      }
    }
    if (!known) return fail(cur(), "unknown band '" + describe(cur()) + "'");
    const Token& kindToken = cur();
    ++pos;
    if (b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter) {
      if (!number(b.level, "the group number")) return;
      if (b.level < 1) return fail(tokens[pos - 1], "groups are numbered from 1");
    }
    if (isWord("NEWPAGE")) {
      b.newPage = true;
      ++pos;
    }
    // Kind and level together identify a band: GROUPHEADER 1 and GROUPHEADER 2 may stand side by
    // side, two of GROUPHEADER 1 may not.
    if (out.band(b.kind, b.level)) return fail(kindToken, std::string("band ") + bandKindName(b.kind) + " is defined twice");
    endOfStatement();
    while (ok) {
      skipNewlines();
      // Points at the BAND word, since the end of the text would not show which band was left
      // open.
      if (atEnd()) return fail(start, "band without END");
      if (isWord("END")) {
        ++pos;
        break;
      }
      // LINE opens a new line, and a LINE without items is valid and stays empty. A source line
      // starting with AT goes on filling the line opened last, so a long line can be spread over
      // several.
      if (isWord("LINE")) {
        ++pos;
        b.lines.emplace_back();
        while (ok && isWord("AT")) item(b);
      } else if (isWord("AT")) {
        if (b.lines.empty()) return fail(cur(), "AT before the band's first LINE");
        while (ok && isWord("AT")) item(b);
      } else {
        return fail(cur(), "expected LINE, AT or END in the band, not '" + describe(cur()) + "'");
      }
      endOfStatement();
    }
    out.bands.push_back(std::move(b));
  }

  // Expects `cur()` to be AT and the band to have at least one line, as the item goes into the
  // last one. WIDTH and the alignment words come in any order between column and expression, the
  // last of each counting; behind the expression only AS is read.
  void item(TemplateBand& b) {
    ++pos;
    TemplateItem it;
    if (!number(it.column, "the column")) return;
    if (it.column < 1 || it.column > 400) return fail(tokens[pos - 1], "columns are numbered from 1 to 400");
    for (;;) {
      if (isWord("WIDTH")) {
        ++pos;
        if (!number(it.width, "the width")) return;
        if (it.width < 1 || it.width > 400) return fail(tokens[pos - 1], "a width lies between 1 and 400");
      } else if (isWord("LEFT")) {
        it.align = Align::Left;
        ++pos;
      } else if (isWord("RIGHT")) {
        it.align = Align::Right;
        ++pos;
      } else if (isWord("CENTER")) {
        it.align = Align::Center;
        ++pos;
      } else {
        break;
      }
    }
    it.expr = expression(it.text);
    if (!ok) return;
    if (isWord("AS")) {
      ++pos;
      if (!text(it.heading, "the column title")) return;
    }
    b.lines.back().items.push_back(std::move(it));
  }

  void checkBands() {
    if (out.tables.empty()) return fail(tokens.back(), "the report reads no table (TABLE statement)");
    // Groups are counted here and not in band(), so a band may stand before its GROUP statement.
    // With one GROUP, GROUPFOOTER 2 is refused.
    for (const TemplateBand& b : out.bands)
      if (b.level > int(out.groups.size()))
        return fail(tokens.back(), std::string("band ") + bandKindName(b.kind) + " " + std::to_string(b.level) +
                                       " names a group that no GROUP statement defines");
  }

  // One reference from a formula to another. `at` points into the formula's tree and gives the
  // error its position, so the trees must not change during the walk.
  struct Use {
    int formula = 0;
    const Node* at = nullptr;
  };
  struct Step {
    int formula;
    size_t next;  // the next of its uses to follow
  };

  // References to a name without a formula are left out, as they cannot close a circle. A formula
  // used twice is listed twice, which the walk tolerates.
  void usesOf(const Node& n, std::vector<Use>& uses) const {
    if (n.kind == Node::Kind::FormulaRef) {
      int index = out.findFormula(n.name);
      if (index >= 0) uses.push_back({index, &n});
    }
    for (const auto& a : n.args) usesOf(*a, uses);
  }

  // A formula that uses itself, directly or through others, could never be computed. The walk
  // keeps its own stack, as a template may chain many formulas.
  void checkCircles() {
    size_t count = out.formulas.size();
    std::vector<std::vector<Use>> uses(count);
    for (size_t i = 0; i < count; ++i)
      if (out.formulas[i].expr) usesOf(*out.formulas[i].expr, uses[i]);
    // Formulas marked done are not walked again, so the work grows with the number of references
    // and not with the number of paths through them.
    std::vector<int> state(count, 0);  // 0 not seen, 1 on the path, 2 done
    for (size_t start = 0; start < count && ok; ++start) {
      if (state[start]) continue;
      std::vector<Step> path{{int(start), 0}};
      state[start] = 1;
      while (!path.empty()) {
        // `top` refers into `path` and is invalid after a push or pop. Its `next` is therefore
        // advanced before the next formula is pushed.
        Step& top = path.back();
        if (top.next == uses[size_t(top.formula)].size()) {
          state[size_t(top.formula)] = 2;
          path.pop_back();
          continue;
        }
        const Use& u = uses[size_t(top.formula)][top.next++];
        // Meeting a formula that is still on the path closes a circle; meeting one that is done
        // only means that two formulas share it.
        if (state[size_t(u.formula)] == 1) return circle(path, u);
        if (state[size_t(u.formula)] == 0) {
          state[size_t(u.formula)] = 1;
          path.push_back({u.formula, 0});
        }
      }
    }
  }

  // The closing formula is on the path, so the search for it ends. If the path is A, B, C and C
  // uses B, the message says that B refers to itself through C; a formula that names itself
  // directly gets no "through".
  void circle(const std::vector<Step>& path, const Use& closing) {
    size_t first = 0;
    while (path[first].formula != closing.formula) ++first;
    std::string through;
    for (size_t i = first + 1; i < path.size(); ++i)
      through += (through.empty() ? " through " : ", ") + out.formulas[size_t(path[i].formula)].name;
    Token at;
    at.line = closing.at->line;
    at.column = closing.at->column;
    fail(at, "formula " + out.formulas[size_t(closing.formula)].name + " refers to itself" + through);
  }

  // Both are references, so the source text and the template must outlive the parser.
  const std::string& source;
  Template& out;
  std::vector<Token> tokens;
  size_t pos = 0;
  bool ok = true;
  std::string message;
};

}  // namespace

bool parseTemplate(const std::string& source, Template& out, std::string& error) {
  // Starts from an empty template, so nothing of an earlier one remains. After a failure `out`
  // holds whatever was read up to that point and should not be run.
  out = Template();
  TemplateParser parser(source, out);
  return parser.run(error);
}

}  // namespace kvo::report

namespace kvo::report {

// A file that cannot be opened leaves `out` untouched, while a parse failure does not. Binary mode
// keeps the bytes as they are in the file, line ends included.
bool loadTemplate(const std::string& path, Template& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  if (!f) {
    error = "Cannot open the report template " + path;
    return false;
  }
  std::ostringstream text;
  text << f.rdbuf();
  if (!parseTemplate(text.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

}  // namespace kvo::report

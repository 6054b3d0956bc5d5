/*
 * Runs a report template over its tables and produces finished pages plus CSV rows. Tables are
 * opened and formulas bound, then rows are read, linked, selected and sorted; each surviving row
 * is a list of record numbers, one per table. The sorted rows become a sequence of band instances,
 * which are laid out on pages before any text is made, so that the page count is known while
 * rendering. The stages share the Runner's vectors and depend on running in that order.
 */
#include "platform/report/core/ReportRunner.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <unordered_map>

#include "platform/report/core/FormulaBinder.h"
#include "platform/report/core/FormulaEvaluator.h"
#include "platform/report/core/ScanPlan.h"

namespace kvo::report {

namespace {

// Marks a band or page that has no row behind it, as when the selection leaves nothing.
constexpr size_t noRow = size_t(-1);

// Both sides of a link pass through here, so a blank-padded field and a shorter key with the same
// text compare equal.
std::string keyText(const Value& v) {
  switch (v.type) {
    case ValueType::Text: {
      size_t e = v.text.find_last_not_of(' ');
      return e == std::string::npos ? std::string() : v.text.substr(0, e + 1);
    }
    case ValueType::Number: return numberText(v.number, 6);
    case ValueType::Date: return dtos(v.day);
    case ValueType::Logical: return v.logical ? "T" : "F";
  }
  return "";
}

// The tables a tree reads, itself or through the formulas it names (each
// formula looked at once).
void tablesRead(const Node* n, const std::vector<NamedFormula>& formulas, std::vector<bool>& seen,
                std::vector<bool>& tables) {
  if (!n) return;
  if (n->kind == Node::Kind::Field && n->tableIndex >= 0 && size_t(n->tableIndex) < tables.size())
    tables[size_t(n->tableIndex)] = true;
  if (n->kind == Node::Kind::FormulaRef && n->formulaIndex >= 0 && size_t(n->formulaIndex) < formulas.size() &&
      !seen[size_t(n->formulaIndex)]) {
    // Marked before the descent, so that formulas naming each other cannot recurse forever.
    seen[size_t(n->formulaIndex)] = true;
    tablesRead(formulas[size_t(n->formulaIndex)].expr, formulas, seen, tables);
  }
  for (const auto& a : n->args) tablesRead(a.get(), formulas, seen, tables);
}

// The key of a link of several parts: each part's text after its length, so
// that no two lists of parts give one key. A key of one part is its text.
std::string joinedKey(const std::vector<std::string>& parts) {
  // The parts "A", "BC" give "1:A2:BC" and "AB", "C" give "2:AB1:C", where plain joining would
  // give ABC for both.
  if (parts.size() == 1) return parts[0];
  std::string key;
  for (const std::string& p : parts) key += std::to_string(p.size()) + ':' + p;
  return key;
}

// One printing of a band. The range is half-open and indexes the sorted rows the band covers: a
// whole group for its header and footer, one row for a detail band.
struct Instance {
  const TemplateBand* band = nullptr;
  size_t row = noRow;  // the row its fields come from
  size_t rangeBegin = 0;
  size_t rangeEnd = 0;
  int recordNumber = 0;  // detail bands: 1, 2, ...
};

// A run of a band's lines on one page. A band that crosses a page break has several of these.
struct Placement {
  size_t instance;
  int firstLine;  // first of the band's lines placed here
  int lineCount;
  int atLine;     // line on the page
};

// What one page holds. The first and last rows supply the fields of the page header and footer,
// and the detail range supplies the rows their frames cover.
struct PageLayout {
  std::vector<Placement> body;
  size_t firstRow = noRow, lastRow = noRow;
  size_t detailBegin = 0, detailEnd = 0;
  bool anyDetail = false;
};

// Holds the state of a single run. Its vectors are filled by appending and not cleared at the
// start, so a second run needs a new Runner. The template, factory, options and output are
// references and must outlive it.
class Runner {
 public:
  Runner(Template& t, const RowSourceFactory& f, const RunOptions& o, RenderedReport& r)
      : tpl(t), open(f), options(o), out(r) {}

  RunResult run(std::string& error) {
    out = RenderedReport();
    out.width = tpl.pageWidth;
    out.length = tpl.pageLength;
    // Binding needs the field lists of the opened tables, and reading needs the bound selection to
    // plan a key range.
    if (!openTables(error) || !bindAll(error) || !readTables(error)) return RunResult::Failed;
    RunResult r = selectRows(error);
    if (r != RunResult::Done) return r;
    if (!sortRows(error)) return RunResult::Failed;
    buildInstances();
    if (!paginate(error)) return RunResult::Failed;
    return render(error);
  }

 private:
  bool cancelled() const { return options.isCancelled && options.isCancelled(); }

  // Takes the field lists only; records are read later. The tables and sources vectors keep the
  // template's table order, so one index serves both.
  bool openTables(std::string& error) {
    for (const TemplateTable& t : tpl.tables) {
      std::unique_ptr<RowSource> source = open(t.location, error);
      if (!source) return false;
      TableData data;
      data.alias = t.alias;
      data.fields = source->fields();
      data.secretFields = secretFieldsOf(t.location);
      tables.push_back(std::move(data));
      sources.push_back(std::move(source));
    }
    for (const TemplateLink& l : tpl.links) {
      std::vector<int> to;
      for (const TemplateLinkKey& key : l.keys) {
        const Node& from = *key.expr;
        // A key that is a plain field is checked here, which lets the message name the link and
        // table. Other expressions yield -1 and are left to the binder.
        int table = from.kind == Node::Kind::Field ? tpl.findTable(from.table) : -1;
        if (table >= 0 && tables[size_t(table)].findField(from.name) < 0)
          return noField(l, tables[size_t(table)], from.name, error);
        to.push_back(tables[size_t(l.to)].findField(key.toField));
        if (to.back() < 0) return noField(l, tables[size_t(l.to)], key.toField, error);
      }
      linkFields.push_back(std::move(to));
    }
    return true;
  }

  // A secret field gets the text of secretFieldText instead of the message that the table lacks
  // it.
  static bool noField(const TemplateLink& l, const TableData& t, const std::string& field, std::string& error) {
    error = "Error in report template, link on line " + std::to_string(l.line) + ": " +
            (t.isSecret(field) ? secretFieldText(t, field) : "table " + t.alias + " has no field " + field);
    return false;
  }

  // A link's key may read only the first table and the tables linked before
  // it; the link is followed where each of them has a row.
  bool bindLinks(FormulaBinder& binder, std::string& error) {
    // An empty entry means the row was not looked for yet, unlike -1, which means it was looked
    // for and not found.
    constantRows.assign(tpl.links.size(), std::nullopt);
    for (size_t k = 0; k < tpl.links.size(); ++k) {
      TemplateLink& l = tpl.links[k];
      const std::string where = "Error in report template, link on line " + std::to_string(l.line) + ": ";
      std::vector<bool> reads(tables.size(), false);
      for (TemplateLinkKey& key : l.keys) {
        if (!binder.bind(*key.expr, {}, error)) {
          error = where + error;
          return false;
        }
        // The formula marks start afresh for each key, while reads gathers the tables of all the
        // link's keys.
        std::vector<bool> seen(named.size(), false);
        tablesRead(key.expr.get(), named, seen, reads);
      }
      linkReads.emplace_back();
      for (size_t t = 0; t < tables.size(); ++t) {
        if (!reads[t]) continue;
        // Table 0 is the main table, which has its row before any link is followed.
        bool before = t == 0;
        for (size_t j = 0; j < k; ++j) before = before || size_t(tpl.links[j].to) == t;
        if (!before) {
          error = where + "its key reads table " + tables[t].alias + ", which is not linked before it";
          return false;
        }
        linkReads.back().push_back(int(t));
      }
    }
    return true;
  }

  // The tag a link reads its rows through, when the linked table has one whose
  // key is the linked text fields in the link's order.
  std::optional<std::string> linkTag(size_t k) const {
    const TemplateLink& l = tpl.links[k];
    std::vector<std::string> names;
    for (int f : linkFields[k]) {
      const FieldInfo& field = tables[size_t(l.to)].fields[size_t(f)];
      // The tag is searched with blank-padded text, so a single field of another type rules it out
      // for the whole link.
      if (field.type != 'C') return std::nullopt;
      names.push_back(field.name);
    }
    return tagOfFields(sources[size_t(l.to)]->tagList(), names);
  }

  // Builds the key from the linked table's side with the same steps linkRow uses on the other
  // side. A change to one must be made to both, or links stop matching.
  std::string targetKey(size_t k, int32_t record) const {
    const TableData& target = tables[size_t(tpl.links[k].to)];
    std::vector<std::string> parts;
    for (int f : linkFields[k]) parts.push_back(keyText(target.value(f, record)));
    return joinedKey(parts);
  }

  // The main table is read through a key range where the selection allows;
  // a linked table whose every link has a tag is read row by row as the
  // links need it; any other table is read whole.
  bool readTables(std::string& error) {
    std::vector<bool> isLazy(tables.size(), false);
    linkTags.resize(tpl.links.size());
    for (size_t k = 0; k < tpl.links.size(); ++k) {
      linkTags[k] = linkTag(k);
      // First each linked table is taken as lazy, then the next loop withdraws that for a table
      // with even one untagged link. Two passes are needed because several links may lead to one
      // table.
      isLazy[size_t(tpl.links[k].to)] = true;
    }
    for (size_t k = 0; k < tpl.links.size(); ++k)
      if (!linkTags[k]) isLazy[size_t(tpl.links[k].to)] = false;
    for (size_t t = 0; t < tables.size(); ++t) {
      if (isLazy[t]) continue;
      if (!readTable(t, error)) return false;
    }
    linkIndex.resize(tpl.links.size());
    for (size_t k = 0; k < tpl.links.size(); ++k) {
      if (isLazy[size_t(tpl.links[k].to)]) continue;
      // The table is read whole, so its index is complete. With the tag left in place, a missing
      // key would be sought in the source again.
      linkTags[k].reset();
      const TableData& target = tables[size_t(tpl.links[k].to)];
      // Keeps the first entry for a key, so among records with equal keys the earliest one read is
      // linked.
      for (size_t i = 0; i < target.records.size(); ++i) linkIndex[k].emplace(targetKey(k, int32_t(i)), int32_t(i));
    }
    return true;
  }

  bool readTable(size_t t, std::string& error) {
    if (t == 0) {
      FormulaEvaluator eval(tables, named);
      // Only the main table can be narrowed this way. The selection is still tested on each row
      // the range returns, and recordsRead counts just those rows.
      std::optional<KeyRange> range =
          planMainScan(tpl.selection.get(), sources[0]->tagList(), tables[0], eval, named, options.printDate);
      if (range) return sources[0]->readKeyRange(range->tag, range->low, range->high, tables[0].records, error);
    }
    return sources[t]->readAll(tables[t].records, error);
  }

  // The row a link finds for a key, read through its tag the first time the
  // key is asked for; -1 when no row has it. A part longer than its field
  // matches no row, as it would were the table read whole.
  bool linkedRow(size_t k, const std::vector<std::string>& parts, int32_t& row, std::string& error) {
    // For a table read whole the index already holds its keys; for a lazy one it serves as a cache
    // that grows with each new key.
    const std::string key = joinedKey(parts);
    auto hit = linkIndex[k].find(key);
    if (hit != linkIndex[k].end()) {
      row = hit->second;
      return true;
    }
    row = -1;
    if (linkTags[k]) {
      TableData& target = tables[size_t(tpl.links[k].to)];
      std::string padded;
      bool fits = true;
      for (size_t p = 0; p < parts.size(); ++p) {
        const size_t width = size_t(target.fields[size_t(linkFields[k][p])].width);
        fits = fits && parts[p].size() <= width;
        // Each part is filled to its field's width, as in the tag: "AB" and "C" in widths 4 and 3
        // give "AB  C  ". The same text is both ends of the range, so only an exact key matches.
        padded += parts[p] + std::string(width - std::min(width, parts[p].size()), ' ');
      }
      std::vector<std::string> found;
      if (fits && !sources[size_t(tpl.links[k].to)]->readKeyRange(*linkTags[k], padded, padded, found, error))
        return false;
      if (!found.empty()) {
        // Only the first match is kept, like the index of a table read whole. The row number is
        // the position in this list, not the record's place in the table.
        target.records.push_back(std::move(found.front()));
        row = int32_t(target.records.size() - 1);
      }
    }
    // A key without a row is stored too, as -1, so it is searched for once.
    linkIndex[k].emplace(key, row);
    return true;
  }

  // Follows the links [begin, end) for one row of the main table, in their order.
  bool linkRow(FormulaEvaluator& eval, RowRef& row, size_t begin, size_t end, std::string& error) {
    for (size_t k = begin; k < end; ++k) {
      const TemplateLink& l = tpl.links[k];
      bool isFollowed = true;
      for (int t : linkReads[k]) isFollowed = isFollowed && row[size_t(t)] >= 0;
      // The linked table's slot is left as it was, normally -1, so links whose keys read that
      // table are skipped in turn.
      if (!isFollowed) continue;
      // A key that reads no table is the same for every row: it is found once.
      if (linkReads[k].empty() && constantRows[k]) {
        row[size_t(l.to)] = *constantRows[k];
        continue;
      }
      EvalFrame frame;
      frame.row = &row;
      frame.printDate = options.printDate;
      std::vector<std::string> parts;
      for (const TemplateLinkKey& key : l.keys) {
        Value v;
        if (!eval.eval(*key.expr, frame, v, error)) {
          error = "Error in the link on line " + std::to_string(l.line) + ": " + error;
          return false;
        }
        parts.push_back(keyText(v));
      }
      int32_t linked = -1;
      if (!linkedRow(k, parts, linked, error)) return false;
      row[size_t(l.to)] = linked;
      if (linkReads[k].empty()) constantRows[k] = linked;
    }
    return true;
  }

  // An absent tree counts as bound, which lets callers pass optional parts such as the selection
  // unchecked.
  bool bindTree(FormulaBinder& binder, Node* n, BindScope scope, const std::string& where, std::string& error) {
    if (!n) return true;
    if (binder.bind(*n, scope, error)) return true;
    error = "Error in " + where + ": " + error;
    return false;
  }

  bool bindAll(std::string& error) {
    // The list holds bare pointers into the template's formula trees, so the template must keep
    // them unchanged for the whole run.
    for (TemplateFormula& f : tpl.formulas) named.push_back({f.name, f.expr.get()});
    FormulaBinder binder(tables, named);
    if (!bindLinks(binder, error)) return false;
    if (!bindTree(binder, tpl.selection.get(), {}, "the selection formula", error)) return false;
    // The type is tested after binding, and isSelectedRow relies on it when it takes the logical
    // value without looking at the type.
    if (tpl.selection && tpl.selection->type != ValueType::Logical) {
      error = std::string("Error in the selection formula: it must be a condition, not a ") + valueTypeName(tpl.selection->type);
      return false;
    }
    for (SortKey& k : tpl.groups)
      if (!bindTree(binder, k.expr.get(), {}, "GROUP " + k.text, error)) return false;
    for (SortKey& k : tpl.sorts)
      if (!bindTree(binder, k.expr.get(), {}, "SORT " + k.text, error)) return false;
    for (TemplateBand& b : tpl.bands) {
      BindScope scope{b.kind != BandKind::Detail, true};
      std::string where = std::string("band ") + bandKindName(b.kind) + (b.level ? " " + std::to_string(b.level) : "");
      for (TemplateLine& line : b.lines)
        for (TemplateItem& it : line.items)
          if (!bindTree(binder, it.expr.get(), scope, where, error)) return false;
    }
    return true;
  }

  // The links the selection needs: the first ones, up to the last whose table
  // it reads. Rows it refuses never cost the later links' reads.
  size_t selectionLinks() const {
    if (!tpl.selection) return 0;
    std::vector<bool> seen(named.size(), false), reads(tables.size(), false);
    tablesRead(tpl.selection.get(), named, seen, reads);
    size_t needed = 0;
    for (size_t k = 0; k < tpl.links.size(); ++k)
      if (reads[size_t(tpl.links[k].to)]) needed = k + 1;
    return needed;
  }

  // Collects a row reference for each accepted record, in reading order. The links are followed in
  // two parts, with the selection between them.
  RunResult selectRows(std::string& error) {
    FormulaEvaluator eval(tables, named);
    const TableData& main = tables[0];
    const size_t linksFirst = selectionLinks();
    RowRef row(tables.size(), -1);
    for (size_t i = 0; i < main.records.size(); ++i) {
      // Polled at record 0 and every 256 after it, so a cancel is noticed before the first row and
      // the callbacks cost little.
      if ((i & 255) == 0) {
        if (cancelled()) {
          error = "The report was cancelled";
          return RunResult::Cancelled;
        }
        if (options.onProgress) options.onProgress(int(i));
      }
      // The slots must be cleared for each record: an unfollowed link does not write its slot,
      // which would keep the previous record's linked row.
      std::fill(row.begin(), row.end(), -1);
      row[0] = int32_t(i);
      ++out.recordsRead;
      bool isSelected = true;
      if (!linkRow(eval, row, 0, linksFirst, error)) return RunResult::Failed;
      if (tpl.selection && !isSelectedRow(eval, row, isSelected, error)) return RunResult::Failed;
      if (!isSelected) continue;
      if (!linkRow(eval, row, linksFirst, tpl.links.size(), error)) return RunResult::Failed;
      unsorted.push_back(row);
    }
    out.recordsSelected = int(unsorted.size());
    return RunResult::Done;
  }

  bool isSelectedRow(FormulaEvaluator& eval, RowRef& row, bool& isSelected, std::string& error) {
    EvalFrame frame;
    frame.row = &row;
    frame.printDate = options.printDate;
    Value v;
    if (!eval.eval(*tpl.selection, frame, v, error)) {
      error = "Error in the selection formula: " + error;
      return false;
    }
    isSelected = v.logical;
    return true;
  }

  // Sorts by the group keys first and the sort keys after them, so that the rows of a group end up
  // next to each other. Keys are computed once per row rather than in every comparison.
  bool sortRows(std::string& error) {
    FormulaEvaluator eval(tables, named);
    std::vector<const SortKey*> keyDefs;
    for (const SortKey& k : tpl.groups) keyDefs.push_back(&k);
    for (const SortKey& k : tpl.sorts) keyDefs.push_back(&k);
    std::vector<std::vector<Value>> keys(unsorted.size());
    for (size_t i = 0; i < unsorted.size(); ++i) {
      EvalFrame frame;
      frame.row = &unsorted[i];
      frame.printDate = options.printDate;
      for (size_t k = 0; k < keyDefs.size(); ++k) {
        Value v;
        if (!eval.eval(*keyDefs[k]->expr, frame, v, error)) {
          error = "Error in " + std::string(k < tpl.groups.size() ? "GROUP " : "SORT ") + keyDefs[k]->text + ": " + error;
          return false;
        }
        keys[i].push_back(std::move(v));
      }
    }
    std::vector<size_t> order(unsorted.size());
    std::iota(order.begin(), order.end(), size_t(0));
    // The stable sort leaves rows with equal keys in reading order.
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
      for (size_t k = 0; k < keyDefs.size(); ++k) {
        int c = compareValues(keys[a][k], keys[b][k]);
        // Equal keys fall through to the next one and finally to false in both directions, as the
        // sort requires of its comparison.
        if (c != 0) return keyDefs[k]->descending ? c > 0 : c < 0;
      }
      return false;
    });
    for (size_t i : order) {
      rows.push_back(std::move(unsorted[i]));
      // The group keys come first in each list, so this prefix holds just them. groupKeys stays
      // parallel to rows, which startsGroup depends on.
      groupKeys.emplace_back(keys[i].begin(), keys[i].begin() + long(tpl.groups.size()));
    }
    unsorted.clear();
    return true;
  }

  // Row i begins a new group of level (from 0) when any key of that level or an outer one changes.
  bool startsGroup(size_t i, size_t level) const {
    // The first row opens every level, and there is no earlier row to compare it with.
    if (i == 0) return true;
    for (size_t k = 0; k <= level; ++k)
      if (compareValues(groupKeys[i][k], groupKeys[i - 1][k]) != 0) return true;
    return false;
  }

  // A band the template does not define adds nothing, so callers need not check for it.
  void push(const TemplateBand* band, size_t row, size_t begin, size_t end, int record = 0) {
    if (!band) return;
    instances.push_back({band, row, begin, end, record});
  }

  // Writes the bands in printing order. With keys (A,x), (A,y), (B,y), row 1 opens only the inner
  // group y with range [1,2). After it come the inner footer for [1,2) and the outer one for
  // [0,2), because row 2 changes the outer key and thereby ends both levels.
  void buildInstances() {
    size_t n = rows.size();
    size_t levels = tpl.groups.size();
    push(tpl.band(BandKind::ReportHeader), n ? 0 : noRow, 0, n);
    std::vector<size_t> groupStart(levels, 0);
    const TemplateBand* detail = tpl.band(BandKind::Detail);
    for (size_t i = 0; i < n; ++i) {
      for (size_t k = 0; k < levels; ++k) {
        if (!startsGroup(i, k)) continue;
        // The outermost changed level opens all levels inside it too, outer headers first, and the
        // break keeps them from being opened again.
        for (size_t level = k; level < levels; ++level) {
          // Looks ahead to the group's end, so that the header's range already covers all its
          // rows.
          size_t end = i + 1;
          while (end < n && !startsGroup(end, level)) ++end;
          groupStart[level] = i;
          push(tpl.band(BandKind::GroupHeader, int(level + 1)), i, i, end);
        }
        break;
      }
      // Counts rows even when the template has no detail band.
      ++out.recordsPrinted;
      push(detail, i, i, i + 1, out.recordsPrinted);
      for (size_t level = levels; level-- > 0;) {
        // Footers go from the inner level outwards. If this level goes on in the next row, the
        // outer ones do as well, so the loop can stop.
        if (i + 1 < n && !startsGroup(i + 1, level)) break;
        push(tpl.band(BandKind::GroupFooter, int(level + 1)), i, groupStart[level], i + 1);
      }
    }
    push(tpl.band(BandKind::ReportFooter), n ? n - 1 : noRow, 0, n);
  }

  static int lineCount(const TemplateBand* b) { return b ? int(b->lines.size()) : 0; }

  // A group header stays on the page of the first row under it: it needs room for itself,
  // the headers of the inner groups and the next band.
  int keepHeight(size_t i) const {
    // For an outer header of 2 lines, an inner one of 1 and a detail band of 1, the outer header
    // asks for 4 lines.
    int height = lineCount(instances[i].band);
    if (instances[i].band->kind != BandKind::GroupHeader) return height;
    size_t j = i + 1;
    while (j < instances.size() && instances[j].band->kind == BandKind::GroupHeader) height += lineCount(instances[j++].band);
    if (j < instances.size()) height += lineCount(instances[j].band);
    return height;
  }

  bool paginate(std::string& error) {
    headerLines = lineCount(tpl.band(BandKind::PageHeader));
    footerLines = lineCount(tpl.band(BandKind::PageFooter));
    // The fixed bands take their lines from each page: 60 lines with a header of 4 and a footer of
    // 2 leave 54.
    int bodyLines = tpl.pageLength - headerLines - footerLines;
    if (bodyLines < 1) {
      error = "Error in report template: the page header and footer leave no room on a page of " +
              std::to_string(tpl.pageLength) + " lines";
      return false;
    }
    layouts.emplace_back();
    int used = 0;
    for (size_t i = 0; i < instances.size(); ++i) {
      const Instance& inst = instances[i];
      int height = lineCount(inst.band);
      // A band without lines takes no space, but its row still counts for the page, so page
      // footers can cover detail rows that are not printed.
      if (height == 0) {
        note(layouts.back(), inst);
        continue;
      }
      int keep = keepHeight(i);
      bool fits = used + keep <= bodyLines;
      // With 54 body lines, 52 used and 4 to keep together, the band moves on. It stays when
      // nothing is on the page yet, which avoids a blank page, or when the block exceeds a whole
      // page and moving would not help.
      if (used > 0 && (inst.band->newPage || (!fits && keep <= bodyLines))) {
        layouts.emplace_back();
        used = 0;
      }
      int placed = 0;
      while (placed < height) {
        // The next page is opened only when a line is waiting for it, so a full last page is not
        // followed by an empty one.
        if (used == bodyLines) {
          layouts.emplace_back();
          used = 0;
        }
        int take = std::min(height - placed, bodyLines - used);
        layouts.back().body.push_back({i, placed, take, headerLines + used});
        // Noted once for each part, so a detail band split over two pages belongs to the detail
        // range of both.
        note(layouts.back(), inst);
        placed += take;
        used += take;
      }
    }
    return true;
  }

  // Instances arrive in row order, so the first row noted and the latest one bound the page.
  void note(PageLayout& page, const Instance& inst) {
    if (inst.row != noRow) {
      if (page.firstRow == noRow) page.firstRow = inst.row;
      page.lastRow = inst.row;
    }
    if (inst.band->kind == BandKind::Detail) {
      if (!page.anyDetail) page.detailBegin = inst.row;
      page.detailEnd = inst.row + 1;
      page.anyDetail = true;
    }
  }

  // Fills one page line from its items. When csv is given, it also receives each item's full
  // display text.
  bool renderLine(const TemplateLine& line, const EvalFrame& frame, const std::string& where, std::string& text,
                  std::vector<std::string>* csv, std::string& error) {
    const FormulaEvaluator& eval = bandEvaluator;
    text.assign(size_t(tpl.pageWidth), ' ');
    for (const TemplateItem& it : line.items) {
      Value v;
      if (!eval.eval(*it.expr, frame, v, error)) {
        error = "Error in " + where + ": " + error;
        return false;
      }
      std::string s = displayText(v);
      // Taken before the cut to width and the check of the column, so the CSV keeps values that
      // the page shortens or leaves out.
      if (csv) csv->push_back(s);
      size_t width = it.width > 0 ? size_t(it.width) : s.size();
      // A text is cut to its field; a number that does not fit shows stars,
      // never some of its digits.
      if (s.size() > width) s = v.type == ValueType::Number ? std::string(width, '*') : s.substr(0, width);
      size_t pad = width - s.size();
      // Centring puts the odd blank on the right: a pad of 5 gives 2 on the left and 3 after the
      // text.
      size_t left = it.align == Align::Right ? pad : it.align == Align::Center ? pad / 2 : 0;
      std::string cell = std::string(left, ' ') + s + std::string(pad - left, ' ');
      // Columns count from 1. An item that starts past the page width is skipped, and one that
      // runs over the edge is clipped, so the line keeps its length.
      size_t at = size_t(it.column - 1);
      if (at >= text.size()) continue;
      text.replace(at, std::min(cell.size(), text.size() - at), cell.substr(0, text.size() - at));
    }
    return true;
  }

  static std::string bandName(const TemplateBand& b) {
    return std::string("band ") + bandKindName(b.kind) + (b.level ? " " + std::to_string(b.level) : "");
  }

  // The frame points into rows, which must not change while rendering. The page count is final
  // here because paginate has finished.
  EvalFrame frameFor(size_t row, size_t begin, size_t end, int page) const {
    EvalFrame f;
    f.row = row == noRow ? nullptr : &rows[row];
    f.rows = &rows;
    f.rangeBegin = begin;
    f.rangeEnd = end;
    f.pageNumber = page;
    f.pageCount = int(layouts.size());
    f.printDate = options.printDate;
    return f;
  }

  bool renderFixed(const TemplateBand* band, const PageLayout& layout, int page, int atLine,
                   std::vector<std::string>& lines, std::string& error) {
    if (!band) return true;
    // The header shows the page's first row and the footer its last. A page without detail rows
    // gets an empty range.
    size_t row = band->kind == BandKind::PageHeader ? layout.firstRow : layout.lastRow;
    size_t begin = layout.anyDetail ? layout.detailBegin : 0;
    size_t end = layout.anyDetail ? layout.detailEnd : 0;
    EvalFrame frame = frameFor(row, begin, end, page);
    for (size_t l = 0; l < band->lines.size(); ++l)
      if (!renderLine(band->lines[l], frame, bandName(*band), lines[size_t(atLine) + l], nullptr, error)) return false;
    return true;
  }

  RunResult render(std::string& error) {
    for (const TemplateBand& b : tpl.bands) {
      // The titles follow the order in which renderLine adds detail values, so header and rows
      // line up. An item without a heading is titled by its text.
      if (b.kind != BandKind::Detail) continue;
      for (const TemplateLine& line : b.lines)
        for (const TemplateItem& it : line.items) out.csvHeader.push_back(it.heading.empty() ? it.text : it.heading);
    }
    for (size_t p = 0; p < layouts.size(); ++p) {
      if (cancelled()) {
        error = "The report was cancelled";
        return RunResult::Cancelled;
      }
      const PageLayout& layout = layouts[p];
      int page = int(p + 1);
      // Each page starts as a full block of blanks, so the footer stays at the bottom even under a
      // short body.
      std::vector<std::string> lines(size_t(tpl.pageLength), std::string(size_t(tpl.pageWidth), ' '));
      if (!renderFixed(tpl.band(BandKind::PageHeader), layout, page, 0, lines, error)) return RunResult::Failed;
      for (const Placement& pl : layout.body) {
        const Instance& inst = instances[pl.instance];
        EvalFrame frame = frameFor(inst.row, inst.rangeBegin, inst.rangeEnd, page);
        frame.recordNumber = inst.recordNumber;
        bool detail = inst.band->kind == BandKind::Detail;
        // A detail band continued from the page before adds its remaining values to the row
        // already begun, giving one CSV row per record.
        if (detail && pl.firstLine == 0) out.csvRows.emplace_back();
        for (int l = 0; l < pl.lineCount; ++l) {
          std::vector<std::string>* csv = detail ? &out.csvRows.back() : nullptr;
          if (!renderLine(inst.band->lines[size_t(pl.firstLine + l)], frame, bandName(*inst.band),
                          lines[size_t(pl.atLine + l)], csv, error))
            return RunResult::Failed;
        }
      }
      // With 60 lines and a footer of 2, the footer starts at index 58, just after the body's last
      // possible line.
      if (!renderFixed(tpl.band(BandKind::PageFooter), layout, page, tpl.pageLength - footerLines, lines, error))
        return RunResult::Failed;
      out.pages.push_back(std::move(lines));
    }
    return RunResult::Done;
  }

  Template& tpl;
  const RowSourceFactory& open;
  const RunOptions& options;
  RenderedReport& out;
  // Must stay declared before bandEvaluator, as named must: members are initialised in declaration
  // order and its initialiser uses both.
  std::vector<TableData> tables;
  std::vector<std::unique_ptr<RowSource>> sources;
  std::vector<NamedFormula> named;
  FormulaEvaluator bandEvaluator{tables, named};  // one for all lines, so that a row's formulas are computed once
  std::vector<std::vector<int>> linkFields;  // per link, the linked table's field of each key part
  std::vector<std::vector<int>> linkReads;   // per link, the tables its key reads
  std::vector<std::optional<int32_t>> constantRows;  // per link whose key reads no table, the row it found
  // For each link, the row number found for a key, or -1 for a key known to have none.
  std::vector<std::unordered_map<std::string, int32_t>> linkIndex;
  // Empty for a link whose table is read whole.
  std::vector<std::optional<std::string>> linkTags;
  // For each selected record, one record number per table, with -1 where a table has no linked
  // row.
  std::vector<RowRef> unsorted;
  std::vector<RowRef> rows;
  std::vector<std::vector<Value>> groupKeys;
  std::vector<Instance> instances;
  std::vector<PageLayout> layouts;
  int headerLines = 0;
  int footerLines = 0;
};

}  // namespace

// Binding works on the template's own trees, which is why it is not const. After a failure or a
// cancel, out may hold counts and pages from the part that was done.
RunResult runReport(Template& report, const RowSourceFactory& open, const RunOptions& options, RenderedReport& out,
                    std::string& error) {
  Runner runner(report, open, options, out);
  return runner.run(error);
}

}  // namespace kvo::report

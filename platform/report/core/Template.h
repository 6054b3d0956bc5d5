#pragma once
// A report template as read from its .RPT file: the tables with their locations and
// links, the formula fields, the record selection, the sorting and grouping, the page
// and the bands with their lines.
#include <memory>
#include <string>
#include <vector>

#include "platform/report/core/Formula.h"

namespace kvo::report {

struct TemplateTable {
  std::string alias;
  std::string location;
};

// One part of a link's key: a field of a table before the linked one, or an
// expression over such tables and the formula fields, and the field of the
// linked table that must equal it.
struct TemplateLinkKey {
  std::string text;  // as written
  std::unique_ptr<Node> expr;
  std::string toField;
};

// Each row of table `to` is found by its fields equal, part by part, to the key.
struct TemplateLink {
  std::vector<TemplateLinkKey> keys;
  int to = 0;
  int line = 0;
};

// A link's key has at most this many parts.
constexpr size_t maxLinkKeys = 8;

struct TemplateFormula {
  std::string name;
  std::string text;
  std::unique_ptr<Node> expr;
};

enum class Align { Left, Right, Center };

struct TemplateItem {
  int column = 1;   // from 1
  int width = 0;    // 0: as wide as the text
  Align align = Align::Left;
  std::string heading;  // the column title of a comma-separated export
  std::string text;     // the expression as written
  std::unique_ptr<Node> expr;
};

struct TemplateLine {
  std::vector<TemplateItem> items;
};

enum class BandKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };

const char* bandKindName(BandKind kind);

struct TemplateBand {
  BandKind kind = BandKind::Detail;
  int level = 0;         // group number from 1 for group bands
  bool newPage = false;  // start on a new page
  std::vector<TemplateLine> lines;
};

struct SortKey {
  std::string text;
  std::unique_ptr<Node> expr;
  bool descending = false;
};

struct Template {
  std::string title;
  int pageLength = 60;  // lines per page
  int pageWidth = 80;   // characters per line
  std::vector<TemplateTable> tables;
  std::vector<TemplateLink> links;
  std::vector<TemplateFormula> formulas;
  std::string selectionText;
  std::unique_ptr<Node> selection;
  std::vector<SortKey> groups;  // outermost first
  std::vector<SortKey> sorts;
  std::vector<TemplateBand> bands;

  int findTable(const std::string& alias) const;
  int findFormula(const std::string& name) const;
  const TemplateBand* band(BandKind kind, int level = 0) const;

  // Replace a formula's text or the selection; answer false with a message when the text does not parse.
  bool setFormula(const std::string& name, const std::string& text, std::string& error);
  bool setSelection(const std::string& text, std::string& error);
};

// Reads a template's text. The message names the line and column of the first fault.
bool parseTemplate(const std::string& source, Template& out, std::string& error);

// Reads and parses a template file; a missing file gives "Cannot open the report template " + path.
bool loadTemplate(const std::string& path, Template& out, std::string& error);

}  // namespace kvo::report

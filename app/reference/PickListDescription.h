#pragma once

#include <vector>

#include "app/reference/PickListBuilders.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"

class Array;
class LookUp;

// The description of a pick list over a table, as the builders hold it.
namespace picklist {

// Link flags of the lists' views.
constexpr unsigned long kChr = 0x8;
constexpr unsigned long kDate = 0x1;
constexpr unsigned long kLogical = 0x2;
constexpr unsigned long kNode0 = 0x10000000;
constexpr unsigned long kNode1 = 0x08000000;
constexpr unsigned long kNode2 = 0x04000000;
constexpr unsigned long kNodeOnly = 0x100;
constexpr unsigned long kRelate1 = 0x400000;

// Column options: a title button switching the order, a search box, the
// search box focused at the start, the value put before the typed text of
// the prefixed column, and the cell formats.
constexpr unsigned long kOrder = 0x200000;
constexpr unsigned long kSearch = 0x100000;
constexpr unsigned long kFirst = 0x020000;
constexpr unsigned long kPrefix = 0x010000;
constexpr unsigned long kPrefixed = 0x008000;
constexpr unsigned long kText = 0x80;
constexpr unsigned long kDateCell = 0x2;
constexpr unsigned long kPhoneCell = 0x8;

// No order set: the view keeps its own.
constexpr int kNoOrder = -1;
// The height of the drug and super-code lists.
constexpr int kTallList = 375;

struct LinkSpec {
  int field;
  int column;
  unsigned long flags;
  int table = 0;
  int part = 0;
};

struct ColumnSpec {
  // String id of the label; 0 for none.
  int label;
  int field;
  int width;
  unsigned long style;
  int order = 0;
};

// A list being built: what the fitting step of a family may change.
struct Build {
  PickListRequest& request;
  LookUpHost& host;
  unsigned long options = 0;
  String title;
  int order = kNoOrder;
  std::vector<ColumnSpec> columns;
  std::vector<String> paths;
  Record node;
  int useNode = 0;
  int fragment = 0;
  int decline = 0;
  // The record field the search box finds by reading the node's rows,
  // where the order is not led by it; -1: the search seeks in the order.
  int scanField = -1;
};

// A pick list's description: its family, title and size, the tables and
// order of its view, its links and columns, and the fitting step of its
// family.
struct PickListDescription {
  PickListKind kind;
  int title;
  unsigned long options;
  // 0: the framework's height.
  int height;
  int tableId;
  // The related table 1, or 0.
  int secondTableId;
  int order;
  std::vector<LinkSpec> links;
  std::vector<ColumnSpec> columns;
  void (*fit)(Build& b);
};

const std::vector<PickListDescription>& pickListDescriptions();
const PickListDescription* findPickListDescription(PickListKind kind);
LookUp* makeListWindow(unsigned long options, int height);
void makeColumns(const std::vector<ColumnSpec>& columns, Array& into);

}  // namespace picklist

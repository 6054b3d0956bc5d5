/*
 * Walks and seeks the rows of a primary table and fills one Record from them and from the related
 * rows they lead to. Set-up comes first: setDataBases opens the tables, setLinks sorts the links
 * into key groups and per-table lists, and setNodeRecord builds the key that inNode checks. Each
 * unbuffered move then places table 0 and calls loadRecord, which positions the related tables
 * from the fields loaded so far. Views marked isBuffered hand their moves to the buffered methods
 * instead.
 */
#include "framework/data/Vue.h"

#include <bit>
#include <string>

#include "framework/core/Iter.h"
#include "framework/data/DataBase.h"
#include "framework/data/SealedColumn.h"

namespace {

// A handle bound to no table: what a missing table loads as.
DataBase& noTable() {
  static DataBase none;
  return none;
}

String trimmed(String text) { return text.trim(); }

}  // namespace

Vue::Vue() { makeRep(); }

void Vue::makeRep() {
  releaseBody();
  pRep = new VueRep;
}

void Vue::setFragment(const Link& link, unsigned long mask, LinkGroups& groups) {
  const std::uint32_t bits = link.flags & static_cast<std::uint32_t>(mask);
  if (!bits || !link.has(Link::linkCharacter) || link.extra < 0) return;
  // The distance from the mask's top bit is the group number, so the highest bit is group 0: with
  // mask 0xF0, flag 0x40 gives 7 - 6 = 1.
  const int top = std::bit_width(static_cast<std::uint32_t>(mask)) - 1;
  const int highest = std::bit_width(bits) - 1;
  const std::size_t number = static_cast<std::size_t>(top - highest);
  if (groups.size() <= number) groups.resize(number + 1);
  LinkGroup& group = groups[number];
  if (group.size() <= static_cast<std::size_t>(link.extra)) group.resize(link.extra + 1);
  // extra is the link's place in the key. Places passed over stay empty, so readers must test each
  // one; a second link for the same place replaces the first.
  group[link.extra] = link;
}

void Vue::setLinks(List& links) {
  VueRep* rep = body();
  IterList iter;
  iter.pContainer = &links;
  iter.init(1);
  while (auto* link = static_cast<Link*>(iter.getpObjectPostIterate(1))) {
    if (link->flags & Link::linkUniqueMask) setFragment(*link, Link::linkUniqueMask, rep->uniqueGroups);
    if (link->flags & Link::linkNodeMask) setFragment(*link, Link::linkNodeMask, rep->nodeGroups);
    if (link->flags & Link::linkRelateMask) {
      setFragment(*link, Link::linkRelateMask, rep->relateGroups);
      if (!link->has(Link::linkNoExistCheck)) setFragment(*link, Link::linkRelateMask, rep->existGroups);
    }
    if (link->has(Link::linkAutoKey)) rep->autoKeyLinks.push_back(*link);
    if (link->has(Link::linkRequired)) rep->requiredLinks.push_back(*link);
    if (link->has(Link::linkNoColumn) || link->table < 0) continue;
    const std::size_t t = static_cast<std::size_t>(link->table);
    if (rep->tableLinks.size() <= t) rep->tableLinks.resize(t + 1);
    if (!rep->tableLinks[t]) rep->tableLinks[t] = std::make_unique<LinkList>();
    rep->tableLinks[t]->push_back(*link);
  }
}

void Vue::setDataBases(List& paths) {
  IterList iter;
  iter.pContainer = &paths;
  iter.init(1);
  while (auto* path = static_cast<String*>(iter.getpObjectPostIterate(1))) {
    // A table's number is its place in this vector and the links refer to it, so the paths must
    // come in the order the links expect; a second call numbers on from the last table.
    body()->tables.emplace_back(DataBase::open(*path));
  }
}

void Vue::setNodeRecord(Record& node) {
  VueRep* rep = body();
  const LinkGroup* group =
      static_cast<std::size_t>(rep->nodeFragment) < rep->nodeGroups.size() ? &rep->nodeGroups[rep->nodeFragment] : nullptr;
  const String previous = rep->nodeKey;
  String text = group ? buildFragmentString(*group, node) : String();
  // The padding stays because inNode compares this key with padded fragments. A blank text becomes
  // empty, which means no node and lets every record in.
  rep->nodeKey = trimmed(text).length() ? text : String();
  // The stored key keeps its trailing blanks, so such a node reloads on
  // every call.
  if (rep->isBuffered) bufferedLoadRecords(!(previous == trimmed(text)));
}

void Vue::setDeleteInfo(String& table, int index, int messageId, int cascade) {
  VueRep* rep = body();
  rep->deleteTable = table;
  rep->deleteIndex = index;
  rep->deleteMessageId = messageId;
  rep->deleteCascade = cascade;
}

DataBase* Vue::pDataBaseAt(int t, int select) {
  VueRep* rep = body();
  if (t < 0 || static_cast<std::size_t>(t) >= rep->tables.size()) return nullptr;
  DataBase* table = rep->tables[t].get();
  if (table && select) table->selectIndex(t == 0 ? rep->indexNumber : 0);
  return table;
}

DataBase* Vue::primary() { return pDataBaseAt(0, 1); }

int Vue::dataBaseId() {
  DataBase* table = primary();
  return table ? table->dataBaseId() : 0;
}

int Vue::getDataBaseOfFieldNum(int recordField) {
  int found = 0;
  for (const auto& list : body()->tableLinks) {
    if (!list) continue;
    for (const Link& link : *list) {
      // The last match wins, and a field without a link also gives 0, the same answer as a field
      // of table 0.
      if (link.recordField == recordField) found = link.table;
    }
  }
  return found;
}

const LinkGroup* Vue::relateGroup(int t) {
  VueRep* rep = body();
  if (t < 1 || static_cast<std::size_t>(t - 1) >= rep->relateGroups.size()) return nullptr;
  return &rep->relateGroups[t - 1];
}

int Vue::getRelateFieldNumOfDataBase(int t) {
  const LinkGroup* group = relateGroup(t);
  if (!group || group->empty() || !(*group)[0]) return 0;
  return (*group)[0]->recordField;
}

String Vue::getFieldName(int field, int t) {
  DataBase* table = pDataBaseAt(t, 1);
  return table ? table->getFieldName(field) : String();
}

int Vue::getFieldNum(const char* name, int t) {
  DataBase* table = pDataBaseAt(t, 1);
  return table ? table->getFieldNum(name) : -1;
}

int Vue::getIndexCnt(int t) {
  DataBase* table = pDataBaseAt(t, 1);
  return table ? table->getIndexCnt() : -1;
}

int Vue::getIndexNum(const char* name, int t) {
  DataBase* table = pDataBaseAt(t, 1);
  return table ? table->getIndexNum(name) : -1;
}

int Vue::getLength(int field, int t) {
  DataBase* table = pDataBaseAt(t, 1);
  return table ? table->getLength(field) : -1;
}

int Vue::isFieldMemo(int field, int t) {
  DataBase* table = pDataBaseAt(t, 1);
  return table ? table->isFieldMemo(field) : 0;
}

int Vue::isFieldString(int field, int t) {
  DataBase* table = pDataBaseAt(t, 1);
  return table ? table->isFieldString(field) : 1;
}

void Vue::closeNOpen(int close) { DataBase::closeNOpen(close); }

int Vue::flush() { return DataBase::flush(); }

void Vue::setReadLock(int on) { DataBase::setReadLock(on); }

int Vue::recordAffected(Record& rec, String& key) {
  const std::size_t lists = body()->tableLinks.size();
  for (std::size_t t = 0; t < lists; ++t) {
    // For table 0, and for a table without a relating link, the field number is 0, so the key is
    // compared with the record's field 0.
    if (key == rec.getString(getRelateFieldNumOfDataBase(static_cast<int>(t)))) return 1;
  }
  return 0;
}

int Vue::inNode(Record& rec) {
  VueRep* rep = body();
  if (rep->nodeKey.length() == 0) return 1;
  if (static_cast<std::size_t>(rep->nodeFragment) >= rep->nodeGroups.size()) return 0;
  return buildFragmentString(rep->nodeGroups[rep->nodeFragment], rec) == rep->nodeKey;
}

String Vue::buildFragmentString(const LinkGroup& group, Record& rec) {
  String text;
  for (const auto& link : group) {
    if (!link) continue;
    DataBase* table = pDataBaseAt(link->table, 0);
    if (!table) continue;
    String part = rec.getString(link->recordField);
    // Fixed widths keep each part at its place in the key: "AB" and "7" in columns of 4 and 3 give
    // "AB  7  ".
    part.pad(static_cast<unsigned>(table->getLength(link->tableField)));
    text += part;
  }
  return text;
}

String Vue::buildFragmentString(const LinkGroup& group, int t) {
  DataBase* row = pDataBaseAt(t, 0);
  String text;
  if (!row) return text;
  for (const auto& link : group) {
    if (!link) continue;
    DataBase* table = pDataBaseAt(link->table, 0);
    if (!table) continue;
    String part = row->getString(link->tableField);
    part.pad(static_cast<unsigned>(table->getLength(link->tableField)));
    text += part;
  }
  return text;
}

void Vue::loadColumns(Record& rec, const LinkList& links, DataBase* table) {
  // A missing table still assigns its fields, from a handle bound to nothing, so rec does not keep
  // values of an earlier row.
  DataBase& source = table ? *table : noTable();
  for (const Link& link : links) {
    switch (link.typeCode()) {
      case Link::linkDate:
      case Link::linkLogical:
      case Link::linkNumeric:
        rec.setLong(source.getLong(link.tableField), link.recordField);
        break;
      case Link::linkCharacter:
        rec.setString(source.getString(link.tableField), link.recordField);
        break;
      case Link::linkScrambled: {
        if (link.has(Link::linkSealed)) {
          rec.setString(sealedcolumn::load(source, link.tableField), link.recordField);
          break;
        }
        String text = source.getString(link.tableField);
        rec.setString(text.crypt(1), link.recordField);
        break;
      }
      default:
        break;
    }
  }
}

Record Vue::loadRecord(Record& rec, int fromTable, int toTable) {
  VueRep* rep = body();
  int s = fromTable;
  DataBase* table = pDataBaseAt(0, 1);
  bool savedPrimary = false;
  String primaryKey;
  const std::size_t lists = rep->tableLinks.size();
  // Each pass loads the table that the pass before positioned, then seeks the next one, so a key
  // can use fields of tables loaded earlier. From table 0, pass 0 loads table 0 and seeks table 1,
  // and pass 1 loads table 1 and seeks table 2. From table 1, pass 0 loads nothing and seeks table
  // 1 by the fields already in rec. Tables past toTable are positioned but not loaded.
  for (std::size_t c = 0; c < lists; ++c) {
    if (static_cast<std::size_t>(s) == c) {
      if (s <= toTable && rep->tableLinks[c]) loadColumns(rec, *rep->tableLinks[c], table);
      ++s;
    }
    table = pDataBaseAt(s, 1);
    if (!table) continue;
    const LinkGroup* group = relateGroup(s);
    if (fromTable == 0 && !savedPrimary && group && !group->empty() && (*group)[0] &&
        (*group)[0]->has(Link::linkSharedPrimary)) {
      // Seeking a related table marked as sharing the primary could move table 0's row, so the
      // row's key is noted once beforehand and the skip by 0 rows after the loop returns to it.
      if (DataBase* table0 = pDataBaseAt(0, 0)) primaryKey = table0->getString(0);
      savedPrimary = true;
    }
    String key = group ? buildFragmentString(*group, rec) : String();
    table->seekExact(key, 1);
  }
  if (savedPrimary) {
    if (DataBase* table0 = pDataBaseAt(0, 1)) {
      int none = 0;
      table0->skip(primaryKey, none, 0);
    }
  }
  return rec;
}

Record Vue::doBeg() {
  if (body()->isBuffered) return bufferedDoBeg();
  DataBase* table = primary();
  if (!table) return Record();
  String node = body()->nodeKey;
  if (node.length()) {
    // The seek's result is not needed: if the node has no rows, the row reached lies outside it
    // and inNode makes the answer blank.
    table->seekExact(node, 0);
  } else {
    table->goTop();
  }
  Record fresh;
  Record loaded = loadRecord(fresh, 0, 1000);
  return inNode(loaded) ? loaded : Record();
}

Record Vue::doEnd() {
  if (body()->isBuffered) return bufferedDoEnd();
  DataBase* table = primary();
  if (!table) return Record();
  String node = body()->nodeKey;
  if (node.length()) {
    // With the last character raised, the seek lands just past the node, "A1" seeking "A2", and
    // one step back gives the node's last row. At end of file no row follows the node, so the
    // table's last row is taken.
    node.raiseLastChar();
    table->seekExact(node, 0);
    if (table->isEof()) {
      table->goBottom();
    } else {
      String current = table->getString(0);
      int back = -1;
      table->skip(current, back, 0);
    }
  } else {
    table->goBottom();
  }
  Record fresh;
  Record loaded = loadRecord(fresh, 0, 1000);
  return inNode(loaded) ? loaded : Record();
}

Record Vue::goBeg() { return body()->direction == -1 ? doEnd() : doBeg(); }

Record Vue::goEnd() { return body()->direction == -1 ? doBeg() : doEnd(); }

Record Vue::goOffSet(Record& rec, int& n, int wrap) {
  if (body()->isBuffered) return bufferedGoOffSet(rec, n, wrap);
  const int direction = body()->direction;
  // m counts in the table's own order: n = 2 with direction -1 walks -2, and the rows moved are
  // turned back into the caller's sense at the end.
  const int m = n * direction;
  if (rec.isBlank()) {
    n = 0;
    return loadRecord(rec, 1, 1000);
  }
  DataBase* table = primary();
  if (!table) {
    n = 0;
    return rec;
  }
  const int step = m > 0 ? 1 : (m < 0 ? -1 : 0);
  int moved = 0;
  String key = rec.getString(0);
  Record answer;
  // Goes row by row because each row must be tested against the node. With n = 3 and two rows
  // left, the third step fails: n comes back as 2, and the answer is blank unless wrap is set.
  // With n = 0 the step is 0 and the current row is read again.
  for (;;) {
    int k = step;
    table->skip(key, k, 0);
    Record fresh;
    Record current = loadRecord(fresh, 0, 1000);
    if (k != step || !inNode(current) || table->isEof()) {
      if (wrap) answer = m > 0 ? goEnd() : goBeg();
      break;
    }
    moved += k;
    if (moved == m) {
      answer = current;
      break;
    }
    key = current.getString(0);
  }
  n = moved * direction;
  return answer;
}

int Vue::seekExists(const String& key, int recordField) {
  String wanted(key);
  wanted.trim();
  if (!wanted.length()) return 0;
  // seek takes its key by non-const reference, so it gets a copy and wanted stays intact for the
  // comparison below.
  String sought(wanted);
  int found = 0;
  Record row = seek(sought, found);
  if (row.isBlank()) return 0;
  String held = row.getString(recordField);
  held.trim();
  return held == wanted ? 1 : 0;
}

Record Vue::seek(String& key, int& found) {
  found = 0;
  DataBase* table = primary();
  if (!table && body()->isBuffered && body()->searchField >= 0) return bufferedSeek(key, found);
  if (table && body()->scanField >= 0) return scanSeek(key, found);
  if (table) {
    // A missed key can still answer a record: the row where the seek stopped, or the last row at
    // end of file. Callers must therefore read found to learn whether the key exists.
    found = table->seekExact(key, 0);
    if (table->isEof()) table->goBottom();
  }
  Record fresh;
  Record loaded = loadRecord(fresh, 0, 1000);
  return inNode(loaded) ? loaded : Record();
}

Record Vue::scanSeek(const String& key, int& found) {
  found = 0;
  std::string wanted = key.pText();
  const std::string node = body()->nodeKey.pText();
  // The walk below already keeps to the node, so only the rest of the key is compared: "A1SMI" in
  // node "A1" leaves "SMI".
  if (wanted.compare(0, node.size(), node) == 0) wanted.erase(0, node.size());
  String prefix(wanted.c_str());
  prefix.upper();
  wanted = prefix.pText();
  for (Record row = goBeg(); !row.isBlank();) {
    String text = row.getString(body()->scanField);
    text.upper();
    if (std::string(text.pText()).compare(0, wanted.size(), wanted) == 0) {
      found = 1;
      return row;
    }
    // goOffSet overwrites step with the rows moved, so it is set to 1 before each call; any other
    // value afterwards means the walk has ended.
    int step = 1;
    row = goOffSet(row, step, 0);
    if (step != 1) break;
  }
  return Record();
}

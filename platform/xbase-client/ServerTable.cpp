#include "platform/xbase-client/ServerTable.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/xbase/Result.h"
#include "platform/xbase-client/HeldWrites.h"
#include "platform/xbase-client/ServerSql.h"
#include "platform/xbase-client/ServerTableShared.h"
#include "platform/xbase-client/SqlKey.h"

namespace xclient {

namespace {

using namespace xbase;

// The record number the handle reports at the end of file: beyond every
// record the server hands out, so that a lock of it holds nothing.
constexpr std::int64_t eofRecord = 0x7FFFFFFF;



std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}


}  // namespace

int ServerTable::open(OdbcSession& session, const char* pName, const unsigned char* pReadLock,
                      std::unique_ptr<ServerTable>& table) {
  std::unique_ptr<ServerTable> opened(new ServerTable(session));
  opened->pReadLock = pReadLock;
  const int rc = opened->load(pName);
  if (rc != rSuccess) return rc;
  table = std::move(opened);
  return rSuccess;
}

ServerTable::~ServerTable() { close(); }

int ServerTable::load(const char* pName) {
  name = bareTableName(pName);
  if (name.empty()) return eParameter;
  sqlTable = sqlName(name);
  std::vector<SqlRow> rows;
  int rc = session.run("SELECT name, type, width, decimals FROM kvo_field WHERE tab = ? ORDER BY pos", {value(name)},
                       &rows);
  if (rc != 0) return eOpen;
  if (rows.empty()) return eOpen;
  int offset = 0;
  for (const SqlRow& row : rows) {
    FieldInfo f{};
    const std::string fieldName = upper(row[0].text).substr(0, sizeof f.name - 1);
    std::memcpy(f.name, fieldName.c_str(), fieldName.size() + 1);
    f.type = row[1].text.empty() ? 'C' : row[1].text[0];
    f.width = std::atoi(row[2].text.c_str());
    f.decimals = std::atoi(row[3].text.c_str());
    f.offset = offset;
    offset += f.width;
    fields.push_back(f);
  }
  buffer.assign(static_cast<std::size_t>(offset + 1), ' ');
  memoTexts.assign(fields.size(), std::string());
  memoPending.assign(fields.size(), 0);
  for (std::size_t j = 0; j < fields.size(); ++j) {
    auto handle = std::make_unique<ClientField>();
    handle->pTable = this;
    handle->index = static_cast<int>(j);
    handles.push_back(std::move(handle));
  }

  rows.clear();
  rc = session.run("SELECT name, expression, isunique, isdescending FROM kvo_tag WHERE tab = ? ORDER BY pos",
                   {value(name)}, &rows);
  if (rc != 0) return eOpen;
  for (const SqlRow& row : rows) {
    auto t = std::make_unique<ClientTag>();
    t->name = upper(row[0].text);
    t->expression = row[1].text;
    t->isUnique = row[2].text == "1" || row[2].text == "t";
    t->isDescending = row[3].text == "1" || row[3].text == "t";
    if (t->key.compile(t->expression, fields)) {
      t->type = t->key.type();
      t->keyLength = (t->type == ValueType::Numeric || t->type == ValueType::Date) ? 8 : t->key.width();
      t->isUsable = sqlKeyOf(t->key, fields, t->keyLength, t->sql);
      const bool isText = t->type == ValueType::Character || t->type == ValueType::Logical;
      t->column = isText ? "CAST(" + t->sql + " AS varchar(" + std::to_string(t->keyLength) + "))" : t->sql;
    }
    tagList.push_back(std::move(t));
  }

  rows.clear();
  rc = session.run("SELECT c.oid, (SELECT string_agg(attname, ',') FROM pg_attribute WHERE attrelid = c.oid AND "
                   "attname LIKE '%$text' AND NOT attisdropped) FROM (SELECT CAST(CAST(CAST(? AS text) AS regclass) "
                   "AS oid) AS oid) AS c",
                   {value(sqlTable)}, &rows);
  if (rc != 0 || rows.empty()) return eOpen;
  lockBase = (std::strtoll(rows[0][0].text.c_str(), nullptr, 10) & 0x7FFFFFFF) << 32;
  // Tables made before dates kept their texts have no such columns.
  const std::string textColumns = "," + rows[0][1].text + ",";
  keepsText.assign(fields.size(), false);
  for (std::size_t j = 0; j < fields.size(); ++j) {
    if (fields[j].type != 'D') continue;
    const std::string column = sqlDateTextName(fields[j]);
    keepsText[j] = textColumns.find("," + column.substr(1, column.size() - 2) + ",") != std::string::npos;
  }

  // A row travels as its record number, its record bytes in one text (the
  // fewest values to fetch) and its memo texts.
  std::string record = "CASE WHEN deleted THEN '*' ELSE ' ' END";
  std::string memos;
  keyColumn = 2;
  for (std::size_t j = 0; j < fields.size(); ++j) {
    const FieldInfo& f = fields[j];
    if (f.type == 'M') {
      record += " || repeat(' ', " + std::to_string(f.width) + ")";
      memos += ", " + sqlFieldText(f, false);
      ++keyColumn;
      continue;
    }
    const std::string text = sqlFieldText(f, keepsText[j]);
    record += " || " + (f.type == 'C' ? "rpad(" + text + ", " + std::to_string(f.width) + ")" : text);
  }
  // The record's text as a column of its width, which can be fetched in
  // blocks of rows.
  selectList = "recno, CAST(" + record + " AS varchar(" + std::to_string(offset + 1) + "))" + memos;
  setEof();
  return rSuccess;
}

// Rows held back for the end of a block go before the table closes.
int ServerTable::close() {
  if (sqlTable.empty()) return rSuccess;
  const int held = sendHeld();
  const int sent = bulk.rows > 0 ? flushBulk() : held;
  const int rc = unlock();
  sqlTable.clear();
  return sent != rSuccess ? sent : rc;
}

ClientField* ServerTable::field(int j) {
  if (j < 0 || static_cast<std::size_t>(j) >= handles.size()) return nullptr;
  return handles[static_cast<std::size_t>(j)].get();
}

int ServerTable::fieldNumber(const char* pName) const {
  if (!pName) return 0;
  const std::string wanted = upper(trimRight(pName));
  for (std::size_t j = 0; j < fields.size(); ++j) {
    if (wanted == fields[j].name) return static_cast<int>(j) + 1;
  }
  return 0;
}

ClientTag* ServerTable::tag(const char* pName) const {
  if (!pName) return nullptr;
  const std::string wanted = upper(trimRight(pName));
  for (const auto& t : tagList) {
    if (t->name == wanted) return t.get();
  }
  return nullptr;
}

ClientTag* ServerTable::nextTag(ClientTag* pTag) const {
  if (!pTag) return tagAt(0);
  for (std::size_t i = 0; i < tagList.size(); ++i) {
    if (tagList[i].get() == pTag) return tagAt(i + 1);
  }
  return nullptr;
}

// The key of the current record stays known when the tag stays the same
// (the data layer selects a tag again after each check of a row).
void ServerTable::selectTag(ClientTag* pTag) {
  if (pTag == pSelected) return;
  pSelected = pTag;
  isKeyKnown = false;
}

std::string ServerTable::orderBy(bool isForward) const {
  const bool isStoredForward = pSelected ? isForward != pSelected->isDescending : isForward;
  const char* pDirection = isStoredForward ? "" : " DESC";
  if (!pSelected) return std::string("recno") + pDirection;
  return pSelected->sql + pDirection + ", recno" + pDirection;
}

// `rows` 0: as many rows as a parameter says.
std::string ServerTable::selectFrom(const std::string& where, bool isForward, std::int64_t rows) const {
  std::string sql = "SELECT " + selectList;
  if (pSelected) sql += ", " + pSelected->column;
  sql += " FROM " + sqlTable;
  if (!where.empty()) sql += " WHERE " + where;
  sql += " ORDER BY " + orderBy(isForward);
  sql += rows == 0 ? std::string(" LIMIT CAST(? AS bigint)") : " LIMIT " + std::to_string(rows);
  return sql;
}

void ServerTable::setEof() {
  heldCopy = 0;
  onEof = true;
  current = eofRecord;
  std::fill(buffer.begin(), buffer.end(), ' ');
  for (auto& t : memoTexts) t.clear();
  isKeyKnown = false;
}

void ServerTable::clearPending() {
  failedBase = FailedBase{};
  isChanged = false;
  isAppending = false;
  std::fill(memoPending.begin(), memoPending.end(), 0);
}

void ServerTable::loadRow(const SqlRow& row) {
  heldCopy = 0;
  current = std::strtoll(row[0].text.c_str(), nullptr, 10);
  const std::string& record = row[1].text;
  std::fill(buffer.begin(), buffer.end(), ' ');
  std::memcpy(buffer.data(), record.data(), std::min(buffer.size(), record.size()));
  buffer[0] = buffer[0] == '*' ? '*' : ' ';
  std::size_t next = 2;
  for (std::size_t j = 0; j < fields.size(); ++j) {
    if (fields[j].type == 'M') memoTexts[j] = row[next++].text;
  }
  isKeyKnown = pSelected && row.size() > keyColumn;
  if (isKeyKnown) currentKey = row[keyColumn].text;
  onEof = false;
}

int ServerTable::positionOn(const std::vector<SqlRow>& rows) {
  if (rows.empty()) {
    setEof();
    return rEof;
  }
  loadRow(rows.back());
  return rSuccess;
}

int ServerTable::reread() {
  sendHeld();
  std::vector<SqlRow> rows;
  const int rc = session.read(selectFrom("recno = CAST(? AS bigint)", true, 1), {value(current)}, &rows);
  if (rc != 0) return rc;
  return positionOn(rows);
}

int ServerTable::knowKey() {
  if (!pSelected || isKeyKnown || onEof) return rSuccess;
  sendHeld();
  std::vector<SqlRow> rows;
  const int rc = session.read("SELECT " + pSelected->column + " FROM " + sqlTable + " WHERE recno = CAST(? AS bigint)",
                             {value(current)}, &rows);
  if (rc != 0) return rc;
  if (rows.empty()) {
    // The record went meanwhile: its key as the buffer holds it.
    const Value v = pSelected->key.evaluate(buffer.data());
    currentKey = v.type == ValueType::Character ? v.text : std::to_string(v.number);
  } else {
    currentKey = rows[0][0].text;
  }
  isKeyKnown = true;
  return rSuccess;
}

template <class Body>
int ServerTable::positioned(Body body) {
  int rc = bulk.rows > 0 ? flushBulk() : commit();
  if (rc != rSuccess) return rc;
  const bool isReadLock = pReadLock && *pReadLock;
  std::vector<unsigned char> savedBuffer;
  std::vector<std::string> savedMemos;
  if (isReadLock) {
    savedBuffer = buffer;
    savedMemos = memoTexts;
  }
  const std::int64_t savedCurrent = current;
  const bool savedEof = onEof, savedBof = onBof, savedKnown = isKeyKnown;
  const std::string savedKey = currentKey;
  onBof = false;
  rc = body();
  if (rc < 0 || !isReadLock || onEof) return rc;
  const int lockRc = lockRecord(current);
  if (lockRc == rSuccess) return rc;
  buffer = savedBuffer;
  memoTexts = savedMemos;
  current = savedCurrent;
  onEof = savedEof;
  onBof = savedBof;
  isKeyKnown = savedKnown;
  currentKey = savedKey;
  return lockRc;
}

int ServerTable::top() {
  return positioned([&]() -> int {
    windowSize = 0;
    sendHeld();
    std::vector<SqlRow> rows;
    const int rc = session.read(selectFrom("", true, 1), {}, &rows);
    if (rc != 0) return rc;
    return positionOn(rows);
  });
}

int ServerTable::bottom() {
  return positioned([&]() -> int {
    windowSize = 0;
    sendHeld();
    std::vector<SqlRow> rows;
    const int rc = session.read(selectFrom("", false, 1), {}, &rows);
    if (rc != 0) return rc;
    return positionOn(rows);
  });
}

// The end of the table needs no row: appends held for the block's end
// stay held.
int ServerTable::goEof() {
  if (bulk.rows > 0 && !isChanged) {
    setEof();
    onBof = false;
    return rEof;
  }
  return positioned([&]() -> int {
    setEof();
    return rEof;
  });
}

int ServerTable::skip(long count) {
  return positioned([&]() -> int {
    if (count != 0) return step(count);
    if (onEof) return rEof;
    const int rc = reread();
    if (rc == rSuccess) anchorWindow(currentKey);
    return rc;
  });
}

// Rows appended in a block wait for its end while the seeks that check
// their keys are answered from the window; any other seek sends them first.
int ServerTable::seek(const char* pText) {
  if (bulk.rows > 0 && !isChanged && !(pReadLock && *pReadLock)) {
    const int rc = seekOn(pText, false);
    if (rc != notInWindow) {
      onBof = false;
      return rc;
    }
  }
  return positioned([&] { return seekOn(pText, true); });
}

// `isServerAllowed` false: notInWindow, with nothing moved, where only the
// server could answer.
int ServerTable::seekOn(const char* pText, bool isServerAllowed) {
  ClientTag* pTag = pSelected ? pSelected : tagAt(0);
  if (!pTag) return eParameter;
  if (!pTag->isUsable) return eExpression;
  const std::string text = pText ? pText : "";
  if (pTag != window.pTag && seekFetchedRow(pTag, text) == rSuccess) {
    isKeyKnown = isKeyKnown && pSelected == window.pTag;
    return rSuccess;
  }
  ClientTag* pWas = pSelected;
  pSelected = pTag;
  const bool isNumber = pTag->type == ValueType::Numeric || pTag->type == ValueType::Date;
  std::string key;
  std::string where;
  if (isNumber) {
    double number = 0;
    if (pTag->type == ValueType::Numeric) {
      number = std::strtod(text.c_str(), nullptr);
    } else if (text.size() >= 8) {
      number = static_cast<double>(julianOfText(text.c_str()));
    }
    char exact[64];
    std::snprintf(exact, sizeof exact, "%.17g", number);
    key = exact;
    where = pTag->sql + (pTag->isDescending ? " <= " : " >= ") + "CAST(? AS numeric)";
  } else {
    key = text.substr(0, static_cast<std::size_t>(pTag->keyLength));
    where = pTag->isDescending ? "substr(" + pTag->sql + ", 1, " + std::to_string(key.size()) + ") <= ?"
                               : pTag->sql + " >= ?";
  }
  int positionedRc = seekInWindow(pTag, key, isNumber);
  if (positionedRc == notInWindow || positionedRc == pastWindow) {
    if (!isServerAllowed) {
      pSelected = pWas;
      return notInWindow;
    }
    const int rc = seekWindow(where, key, positionedRc == pastWindow);
    if (rc < 0) {
      pSelected = pWas;
      return rc;
    }
    positionedRc = rc;
  }
  const std::string found = positionedRc == rSuccess ? currentKey : std::string();
  pSelected = pWas;
  isKeyKnown = isKeyKnown && pWas == pTag;
  if (positionedRc != rSuccess) return positionedRc;
  const bool isMatch = isNumber ? std::strtod(found.c_str(), nullptr) == std::strtod(key.c_str(), nullptr)
                                : found.compare(0, key.size(), key) == 0;
  return isMatch ? rSuccess : rAfter;
}

long ServerTable::recordNumber() const { return static_cast<long>(current); }

std::string ServerTable::fieldText(int j) const {
  const FieldInfo& f = fields[static_cast<std::size_t>(j)];
  if (isMemo(j)) return memoTexts[static_cast<std::size_t>(j)];
  return std::string(reinterpret_cast<const char*>(buffer.data()) + 1 + f.offset, static_cast<std::size_t>(f.width));
}

long ServerTable::fieldLong(int j) const {
  const FieldInfo& f = fields[static_cast<std::size_t>(j)];
  const std::string text = fieldText(j);
  if (f.type == 'D') {
    const long day = julianOfText(text.c_str());
    return day ? day : blankDay;
  }
  if (f.type == 'L') return fieldTrue(j) ? 1 : 0;
  const char* p = text.c_str();
  while (*p == ' ') ++p;
  return std::strtol(p, nullptr, 10);
}

bool ServerTable::fieldTrue(int j) const {
  const char c = static_cast<char>(buffer[static_cast<std::size_t>(1 + fields[static_cast<std::size_t>(j)].offset)]);
  return c == 'T' || c == 't' || c == 'Y' || c == 'y';
}

int ServerTable::assignText(int j, const std::string& text) {
  const FieldInfo& f = fields[static_cast<std::size_t>(j)];
  isChanged = true;
  if (isMemo(j)) {
    memoPending[static_cast<std::size_t>(j)] = 1;
    memoTexts[static_cast<std::size_t>(j)] = text;
    return rSuccess;
  }
  const std::string stored = recordTextOf(f, text);
  std::memcpy(buffer.data() + 1 + f.offset, stored.data(), static_cast<std::size_t>(f.width));
  return rSuccess;
}

int ServerTable::assignLong(int j, long number) {
  const FieldInfo& f = fields[static_cast<std::size_t>(j)];
  if (f.type == 'D') {
    char text[8];
    textOfJulian(number, text);
    return assignText(j, std::string(text, 8));
  }
  if (f.type == 'L') return assignText(j, number ? "T" : "F");
  return assignText(j, std::to_string(number));
}

void ServerTable::blank() {
  std::fill(buffer.begin() + 1, buffer.end(), ' ');
  for (std::size_t j = 0; j < fields.size(); ++j) {
    if (!isMemo(static_cast<int>(j))) continue;
    memoPending[j] = 1;
    memoTexts[j].clear();
  }
  isChanged = true;
}

void ServerTable::markDeleted() {
  buffer[0] = '*';
  isChanged = true;
}

int ServerTable::appendStart(bool useMemo) {
  const int rc = commit();
  if (rc != rSuccess) return rc;
  for (std::size_t j = 0; j < fields.size(); ++j) {
    if (!isMemo(static_cast<int>(j))) continue;
    if (!useMemo || onEof) memoTexts[j].clear();
    memoPending[j] = 1;
  }
  std::fill(buffer.begin(), buffer.end(), ' ');
  isAppending = true;
  isChanged = true;
  return rSuccess;
}

std::string ServerTable::columnList() const {
  std::string columns = "deleted";
  for (std::size_t j = 0; j < fields.size(); ++j) columns += ", " + sqlColumns(fields[j], keepsText[j]);
  return columns;
}

// The values of the record being appended as parameters, and their list.
std::string ServerTable::valuesOf(std::vector<SqlValue>& params) const {
  std::string values = "CAST(? AS boolean)";
  params.push_back(value(std::string(buffer[0] == '*' ? "true" : "false")));
  for (std::size_t j = 0; j < fields.size(); ++j) {
    values += ", " + sqlFieldValue(fields[j], keepsText[j]);
    addParameters(fields[j], fieldText(static_cast<int>(j)), keepsText[j], params);
  }
  return values;
}

int ServerTable::append() {
  if (session.isBlockLost()) return blockLost;
  if (bulk.isOn || session.isInBlock()) return bulkAppend();
  if (const int sent = sendHeld(); sent != 0) return sent;
  std::vector<SqlValue> params;
  const std::string values = valuesOf(params);
  params.push_back(value(recordKey(0)));
  params.push_back(value(recordKey(packLock)));
  std::vector<SqlRow> rows;
  const int rc = session.run("INSERT INTO " + sqlTable + " (" + columnList() + ") SELECT " + values +
                                 " WHERE pg_try_advisory_xact_lock_shared(CAST(? AS bigint)) AND "
                                 "pg_try_advisory_xact_lock_shared(CAST(? AS bigint)) RETURNING recno" +
                                 (pSelected ? ", " + pSelected->column : std::string()),
                             params, &rows);
  if (rc != 0) return session.lastState() == uniqueViolation ? rUnique : rc;
  if (rows.empty()) return rLocked;
  current = std::strtoll(rows[0][0].text.c_str(), nullptr, 10);
  onEof = false;
  onBof = false;
  clearPending();
  isKeyKnown = pSelected && rows[0].size() > 1;
  if (isKeyKnown) currentKey = rows[0][1].text;
  if (isKeyKnown) {
    keepAppended(currentKey);
  } else {
    dropWindow();
  }
  return rSuccess;
}

int ServerTable::commit() {
  if (!isChanged) return rSuccess;
  if (isAppending || onEof) {
    clearPending();
    return rSuccess;
  }
  return writeCurrent();
}

// The UPDATE of the current record, with the memos flagged, under a lock
// of the record for the one statement (held already when the caller locked
// it), answering `returning`.
std::string ServerTable::updateText(const std::vector<int>& memos, std::vector<SqlValue>& params,
                                    const std::string& returning, const std::string& version) const {
  std::string sets = "deleted = CAST(? AS boolean)";
  params.push_back(value(std::string(buffer[0] == '*' ? "true" : "false")));
  for (std::size_t j = 0; j < fields.size(); ++j) {
    const FieldInfo& f = fields[j];
    if (isMemo(static_cast<int>(j)) && !memos[j]) continue;
    sets += ", " + sqlAssignments(f, keepsText[j]);
    addParameters(f, fieldText(static_cast<int>(j)), keepsText[j], params);
  }
  params.push_back(value(current));
  std::string where = " WHERE recno = CAST(? AS bigint)";
  if (!version.empty()) {
    where += " AND CAST(xmin AS text) = ?";
    params.push_back(value(version));
  }
  params.push_back(value(recordKey(current)));
  params.push_back(value(recordKey(packLock)));
  return "UPDATE " + sqlTable + " SET " + sets + where +
         " AND pg_try_advisory_xact_lock(CAST(? AS bigint))"
         " AND pg_try_advisory_xact_lock_shared(CAST(? AS bigint)) RETURNING " + returning;
}

// Within a block, a record the block locked and read (or wrote) under that
// lock: no other workstation can write it until the block ends, so its
// write can wait for the table's next statement. A key of the selected tag
// is then known as the engine computes it.
bool ServerTable::canHoldWrite() const {
  return session.isInBlock() && !session.isBlockLost() && !onEof && !isAppending && heldCopy == current &&
         lockedInBlock.count(current) != 0 && (!pSelected || pSelected->type == ValueType::Character);
}

int ServerTable::holdWrite() {
  HeldWrites& held = session.heldWrites();
  HeldWrite write;
  write.record = current;
  write.memos = memoPending;
  if (const HeldWrite* earlier = held.find(sqlTable, current)) {
    for (std::size_t j = 0; j < write.memos.size(); ++j) write.memos[j] |= earlier->memos[j];
  }
  write.sql = updateText(write.memos, write.params, "recno AS r, CAST(xmin AS text) AS v");
  write.onWritten = [this](std::int64_t record, const std::string& version) {
    if (heldCopy == record) heldVersion = version;
    if (lockedRecords.count(record)) lockVersions[record] = version;
  };
  held.hold(sqlTable, std::move(write));
  clearPending();
  if (pSelected) {
    currentKey = pSelected->key.evaluate(buffer.data()).text;
    isKeyKnown = true;
  }
  anchorWindow(currentKey);
  return rSuccess;
}

int ServerTable::sendHeld() { return session.heldWrites().send(session, sqlTable); }

int ServerTable::sendHeldFor(std::int64_t record) {
  return session.heldWrites().find(sqlTable, record) ? sendHeld() : 0;
}

int ServerTable::writeCurrent(bool isReleasing) {
  if (session.isBlockLost()) return blockLost;
  if (isChangeStale) return refuseStaleChange();
  if (!isReleasing && canHoldWrite()) return holdWrite();
  if (const int sent = sendHeld(); sent != 0) return sent;
  std::vector<SqlValue> params;
  std::string sql = updateText(memoPending, params,
                               (pSelected ? pSelected->column : std::string("recno")) +
                                   " AS k, recno AS r, CAST(xmin AS text) AS v",
                               failedBase.record == current ? failedBase.version : std::string());
  // The locks go in the same statement, once the row is written: the
  // write's own lock of the record keeps the others out until it commits.
  if (isReleasing) sql = "WITH w AS (" + sql + ") SELECT w.k, w.r, w.v, " + releaseLocks(params, "w.r") + " FROM w";
  std::vector<SqlRow> written;
  const int rc = session.run(sql, params, &written);
  if (rc != 0) {
    if (session.lastState() != uniqueViolation) return keepFailedBase(rc);
    clearPending();
    dropWindow();
    reread();
    return rUnique;
  }
  if (written.empty()) {
    std::vector<SqlRow> rows;
    const int found = session.run("SELECT CAST(xmin AS text) FROM " + sqlTable + " WHERE recno = CAST(? AS bigint)",
                                  {value(current)}, &rows);
    if (found != 0) return keepFailedBase(found);
    if (!rows.empty()) {
      if (failedBase.record == current && rows[0][0].text != failedBase.version) return refuseStaleChange();
      return keepFailedBase(rLocked);
    }
    clearPending();
    dropWindow();
    setEof();
    return rEof;
  }
  clearPending();
  heldCopy = current;
  heldVersion = written[0][2].text;
  if (lockedRecords.count(current)) lockVersions[current] = heldVersion;
  anchorWindow(written[0][0].text);
  currentKey = written[0][0].text;
  isKeyKnown = pSelected != nullptr;
  if (isReleasing) forgetLocks();
  return rSuccess;
}

int ServerTable::tryLock(std::int64_t key) {
  std::vector<SqlRow> rows;
  const int rc = session.run("SELECT CASE WHEN pg_try_advisory_lock(CAST(? AS bigint)) THEN 'Y' ELSE 'N' END",
                             {value(key)}, &rows);
  if (rc != 0) return rc;
  return !rows.empty() && rows[0][0].text == "Y" ? rSuccess : rLocked;
}

// 'Y' with the lock of the key and the pack's lock shared, else 'N' with
// neither; its parameters are the pack's lock, the key, the pack's lock.
const char* const ServerTable::lockInTable =
    "CASE WHEN NOT pg_try_advisory_lock_shared(CAST(? AS bigint)) THEN 'N' "
    "WHEN pg_try_advisory_lock(CAST(? AS bigint)) THEN 'Y' "
    "WHEN pg_advisory_unlock_shared(CAST(? AS bigint)) THEN 'N' ELSE 'N' END";
// The same as locks of the block's transaction, which its end gives back
// with no statement of its own; a refused lock leaves the pack's lock
// shared to the block. Its parameters are the pack's lock and the key.
const char* const lockInBlock =
    "CASE WHEN NOT pg_try_advisory_xact_lock_shared(CAST(? AS bigint)) THEN 'N' "
    "WHEN pg_try_advisory_xact_lock(CAST(? AS bigint)) THEN 'Y' ELSE 'N' END";

bool ServerTable::isLockingInBlock() const { return session.isInBlock() && !session.isBlockLost(); }

std::string ServerTable::lockText(bool isInBlock) const { return isInBlock ? lockInBlock : lockInTable; }

std::vector<SqlValue> ServerTable::lockParameters(std::int64_t key, bool isInBlock) const {
  const std::int64_t pack = recordKey(packLock);
  if (isInBlock) return {value(pack), value(key)};
  return {value(pack), value(key), value(pack)};
}

int ServerTable::tryLockInTable(std::int64_t key, bool isInBlock) {
  std::vector<SqlRow> rows;
  const int rc = session.run("SELECT " + lockText(isInBlock), lockParameters(key, isInBlock), &rows);
  if (rc != 0) return rc;
  return !rows.empty() && rows[0][0].text == "Y" ? rSuccess : rLocked;
}

int ServerTable::tryLockRecord(std::int64_t record, bool isInBlock, std::string& version) {
  if (const int sent = sendHeldFor(record); sent != 0) return sent;
  std::vector<SqlRow> rows;
  std::vector<SqlValue> params = lockParameters(recordKey(record), isInBlock);
  params.push_back(value(record));
  const int rc = session.run("SELECT " + lockText(isInBlock) + ", (SELECT CAST(xmin AS text) FROM " + sqlTable +
                                 " WHERE recno = CAST(? AS bigint))",
                             params, &rows);
  if (rc != 0) return rc;
  if (rows.empty() || rows[0][0].text != "Y") return rLocked;
  version = rows[0][1].isNull ? std::string() : rows[0][1].text;
  return rSuccess;
}

// A change whose write failed stays pending, to be written by a later
// call: only over the row it was made on, as the lock it was made under
// read it (the lock itself may be gone with the connection meanwhile).
int ServerTable::keepFailedBase(int rc) {
  if (failedBase.record == current) return rc;
  std::string version;
  if (const auto locked = lockVersions.find(current); locked != lockVersions.end()) {
    version = locked->second;
  } else if (heldCopy == current) {
    version = heldVersion;
  }
  if (!version.empty()) failedBase = FailedBase{current, version};
  return rc;
}

// The change is dropped and the record read again as the server has it now,
// so that the caller sees the other workstation's row.
int ServerTable::refuseStaleChange() {
  isChangeStale = false;
  clearPending();
  dropWindow();
  if (!onEof) reread();
  return recordChanged;
}

// A lock of the current record without pending changes reads the record
// again in the same statement, so that what is written under the lock
// starts from the server's row.
int ServerTable::lockRecord(long record) {
  if (record < 1) return eParameter;
  if (session.isBlockLost()) return blockLost;
  if (lockedRecords.count(record)) return rSuccess;
  // Locked again in the block that wrote it: the lock was held all along,
  // so the row is still as this handle read or wrote it under the lock.
  const bool isFresh = record == current && !isChanged && heldCopy == current;
  if (isFresh && heldByBlock.erase(record)) {
    lockedRecords.insert(record);
    lockedInBlock.insert(record);
    lockVersions[record] = heldVersion;
    return rSuccess;
  }
  if (isFresh && session.takeBack(recordKey(record), recordKey(packLock))) {
    lockedRecords.insert(record);
    lockVersions[record] = heldVersion;
    return rSuccess;
  }
  const bool isInBlock = isLockingInBlock();
  std::string version;
  int rc = rSuccess;
  if (record == current && !onEof && !isChanged) {
    rc = lockAndReread(record, isInBlock);
    version = heldVersion;
  } else {
    rc = tryLockRecord(record, isInBlock, version);
  }
  if (rc != rSuccess) return rc;
  lockedRecords.insert(record);
  lockVersions[record] = version;
  if (isInBlock) lockedInBlock.insert(record);
  return rc;
}

int ServerTable::lockAndReread(long record, bool isInBlock) {
  if (const int sent = sendHeldFor(record); sent != 0) return sent;
  std::string sql = "SELECT " + lockText(isInBlock) + ", CAST(xmin AS text), " + selectList;
  if (pSelected) sql += ", " + pSelected->column;
  sql += " FROM " + sqlTable + " WHERE recno = CAST(? AS bigint)";
  std::vector<SqlRow> rows;
  std::vector<SqlValue> params = lockParameters(recordKey(record), isInBlock);
  params.push_back(value(std::int64_t{record}));
  const int rc = session.run(sql, params, &rows);
  if (rc != 0) return rc;
  if (rows.empty()) {
    heldVersion.clear();
    return tryLockInTable(recordKey(record), isInBlock);
  }
  if (rows[0][0].text != "Y") return rLocked;
  loadRow(SqlRow(rows[0].begin() + 2, rows[0].end()));
  heldCopy = current;
  heldVersion = rows[0][1].text;
  anchorWindow(currentKey);
  return rSuccess;
}

int ServerTable::lockAppend() {
  if (isAppendLocked) return rSuccess;
  if (session.isBlockLost()) return blockLost;
  const int rc = tryLockInTable(recordKey(0), false);
  if (rc == rSuccess) isAppendLocked = true;
  return rc;
}

// The count of the locks released, as the text of an expression over the
// locks held; `after` names a value the release waits for. Both lists are
// arrays, so that the server plans the statement once for any number of
// locks.
std::string ServerTable::releaseLocks(std::vector<SqlValue>& params, const std::string& after) const {
  std::string keys;
  for (const std::int64_t r : lockedRecords) keys += (keys.empty() ? "" : ",") + std::to_string(recordKey(r));
  if (isAppendLocked) keys += (keys.empty() ? "" : ",") + std::to_string(recordKey(0));
  const std::size_t held = lockedRecords.size() + (isAppendLocked ? 1 : 0);
  std::string shared;
  for (std::size_t i = 0; i < held; ++i) shared += (shared.empty() ? "" : ",") + std::to_string(recordKey(packLock));
  params.push_back(value("{" + keys + "}"));
  params.push_back(value("{" + shared + "}"));
  const std::string wait = after.empty() ? std::string() : " WHERE " + after + " IS NOT NULL";
  return "(SELECT count(pg_advisory_unlock(k)) FROM unnest(CAST(? AS bigint[])) AS k" + wait +
         ") + (SELECT count(pg_advisory_unlock_shared(k)) FROM unnest(CAST(? AS bigint[])) AS k" + wait + ")";
}

void ServerTable::forgetLocks() {
  lockedRecords.clear();
  lockVersions.clear();
  lockedInBlock.clear();
  isAppendLocked = false;
}

// A change of the locked current record is written and the locks released
// in one statement.
int ServerTable::unlock() {
  if (session.isInBlock()) return unlockInBlock();
  const bool isWriteLocked =
      isChanged && !isAppending && !onEof && !bulk.isOn && lockedRecords.count(current) != 0;
  int rc = isWriteLocked ? writeCurrent(true) : commit();
  if (bulk.isOn) {
    const int bulkRc = endBulk();
    if (rc == rSuccess) rc = bulkRc;
  }
  if (lockedRecords.empty() && !isAppendLocked) return rc;
  std::vector<SqlValue> params;
  const int released = session.run("SELECT " + releaseLocks(params, std::string()), params);
  forgetLocks();
  if (rc == rSuccess) rc = released;
  return rc;
}

// Within a block the change is written, and the locks stay held until the
// block has ended.
int ServerTable::unlockInBlock() {
  int rc = commit();
  if (bulk.isOn) {
    const int bulkRc = endBulk();
    if (rc == rSuccess) rc = bulkRc;
  }
  const std::int64_t pack = recordKey(packLock);
  for (const std::int64_t r : lockedRecords) {
    if (lockedInBlock.count(r)) {
      heldByBlock.insert(r);
      continue;
    }
    session.releaseAfterBlock(recordKey(r), false);
    session.releaseAfterBlock(pack, true);
  }
  if (isAppendLocked) {
    session.releaseAfterBlock(recordKey(0), false);
    session.releaseAfterBlock(pack, true);
  }
  forgetLocks();
  return rc;
}

// The block was lost: no row it fetched or wrote is to be trusted.
void ServerTable::forgetBlock() {
  dropWindow();
  heldCopy = 0;
  heldByBlock.clear();
  // The block's own locks went with it: those the program still holds are
  // taken again, or forgotten when another workstation took them.
  for (const std::int64_t r : lockedInBlock) {
    if (tryLockInTable(recordKey(r), false) != rSuccess) lockedRecords.erase(r);
  }
  lockedInBlock.clear();
  lastSeek = LastSeek{};
  isKeyKnown = false;
  clearPending();
  const bool isBulkOn = bulk.isOn;
  bulk = Bulk{};
  bulk.isOn = isBulkOn;
}

int ServerTable::retakeLocks() {
  isKeyKnown = false;
  dropWindow();
  lockedInBlock.clear();
  heldByBlock.clear();
  int lost = 0;
  for (auto it = lockedRecords.begin(); it != lockedRecords.end();) {
    const std::int64_t record = *it;
    std::string version;
    int rc = tryLockRecord(record, false, version);
    const auto known = lockVersions.find(record);
    if (rc == rSuccess && known != lockVersions.end() && known->second != version) {
      session.run("SELECT pg_advisory_unlock(CAST(? AS bigint)), pg_advisory_unlock_shared(CAST(? AS bigint))",
                  {value(recordKey(record)), value(recordKey(packLock))});
      rc = rLocked;
    }
    if (rc == rSuccess) {
      ++it;
      continue;
    }
    if (record == current && isChanged && !isAppending) isChangeStale = true;
    lockVersions.erase(record);
    it = lockedRecords.erase(it);
    ++lost;
  }
  if (isAppendLocked && tryLockInTable(recordKey(0), false) != rSuccess) {
    isAppendLocked = false;
    ++lost;
  }
  return lost;
}

int reconnectTables(OdbcSession& session, const std::vector<ServerTable*>& tables, long& lostLocks) {
  lostLocks = 0;
  if (!session.isLost()) return 1;
  if (session.reconnect() != 0) return connectionLost;
  for (ServerTable* t : tables) lostLocks += t->retakeLocks();
  return 0;
}

// Within a block of writes the appended rows wait for its end.
int ServerTable::flush() { return bulk.rows > 0 && !session.isInBlock() ? flushBulk() : commit(); }

int ServerTable::sendHeldRows() {
  int rc = bulk.rows > 0 ? flushBulk() : commit();
  const int sent = sendHeld();
  return rc != rSuccess ? rc : sent;
}

// Before the block commits: the locks of its transaction the program still
// holds become locks of the connection, so that they outlive the commit.
int ServerTable::closeBlock() {
  int rc = sendHeldRows();
  heldByBlock.clear();
  if (lockedInBlock.empty()) return rc;
  std::string keys;
  for (const std::int64_t r : lockedInBlock) keys += (keys.empty() ? "" : ",") + std::to_string(recordKey(r));
  const int kept = session.run("SELECT (SELECT count(pg_advisory_lock(k)) FROM unnest(CAST(? AS bigint[])) AS k) + "
                               "(SELECT count(pg_advisory_lock_shared(CAST(? AS bigint))) FROM "
                               "generate_series(1, CAST(? AS bigint)))",
                               {value("{" + keys + "}"), value(recordKey(packLock)),
                                value(static_cast<std::int64_t>(lockedInBlock.size()))});
  lockedInBlock.clear();
  return rc == rSuccess ? kept : rc;
}

// Removes the rows marked deleted, refused while another workstation holds
// a lock in the table or writes in it; while it runs, they can do neither.
int ServerTable::pack() {
  if (session.isInBlock()) return eParameter;
  int rc = commit();
  if (rc != rSuccess) return rc;
  rc = tryLock(recordKey(packLock));
  if (rc != rSuccess) return rc;
  rc = packRows();
  session.run("SELECT pg_advisory_unlock(CAST(? AS bigint))", {value(recordKey(packLock))});
  dropWindow();
  setEof();
  return rc;
}

// As the local engine's pack: the rows marked deleted go, the others are
// numbered 1, 2, ... in their order, and new rows number on after them;
// all in one transaction. The numbers move through negatives, so that no
// two rows ever hold one number.
int ServerTable::packRows() {
  int rc = session.begin();
  if (rc != 0) return rc;
  const std::string renumbered = "SELECT recno AS was, row_number() OVER (ORDER BY recno) AS now FROM " + sqlTable;
  const std::string steps[] = {
      "DELETE FROM " + sqlTable + " WHERE deleted",
      "UPDATE " + sqlTable + " SET recno = -n.now FROM (" + renumbered + ") AS n WHERE " + sqlTable +
          ".recno = n.was AND n.was <> n.now",
      "UPDATE " + sqlTable + " SET recno = -recno WHERE recno < 0",
  };
  for (const std::string& sql : steps) {
    if (rc == 0) rc = session.run(sql);
  }
  if (rc == 0) {
    rc = session.run("SELECT setval(pg_get_serial_sequence(?, 'recno'), coalesce(max(recno), 0) + 1, false) FROM " +
                         sqlTable,
                     {value(sqlTable)});
  }
  if (rc == 0) return session.commit();
  session.rollback();
  return rc;
}

// The space of memo texts written over or gone with their rows is freed
// for new ones, as the local engine's compress frees it in the memo file.
int ServerTable::memoCompress() {
  if (session.isInBlock()) return eParameter;
  const int rc = commit();
  if (rc != rSuccess) return rc;
  return session.run("VACUUM " + sqlTable);
}

}  // namespace xclient

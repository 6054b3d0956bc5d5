// The window of a walk: the rows after the current one, fetched in one
// statement and served to the skips and seeks that land in it.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/xbase/Result.h"
#include "platform/xbase-client/ServerTable.h"
#include "platform/xbase-client/ServerTableShared.h"

namespace xclient {

using namespace xbase;

namespace {

// Rows a walk's first window fetches; each further window of the walk
// fetches twice as many, up to the largest. Most walks of a pass read a
// few rows past a seek (the claims of one account), and every row fetched
// costs the server: a long walk soon reaches the largest window.
constexpr std::int64_t firstWindow = 16;
constexpr std::int64_t largestWindow = 1600;
// Rows a seek fetches at most: the record found and those after it. A seek
// past the rows the last one fetched (the keys sought in order, as a pass
// over the claims seeks them) doubles the rows of the next, where one of
// those rows served a seek, so that the seeks that follow land in them;
// any other seek fetches the record alone, since every row costs the
// server and the driver about a tenth of a round trip.
constexpr std::int64_t mostSeekRows = 64;
// Rows a window keeps at most as rows are appended to it; beyond, it lets
// go of its first half.
constexpr std::size_t mostKeptRows = static_cast<std::size_t>(4 * largestWindow);
// Steps back up to this many are written out in the statement, as the
// window's sizes are.
constexpr std::int64_t mostStepsWrittenOut = 4;

}  // namespace

// The condition and parameters of the rows after (or before) the current
// one in the selected order.
int ServerTable::afterCurrent(bool isForward, std::string& where, std::vector<SqlValue>& params) {
  if (onEof) return rSuccess;
  const char* pCompare = (pSelected ? isForward != pSelected->isDescending : isForward) ? ">" : "<";
  if (pSelected) {
    const int rc = knowKey();
    if (rc != rSuccess) return rc;
    const bool isNumber = pSelected->type == ValueType::Numeric || pSelected->type == ValueType::Date;
    where = "(" + pSelected->sql + ", recno) " + pCompare + " (" + (isNumber ? "CAST(? AS numeric)" : "?") +
            ", CAST(? AS bigint))";
    params.push_back(value(currentKey));
  } else {
    where = std::string("recno ") + pCompare + " CAST(? AS bigint)";
  }
  params.push_back(value(current));
  return rSuccess;
}

void ServerTable::dropWindow() {
  window.isValid = false;
  window.rows.clear();
}

std::string ServerTable::windowKey() const {
  if (window.at == 0) return window.floorKey;
  const SqlRow& row = window.rows[window.at - 1];
  return row.size() > keyColumn ? row.back().text : std::string();
}

bool ServerTable::isOnWindow() const {
  if (!window.isValid || window.pTag != pSelected || onEof) return false;
  if (window.at == 0) return window.anchor != 0 && window.anchor == current;
  return std::strtoll(window.rows[window.at - 1][0].text.c_str(), nullptr, 10) == current;
}

// The current row as the window keeps it.
SqlRow ServerTable::currentRow(const std::string& key) const {
  SqlRow row{value(current), value(std::string(buffer.begin(), buffer.end()))};
  for (std::size_t j = 0; j < fields.size(); ++j) {
    if (fields[j].type == 'M') row.push_back(value(memoTexts[j]));
  }
  if (pSelected) row.push_back(value(key));
  return row;
}

// The current row, just read or written with its key as the server has it
// now, replaces the window's copy of it, so that the rows this handle
// wrote read back as written; the window goes when the key moved.
void ServerTable::anchorWindow(const std::string& key) {
  if (!isOnWindow()) return;
  if (pSelected && key != windowKey()) {
    dropWindow();
    return;
  }
  if (window.at > 0) window.rows[window.at - 1] = currentRow(key);
}

// A row this handle appended joins the window at its place when its key
// lies where the window holds every row (from the floor to the last row,
// or on to the end of the table), so that a check that the next key is
// new is answered there. The new row's record number is the highest: it
// follows the rows of the same key.
void ServerTable::keepAppended(const std::string& key) {
  const bool isText = pSelected && (pSelected->type == ValueType::Character || pSelected->type == ValueType::Logical);
  if (!window.isValid || window.pTag != pSelected || !isText || pSelected->isDescending) {
    dropWindow();
    return;
  }
  const bool isAboveFloor = window.isFloorIncluded ? !(key < window.floorKey) : window.floorKey <= key;
  const bool isCovered = window.isLast || (!window.rows.empty() && key < window.rows.back().back().text);
  if (!isAboveFloor || !isCovered) {
    dropWindow();
    return;
  }
  const auto place = std::upper_bound(window.rows.begin(), window.rows.end(), key,
                                      [](const std::string& k, const SqlRow& row) { return k < row.back().text; });
  const auto at = window.rows.insert(place, currentRow(key));
  window.at = static_cast<std::size_t>(at - window.rows.begin()) + 1;
  if (window.rows.size() <= mostKeptRows) return;
  const std::size_t cut = window.rows.size() - mostKeptRows / 2;
  if (window.at <= cut) {
    dropWindow();
    return;
  }
  const SqlRow& last = window.rows[cut - 1];
  window.floorKey = last.back().text;
  window.anchor = std::strtoll(last[0].text.c_str(), nullptr, 10);
  window.isFloorIncluded = false;
  window.rows.erase(window.rows.begin(), window.rows.begin() + static_cast<std::ptrdiff_t>(cut));
  window.at -= cut;
}

int ServerTable::fetchWindow(std::int64_t atLeast) {
  std::string where;
  std::vector<SqlValue> params;
  int rc = afterCurrent(true, where, params);
  if (rc != rSuccess) return rc;
  windowSize = std::min(largestWindow, std::max(firstWindow, windowSize * 2));
  const std::int64_t limit = std::max(atLeast, windowSize);
  // The window's sizes are few, and written out the server plans each once;
  // a count of rows as a parameter is planned again at every fetch.
  const bool isWrittenOut = limit == windowSize;
  if (!isWrittenOut) params.push_back(value(limit));
  sendHeld();
  std::vector<SqlRow> rows;
  rc = session.read(selectFrom(where, true, isWrittenOut ? limit : 0), params, &rows);
  if (rc != 0) return rc;
  window.isLast = static_cast<std::int64_t>(rows.size()) < limit;
  window.rows = std::move(rows);
  window.pTag = pSelected;
  window.anchor = current;
  window.floorKey = pSelected ? currentKey : std::string();
  window.isFloorIncluded = false;
  window.at = 0;
  window.isValid = true;
  return rSuccess;
}

int ServerTable::walkForward(std::int64_t count) {
  for (;;) {
    if (!isOnWindow() || (window.at == window.rows.size() && !window.isLast)) {
      const int rc = fetchWindow(count);
      if (rc != rSuccess) return rc;
    }
    const auto room = static_cast<std::int64_t>(window.rows.size() - window.at);
    if (count <= room) {
      window.at += static_cast<std::size_t>(count);
      loadRow(window.rows[window.at - 1]);
      return rSuccess;
    }
    if (window.isLast) {
      setEof();
      return rEof;
    }
    window.at = window.rows.size();
    loadRow(window.rows.back());
    count -= room;
  }
}

// Moves |count| records in the selected order: forward through the window,
// backward in one request for the rows before the current one, the last of
// them the new place.
int ServerTable::step(long count) {
  const bool isForward = count > 0;
  if (onEof && isForward) return rEof;
  if (isForward) return walkForward(count);
  dropWindow();
  windowSize = 0;
  const std::int64_t steps = -static_cast<std::int64_t>(count);
  std::string where;
  std::vector<SqlValue> params;
  int rc = afterCurrent(false, where, params);
  if (rc != rSuccess) return rc;
  const bool isWrittenOut = steps <= mostStepsWrittenOut;
  if (!isWrittenOut) params.push_back(value(steps));
  sendHeld();
  std::vector<SqlRow> rows;
  rc = session.read(selectFrom(where, false, isWrittenOut ? steps : 0), params, &rows);
  if (rc != 0) return rc;
  if (static_cast<std::int64_t>(rows.size()) == steps) {
    loadRow(rows.back());
    return rSuccess;
  }
  if (!rows.empty()) loadRow(rows.back());
  onBof = true;
  return rBof;
}

// The record found where the condition of a seek first holds, with the
// rows after it; the rows found are the window from the key sought on.
int ServerTable::seekWindow(const std::string& where, const std::string& key, bool isPastWindow) {
  dropWindow();
  const bool isInOrder = isPastWindow && (seekRows == 1 || seeksServed > 0);
  seekRows = isInOrder ? std::min(mostSeekRows, seekRows * 2) : 1;
  seeksServed = 0;
  sendHeld();
  std::vector<SqlRow> rows;
  // The number of rows is written out: the server's plan for a parameter
  // there need not use the tag's index.
  const int rc = session.read(selectFrom(where, true, seekRows), {value(key)}, &rows);
  if (rc != 0) return rc;
  windowSize = seekRows;
  window.isLast = static_cast<std::int64_t>(rows.size()) < seekRows;
  window.rows = std::move(rows);
  window.pTag = pSelected;
  window.anchor = 0;
  window.floorKey = key;
  window.isFloorIncluded = true;
  window.isValid = true;
  lastSeek = {pSelected, key, 0};
  if (window.rows.empty()) {
    window.at = 0;
    setEof();
    return rEof;
  }
  window.at = 1;
  loadRow(window.rows.front());
  lastSeek.record = current;
  return rSuccess;
}

// A seek that lands in the window of an ascending tag: above its floor and
// not past its last row (or past it when the window reaches the end).
int ServerTable::seekInWindow(ClientTag* pTag, const std::string& key, bool isNumber) {
  if (!window.isValid || window.pTag != pTag) return notInWindow;
  // The same seek again, nothing moved since: the record it found, with its
  // key in this tag (the key last known may be another tag's, read while
  // another handle of the table had that tag selected).
  if (isOnWindow() && lastSeek.pTag == pTag && lastSeek.key == key && lastSeek.record == current) {
    currentKey = windowKey();
    isKeyKnown = true;
    return rSuccess;
  }
  if (pTag->isDescending) return notInWindow;
  auto isBefore = [&](const std::string& rowKey, const std::string& than) {
    if (isNumber) return std::strtod(rowKey.c_str(), nullptr) < std::strtod(than.c_str(), nullptr);
    return rowKey.compare(than) < 0;
  };
  const bool isAboveFloor =
      window.isFloorIncluded ? !isBefore(key, window.floorKey) : isBefore(window.floorKey, key);
  if (!isAboveFloor) return notInWindow;
  const auto found = std::lower_bound(window.rows.begin(), window.rows.end(), key,
                                      [&](const SqlRow& row, const std::string& k) { return isBefore(row.back().text, k); });
  if (found != window.rows.end()) {
    loadRow(*found);
    window.at = static_cast<std::size_t>(found - window.rows.begin()) + 1;
    ++seeksServed;
    lastSeek = {pTag, key, current};
    return rSuccess;
  }
  if (!window.isLast) return pastWindow;
  setEof();
  return rEof;
}

// A seek of a whole record key on the first tag (the record's key, which
// the data layer keeps unique) that names the current row or a row of the
// window: that row, with no round trip. The lock that comes before a write
// reads it again.
int ServerTable::seekFetchedRow(ClientTag* pTag, const std::string& key) {
  if (pTag != tagAt(0) || pTag->type != ValueType::Character || static_cast<int>(key.size()) != pTag->keyLength) {
    return notInWindow;
  }
  auto isKey = [&](const std::string& record) {
    if (record.size() < buffer.size()) return false;
    return pTag->key.evaluate(reinterpret_cast<const unsigned char*>(record.data())).text == key;
  };
  if (!onEof && isKey(std::string(buffer.begin(), buffer.end()))) return rSuccess;
  if (!window.isValid) return notInWindow;
  for (std::size_t i = 0; i < window.rows.size(); ++i) {
    if (!isKey(window.rows[i][1].text)) continue;
    ClientTag* pWas = pSelected;
    pSelected = window.pTag;
    loadRow(window.rows[i]);
    pSelected = pWas;
    window.at = i + 1;
    return rSuccess;
  }
  return notInWindow;
}

}  // namespace xclient

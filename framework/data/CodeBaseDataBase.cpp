#include "framework/data/CodeBaseDataBase.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/CodeBase.h"
#include "framework/data/CodeBaseDataPtr.h"
#include "framework/data/DataText.h"
#include "framework/data/LogDataBase.h"
#include "framework/data/Question.h"
#include "framework/data/RetryDelay.h"
#include "framework/data/ServerReconnect.h"
#include "framework/data/WriteBlock.h"
#include "platform/xbase/FieldInfo.h"

static_assert(Date::kBlank == xbase::blankDay, "the engine and the data layer take one day number as blank");

namespace {

// Damage does not go away by asking again, nor does a lost block or a
// change refused since another workstation changed the row.
bool stopsOn(int code, std::initializer_list<int> stops) {
  if (code == CodeBase::codeDamaged || code == CodeBase::codeBlockLost || code == CodeBase::codeChanged) return true;
  for (const int stop : stops) {
    if (code == stop) return true;
  }
  return false;
}

// A call that found the server's connection gone is made again once the
// client is connected again.
template <class Call>
int reaching(Call call) {
  int code = call();
  while (code == CodeBase::codeServerLost && ServerReconnect::recover()) code = call();
  return code;
}

// Repeats call after a pause until it answers a stopping code, at most
// kRetries times after the first call; between(code) runs before each
// repeat. Answers the last code.
template <class Call, class Between>
int withRetries(Call call, std::initializer_list<int> stops, Between between) {
  int code = reaching(call);
  for (int attempt = 0; attempt < CodeBaseDataBase::kRetries && !stopsOn(code, stops); ++attempt) {
    if (code == CodeBase::codeServerLost) break;
    RetryDelay::wait();
    between(code);
    code = reaching(call);
  }
  return code;
}

template <class Call>
int withRetries(Call call, std::initializer_list<int> stops) {
  return withRetries(call, stops, [](int) {});
}

// The name as the engine keeps it: at most n characters, no trailing
// blanks, upper case.
String engineName(const char* name, unsigned n) {
  String text(name);
  if (text.length() > n) text.subString(0, n);
  text.trim();
  text.upper();
  return text;
}

bool startsWith(const String& text, const char* prefix) {
  return std::strncmp(text.pText(), prefix, std::strlen(prefix)) == 0;
}

}  // namespace

EngineTable* CodeBaseDataBase::table() const {
  auto* shared = static_cast<CodeBaseDataPtr*>(pDataPtr);
  return shared ? shared->table() : nullptr;
}

EngineField* CodeBaseDataBase::field(int n) const {
  EngineTable* t = table();
  if (!t || n < 0 || n >= pDataPtr->fieldCount) return nullptr;
  return CodeBase::d4fieldJ(t, n + 1);
}

int CodeBaseDataBase::fieldType(int n) const {
  EngineField* f = field(n);
  return f ? CodeBase::f4type(f) : 0;
}

void CodeBaseDataBase::markWritten() { pDataPtr->markWritten(); }

int CodeBaseDataBase::isDeleted() { return CodeBase::d4deleted(table()) != 0; }

int CodeBaseDataBase::retryTop() {
  EngineTable* t = table();
  return reportIndexDamage(withRetries([t] { return CodeBase::d4top(t); }, {0, 3}));
}

int CodeBaseDataBase::retryBottom() {
  EngineTable* t = table();
  return reportIndexDamage(withRetries([t] { return CodeBase::d4bottom(t); }, {0, 3}));
}

int CodeBaseDataBase::retryGoEof() {
  EngineTable* t = table();
  return withRetries([t] { return CodeBase::d4goEof(t); }, {0, 3, 20});
}

int CodeBaseDataBase::retrySkip(long count) {
  EngineTable* t = table();
  return reportIndexDamage(withRetries([t, count] { return CodeBase::d4skip(t, count); }, {0, 3, 4}));
}

// A seek that first meets end of file starts once more from the first record.
int CodeBaseDataBase::retrySeek(const char* key) {
  EngineTable* t = table();
  bool restarted = false;
  auto seek = [t, key] { return CodeBase::d4seek(t, key); };
  int code = reaching(seek);
  for (int attempt = 0; attempt < kRetries && !stopsOn(code, {0, 2, CodeBase::codeServerLost}); ++attempt) {
    if (code == 3) {
      if (restarted) break;
      restarted = true;
      --attempt;
      retryTop();
    } else {
      RetryDelay::wait();
    }
    code = reaching(seek);
  }
  return reportIndexDamage(code);
}

int CodeBaseDataBase::retryAppend() {
  EngineTable* t = table();
  return withRetries([t] { return CodeBase::d4append(t); }, {0, 20});
}

int CodeBaseDataBase::retryAppendStart() {
  EngineTable* t = table();
  return withRetries([t] { return CodeBase::d4appendStart(t, 0); }, {0, 20});
}

// A record held by another workstation: lock it again before the next try.
int CodeBaseDataBase::retryFlush() {
  EngineTable* t = table();
  return withRetries([t] { return CodeBase::d4flush(t); }, {0, 20}, [this](int code) {
    if (code != CodeBase::codeLocked) return;
    unlock();
    lock(0);
  });
}

void CodeBaseDataBase::append() {
  lastWriteCode = table() ? retryAppend() : CodeBase::codeSuccess;
}

// Only a started append may take field values: anything else would write
// them into whatever record the engine stands on.
int CodeBaseDataBase::appendStart() {
  if (!table()) return 0;
  return retryAppendStart() == CodeBase::codeSuccess;
}

int CodeBaseDataBase::deleteRecord() {
  EngineTable* t = table();
  if (!t) return 0;
  if (pLogDataBase && Qel::isLoggingDataBase) pLogDataBase->queueDelete(*this);
  if (!lock(0)) return 0;
  CodeBase::d4blank(t);
  CodeBase::d4delete(t);
  unlock();
  markWritten();
  return 1;
}

String CodeBaseDataBase::getFieldName(int n) {
  EngineField* f = field(n);
  return f ? CodeBase::f4name(f) : String();
}

int CodeBaseDataBase::getFieldNum(const char* name) {
  EngineTable* t = table();
  if (!t) return -1;
  const String wanted = engineName(name, 10);
  CodeBase::setErrFieldName(0);
  return CodeBase::d4fieldNumber(t, wanted.pText()) - 1;
}

int CodeBaseDataBase::getIndexCnt() {
  if (!pDataPtr) return -1;
  return static_cast<int>(pDataPtr->tags.size());
}

int CodeBaseDataBase::getIndexNum(const char* tagName) {
  EngineTable* t = table();
  if (!t) return -1;
  const String wanted = engineName(tagName, 10);
  EngineTag* tag = CodeBase::d4tag(t, wanted.pText());
  if (!tag) return -1;
  const auto& tags = pDataPtr->tags;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (tags[i] == tag) return static_cast<int>(i);
  }
  return -1;
}

int CodeBaseDataBase::getLength(int n) {
  EngineField* f = field(n);
  return f ? CodeBase::f4len(f) : 0;
}

long CodeBaseDataBase::getLong(int n) {
  EngineField* f = field(n);
  if (!f) return 0;
  if (CodeBase::f4type(f) == 'L') return CodeBase::f4true(f) ? 1 : 0;
  return CodeBase::f4long(f);
}

String CodeBaseDataBase::getString(int n) {
  EngineField* f = field(n);
  if (!f) return String();
  const int type = CodeBase::f4type(f);
  if (type == 'N') {
    String text("0");
    return text + getLong(n);
  }
  if (type == 'M') CodeBase::clearErrorCode();
  String text = CodeBase::f4memoStr(f);
  text.trim();
  if (type != 'M') return text;
  if (CodeBase::errorCode() == CodeBase::codeDamaged) {
    reportDamage();
    return text;
  }
  return checkMemoSignature(text);
}

// A memo that cannot be read answers an empty text, which must not pass
// for the note: the memo problem is raised, and the main program's notice
// tells the user (an edited empty note saved would replace the lost one).
// An index the engine may not trust is named once per open table, with
// the path and the code; the positioning answers the code.
int CodeBaseDataBase::reportIndexDamage(int code) {
  if (code != CodeBase::codeDamaged || pDataPtr->isDamageReported) return code;
  pDataPtr->isDamageReported = 1;
  const String format(DataText::indexDamaged, 0);
  const String title(DataText::tableError, 0);
  char text[600];
  std::snprintf(text, sizeof text, format.pText(), pDataPtr->name.pText(), code);
  MessageBeep(0);
  Question::ask(text, title.pText(), Question::buttonOk, Question::iconStop);
  return code;
}

void CodeBaseDataBase::reportDamage() {
  Qel::memoSignatureError = 1;
  if (!Qel::memoSignatureFix) Qel::onIdle = 1;
}

// A memo belongs to its record when its signature names the record's key.
// The key is compared without its trailing blanks, as getString gives it.
String CodeBaseDataBase::checkMemoSignature(String text) {
  const String key = getString(0);
  const unsigned prefixLength = static_cast<unsigned>(std::strlen(kMemoSignature));
  bool valid = true;
  if (key.length() && startsWith(text, kMemoSignature)) {
    String signedKey(text);
    signedKey.subString(prefixLength, kKeyLength);
    signedKey.trim();
    valid = signedKey == key;
    if (!Qel::memoSignatureFix) text.subString(prefixLength + kKeyLength + 2, text.length());
  } else if (key.length() && text.length() && Qel::memoSignatureInited) {
    valid = false;
  }
  if (!valid) {
    Qel::memoSignatureError = 1;
    if (!Qel::memoSignatureFix) Qel::onIdle = 1;
  }
  return text;
}

// A delete blanks the row before it marks it, so deleted rows gather at an
// end of every tag under their blank keys; the first and last records are
// the first and last rows not marked deleted.
void CodeBaseDataBase::skipDeletedRows(long direction) {
  EngineTable* t = table();
  while (isDeleted() && !CodeBase::d4eof(t) && !CodeBase::d4bof(t)) {
    if (retrySkip(direction) != CodeBase::codeSuccess) break;
  }
}

// A row marked deleted whose keys were kept (as another xBase tool leaves
// one) stands among the live rows of its tags: a walk passes over it. When
// only deleted rows follow, the walk goes back to the row it came from.
int CodeBaseDataBase::passDeletedRows(long direction) {
  EngineTable* t = table();
  skipDeletedRows(direction);
  if (!isDeleted() && !CodeBase::d4eof(t) && !CodeBase::d4bof(t)) return 1;
  do {
    if (retrySkip(-direction) != CodeBase::codeSuccess) break;
  } while (isDeleted());
  return 0;
}

void CodeBaseDataBase::goTop() {
  if (!table()) return;
  if (indexNumber < 0) {
    retryTop();
  } else {
    retrySeek("");
  }
  skipDeletedRows(1);
  if (CodeBase::readLock() == 0) unlock();
}

void CodeBaseDataBase::goEof() {
  if (!table()) return;
  retryGoEof();
  unlock();
}

void CodeBaseDataBase::goBottom() {
  if (!table()) return;
  retryBottom();
  skipDeletedRows(-1);
  unlock();
}

// The table is first put back on the caller's record: always when noCheck
// is set, else when the engine stands on another or a deleted record. When
// the record is gone nothing moves.
void CodeBaseDataBase::skip(String& key, int& count, int noCheck) {
  EngineTable* t = table();
  if (!t || indexNumber < 0) {
    goTop();
    count = 0;
    return;
  }
  if (noCheck || !(getString(0) == key) || isDeleted()) {
    const int selected = indexNumber;
    selectIndex(0);
    key.pad(kKeyLength);
    if (retrySeek(key.pText()) != CodeBase::codeSuccess || isDeleted()) count = 0;
    selectIndex(selected);
  }
  const int direction = count > 0 ? 1 : (count < 0 ? -1 : 0);
  int moved = 0;
  while (moved != count) {
    if (retrySkip(direction) != CodeBase::codeSuccess) break;
    if (CodeBase::d4bof(t)) break;
    if (isDeleted() && !passDeletedRows(direction)) break;
    moved += direction;
  }
  unlock();
  count = moved;
}

int CodeBaseDataBase::pack(int purgeBlank, int purgeDuplicate) {
  EngineTable* t = table();
  if (!t) return 0;
  int answer = 1;
  if (purgeBlank) {
    CodeBase::d4tagSelect(t, nullptr);
    retryTop();
    while (!CodeBase::d4eof(t)) {
      if (!isDeleted() && getString(0).length() == 0) {
        answer = 0;
        MessageBeep(0);
        deleteRecord();
      }
      if (retrySkip(1) != CodeBase::codeSuccess) break;
    }
  }
  if (purgeDuplicate) {
    selectIndex(0);
    retryTop();
    String previous;
    while (!CodeBase::d4eof(t)) {
      const String current = getString(0);
      if (!isDeleted() && current.length()) {
        if (current == previous) {
          answer = 0;
          MessageBeep(0);
          deleteRecord();
          // The deleted record's key is blank now, so it has left its place
          // in the index: continue from the record that was kept.
          retrySeek(previous.pText());
        }
        previous = current;
      }
      if (retrySkip(1) != CodeBase::codeSuccess) break;
    }
  }
  CodeBase::d4pack(t);
  if (Qel::memoCompress) CodeBase::d4memoCompress(t);
  unlock();
  return answer;
}

int CodeBaseDataBase::isEof() {
  EngineTable* t = table();
  return t ? CodeBase::d4eof(t) != 0 : 1;
}

int CodeBaseDataBase::isFieldDate(int n) { return fieldType(n) == 'D'; }
int CodeBaseDataBase::isFieldLogical(int n) { return fieldType(n) == 'L'; }
int CodeBaseDataBase::isFieldMemo(int n) { return fieldType(n) == 'M'; }

int CodeBaseDataBase::isFieldString(int n) {
  if (!field(n)) return 1;
  const int type = fieldType(n);
  return type == 'C' || type == 'M';
}

int CodeBaseDataBase::lock(int appendLock) {
  EngineTable* t = table();
  if (!t) return 0;
  for (;;) {
    for (int attempt = 0; attempt < kLockAttempts; ++attempt) {
      if (attempt) RetryDelay::wait();
      const int code = reaching(
          [t, appendLock] { return appendLock ? CodeBase::d4lockAppend(t) : CodeBase::d4lock(t, CodeBase::d4recNo(t)); });
      if (code == CodeBase::codeSuccess) return 1;
      if (code == CodeBase::codeServerLost || code == CodeBase::codeBlockLost) return 0;
    }
    const int answer = Question::ask(DataText::retryLock, DataText::recordLocked,
                                     Question::buttonRetry | Question::buttonCancel, Question::iconQuestion);
    if (answer != Question::answerRetry) return 0;
  }
}

// Walks the whole table in record order.
int CodeBaseDataBase::purgeBlankRecords() {
  EngineTable* t = table();
  if (!t) return 0;
  int purged = 0;
  CodeBase::d4tagSelect(t, nullptr);
  retryTop();
  while (!CodeBase::d4eof(t)) {
    if (!isDeleted() && getString(0).length() == 0 && deleteRecord()) purged = 1;
    if (retrySkip(1) != CodeBase::codeSuccess) break;
  }
  selectIndex(indexNumber);
  unlock();
  return purged;
}

int CodeBaseDataBase::seekExact(String& key, int toEofIfMissing) {
  if (!table()) return 0;
  int found = 0;
  if (toEofIfMissing) key.trim();
  if (!toEofIfMissing || key.length()) {
    found = retrySeek(key.pText()) == CodeBase::codeSuccess && !isDeleted();
  }
  if (!found && toEofIfMissing) retryGoEof();
  unlock();
  return found;
}

int CodeBaseDataBase::seekLive(String& key) {
  EngineTable* t = table();
  if (!t) return 0;
  String wanted(key);
  wanted.trim();
  int found = wanted.length() && retrySeek(key.pText()) == CodeBase::codeSuccess;
  while (found && isDeleted()) {
    found = retrySkip(1) == CodeBase::codeSuccess && !CodeBase::d4eof(t) && getString(0) == wanted;
  }
  unlock();
  return found;
}

void CodeBaseDataBase::selectIndex(int n) {
  indexNumber = static_cast<std::int16_t>(n);
  EngineTable* t = table();
  if (!t || n < 0) return;
  const auto& tags = pDataPtr->tags;
  CodeBase::d4tagSelect(t, static_cast<std::size_t>(n) < tags.size() ? tags[n] : nullptr);
}

// A zero written into a blank number or logical leaves it blank: it reads
// as zero either way, and a row copied field by field keeps its bytes.
void CodeBaseDataBase::setLong(long value, int n) {
  EngineField* f = field(n);
  if (!f) return;
  if (value == 0 && CodeBase::f4type(f) != 'D') {
    String stored = CodeBase::f4memoStr(f);
    if (!stored.trim().length()) return;
  }
  markWritten();
  if (CodeBase::f4type(f) == 'L') {
    CodeBase::f4assignChar(f, value ? 'T' : 'F');
  } else {
    CodeBase::f4assignLong(f, value);
  }
}

// A memo is stored behind its signature line; the caller's text becomes the
// signed text as well. The key is padded to its stored width.
void CodeBaseDataBase::setString(String& text, int n) {
  EngineField* f = field(n);
  if (!f) return;
  markWritten();
  if (CodeBase::f4type(f) == 'M' && text.length() && !Qel::memoSignatureFix) {
    String key = getString(0);
    key.pad(kKeyLength);
    String signedText(kMemoSignature);
    signedText += key;
    signedText += String("\r\n");
    signedText += text;
    text = signedText;
  }
  CodeBase::f4memoAssign(f, text.pText());
}

// The unlock writes what the record still had pending.
void CodeBaseDataBase::unlock() {
  if (EngineTable* t = table()) reaching([t] { return CodeBase::d4unlock(t); });
}

void CodeBaseDataBase::flushTable() {
  lastWriteCode = CodeBase::codeSuccess;
  if (!table()) return;
  if (pLogDataBase && Qel::isLoggingDataBase) pLogDataBase->queueWrite(*this);
  markWritten();
  lastWriteCode = retryFlush();
  if (lastWriteCode == CodeBase::codeSuccess) WriteBlock::noteRow();
  if (lastWriteCode == CodeBase::codeChanged) tellChangedElsewhere();
}

int CodeBaseDataBase::isWritten() { return lastWriteCode == CodeBase::codeSuccess; }

int CodeBaseDataBase::lockFresh() {
  EngineTable* t = table();
  if (!t || CodeBase::d4eof(t) || !lock(0)) return 0;
  if (retrySkip(0) == CodeBase::codeSuccess) return 1;
  unlock();
  return 0;
}

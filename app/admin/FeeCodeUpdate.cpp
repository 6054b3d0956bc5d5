/*
 * Updates the fee code table from a text file the user names. updateFrom opens the file and the
 * table view, then reads in chunks; each chunk is added to pending, from which takeLines cuts
 * lines, has them parsed and passes good ones to storeFeeCode. Unfinished text waits in pending
 * for the next chunk. Rows are written as they are read, so a read error leaves the earlier ones
 * stored. The counts and the readFailed flag carry the outcome back to updateFeeCodes, which
 * reports it.
 */
#include "app/admin/FeeCodeUpdate.h"

#include <windows.h>

#include <cstdio>

#include "app/admin/AdminText.h"
#include "app/documents/DataDocument.h"
#include "framework/core/CallBack.h"
#include "framework/core/Date.h"
#include "framework/core/Event.h"
#include "framework/core/List.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace {

namespace fc = col::feecode;

constexpr int kReadSize = 200;
// Codes are padded to this width before the table is searched.
constexpr unsigned kCodeWidth = 4;

// The parsed line's fields.
constexpr int kParsedMark = 0;
constexpr int kParsedCode = 1;
constexpr int kParsedAmount1 = 2;

// The view's record fields.
constexpr int kKeyField = 0;
constexpr int kCodeField = 1;
constexpr int kDescField = 2;
constexpr int kEditDateField = 10;
constexpr int kEditTimeField = 11;
// Amount i of a line goes to record field kAmountFields[i], linked to column kAmountColumns[i].
// The numbers aren't consecutive: the fourth amount goes to field 16, not 15.
constexpr int kAmountFields[] = {12, 13, 14, 16};
constexpr int kAmountColumns[] = {fc::kAmount1, fc::kAmount2, fc::kAmount3, fc::kAmount4};

String loaded(int id) { return String(id, 1); }

int say(const String& message, int icon) {
  Record none;
  return Message::make(message.pText(), loaded(text::admin::kFeeUpdateTitle).pText(), Message::kOk, icon, 1, none);
}

String formatted(int id, long a, long b = 0, long c = 0, long d = 0) {
  char buffer[256];
  // The loaded text is the format, so it may contain at most four conversions, all for long
  // values; arguments it doesn't use are ignored. Longer results are cut to 255 characters.
  std::snprintf(buffer, sizeof buffer, loaded(id).pText(), a, b, c, d);
  return String(buffer);
}

long secondsNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  // Local time as seconds since midnight: 13:05:09 gives 46800 + 300 + 9 = 47109.
  return now.wHour * 3600L + now.wMinute * 60L + now.wSecond;
}

}  // namespace

void FeeCodeUpdate::updateFeeCodes() {
  Record answers;
  const int answer =
      Message::make("", "", loaded(text::admin::kFeeFilePrompt).pText(), loaded(text::admin::kFeeUpdateTitle).pText(),
                    Message::kCancel | Message::kOk | Message::kAnswer, Message::kInformation, 1, answers);
  if (answer != Message::kAnswerOk) return;
  const String filePath = answers.getString(0);
  Record none;
  const int all = Message::make(loaded(text::admin::kFeeAddAll).pText(), loaded(text::admin::kFeeUpdateTitle).pText(),
                                Message::kYes | Message::kNo, 1, 1, none);
  // updateFrom returns 0 both when the file can't be opened and when reading breaks off;
  // readFailed tells the two apart, and the second case reports how many rows were already stored.
  if (!updateFrom(filePath, all == Message::kAnswerYes ? 1 : 0) && !readFailed) {
    say(loaded(text::admin::kFeeCannotOpen), 1);
    return;
  }
  if (readFailed) {
    Record shown;
    Message::make((readError + formatted(text::admin::kFeeStoredBeforeError, counts.updated + counts.added)).pText(),
                  loaded(text::admin::kFeeErrorTitle).pText(), Message::kOk, 1, 1, shown);
    return;
  }
  say(loaded(text::admin::kFeeDone) +
          formatted(text::admin::kFeeCounts, counts.updated, counts.added, counts.skipped, counts.refused),
      1);
}

// Counts, error flag and leftover text are reset first, so the same object can run another file.
int FeeCodeUpdate::updateFrom(const String& filePath, int addAllCodes) {
  addAll = addAllCodes;
  counts = Counts();
  readFailed = 0;
  pending.clear();
  String name(filePath);
  String none;
  if (!name.length() || !channel.open(0, name, kReadSize, compressNone) ||
      !channel.device(Comm::fileDevice, 0, 'N', 0, 0, 'N', 0, none, none, none, none, 0, 0, none)) {
    channel.close();
    return 0;
  }
  openFeeCodeView();
  CallBack onError(&FeeCodeUpdate::onFeeCodeReadError, this, evCommError);
  // The error callback must be in place before the first read, because onFeeCodeReadError is what
  // stops the loop below.
  channel.insertCallBack(onError);
  Qel::setHourGlass(1);
  Message* wait = Message::make(Message::kOk, Message::kStop, loaded(text::admin::kFeeUpdating).pText(),
                                loaded(text::admin::kFeeUpdateTitle).pText());
  for (int complete = 1; complete && !readFailed;) {
    const String& read = channel.read(kReadSize, complete);
    if (read.length()) pending.append(read.pText(), read.length());
    // This runs even when the chunk was empty: on the last pass atEnd is set, and text still
    // waiting in pending gets its final chance.
    takeLines(!complete, wait);
  }
  if (wait) wait->close();
  endFeeCodeRead();
  return readFailed ? 0 : 1;
}

// Works pending off until the parser reports kNone, the only way out of the loop. Refused lines
// are counted; other results that aren't a fee line are passed over uncounted.
void FeeCodeUpdate::takeLines(int atEnd, Message* wait) {
  for (;;) {
    feecodefile::Taken taken = feecodefile::Taken::kNone;
    Record line = parseFeeCodeLine(pending, atEnd, taken);
    if (taken == feecodefile::Taken::kNone) return;
    if (taken == feecodefile::Taken::kRefused) ++counts.refused;
    if (taken != feecodefile::Taken::kLine) continue;
    if (wait) {
      wait->setWindowText((loaded(text::admin::kFeeProcessing) + line.getString(kParsedCode)).pText());
      wait->updateWindow(nullptr, 1, 0);
    }
    storeFeeCode(line);
  }
}

Record FeeCodeUpdate::parseFeeCodeLine(std::string& text, int atEnd, feecodefile::Taken& taken) {
  feecodefile::FeeLine parsed;
  taken = feecodefile::takeLine(text, atEnd != 0, parsed);
  Record line;
  if (taken != feecodefile::Taken::kLine) return line;
  line.setString(String("9999999999"), kParsedMark);
  line.setString(String(parsed.code.c_str()), kParsedCode);
  // The four amounts take fields 2 to 5, in the order storeFeeCode reads them.
  for (int i = 0; i < 4; ++i) line.setString(String(parsed.amounts[i].c_str()), kParsedAmount1 + i);
  return line;
}

void FeeCodeUpdate::storeFeeCode(Record& line) {
  String key = line.getString(kParsedCode);
  // The search key is upper-cased and padded to four characters, while a row added below keeps the
  // code as the line spells it.
  key.upper();
  key.pad(kCodeWidth);
  int found = 0;
  Record row = feeCodeView.seek(key, found);
  if (!found) {
    if (!addAll) {
      ++counts.skipped;
      return;
    }
    // The new row starts from an empty record with no key of its own; the key field is linked as
    // an automatic key.
    row = Record();
    row.setString(line.getString(kParsedCode), kCodeField);
    row.setString(loaded(text::admin::kFeeAddedDesc), kDescField);
  }
  // An existing row keeps its code and description; only the amounts and the edit date and time
  // change.
  for (int i = 0; i < 4; ++i) row.setString(line.getString(kParsedAmount1 + i), kAmountFields[i]);
  Date today;
  today.today();
  row.setLong(today.dayNumber, kEditDateField);
  row.setLong(secondsNow(), kEditTimeField);
  String none;
  feeCodeView.write(row, none);
  if (feeCodeView.writeCode() != vcOk) {
    // Rows the table didn't accept share this count with lines the parser refused.
    ++counts.refused;
    return;
  }
  ++(found ? counts.updated : counts.added);
}

void FeeCodeUpdate::openFeeCodeView() {
  List links(1);
  auto link = [&links](int field, long flags, int column) { links.insert(new Link(field, flags, column, 0, 0)); };
  link(kKeyField, Link::linkCharacter | Link::linkAutoKey, fc::kKey);
  link(kCodeField, Link::linkCharacter, fc::kCode);
  link(kDescField, Link::linkCharacter, fc::kDesc);
  link(kEditDateField, Link::linkDate, fc::kEditdate);
  link(kEditTimeField, Link::linkNumeric, fc::kEdittime);
  for (int i = 0; i < 4; ++i) link(kAmountFields[i], Link::linkCharacter, kAmountColumns[i]);
  List paths(1);
  paths.insert(new String(DataDocument::tablePath(tbl::kFeecode)));
  feeCodeView.setLinks(links);
  feeCodeView.setDataBases(paths);
  // Selecting the code index makes the seek in storeFeeCode search by fee code and not by record
  // key.
  feeCodeView.body()->indexNumber = tag::feecode::kCode;
}

void FeeCodeUpdate::endFeeCodeRead() {
  Qel::setHourGlass(0);
  channel.close();
}

// Only records the error. The reading loop sees readFailed after its current pass and updateFrom
// does the closing.
void FeeCodeUpdate::onFeeCodeReadError(Event&) {
  readError = channel.getErrorMessage();
  readFailed = 1;
}

#pragma once

#include <string>

#include "app/admin/formats/FeeCodeFile.h"
#include "framework/core/Record.h"
#include "framework/core/String.h"
#include "framework/data/Vue.h"
#include "framework/services/Comm.h"

class Event;
class Message;

// The Update FeeCodes command: reads the Ministry's fee file from the path
// the user types and writes its four amounts into the matching fee-code
// rows, adding the codes the table lacks when asked to. A line that cannot
// be stored as it stands (too short, an amount too large or not a number) is
// refused and counted; the closing message gives the counts.
class FeeCodeUpdate : public Object {
 public:
  struct Counts {
    long updated = 0;
    long added = 0;
    long skipped = 0;
    long refused = 0;
  };

  // The whole command, questions included.
  void updateFeeCodes();
  // The update of one file once the questions are answered; 0 when the file
  // could not be opened (nothing changed) or a read failed.
  int updateFrom(const String& filePath, int addAllCodes);

  // The first line of pending as a parsed record (field 0 "9999999999",
  // field 1 the code, fields 2-5 the amounts); a blank record when no line
  // is complete. taken tells what the line was.
  Record parseFeeCodeLine(std::string& pending, int atEnd, feecodefile::Taken& taken);
  void storeFeeCode(Record& line);

  int addAll = 0;
  Comm channel;
  std::string pending;
  Vue feeCodeView;
  Counts counts;
  int readFailed = 0;
  String readError;

 private:
  void openFeeCodeView();
  void endFeeCodeRead();
  void onFeeCodeReadError(Event& e);
  void takeLines(int atEnd, Message* wait);
};

#pragma once

#include "app/documents/DataDocument.h"
#include "framework/data/Vue.h"

// One message of the logged-on doctor's mailbox: addressee, date, sender,
// time and subject above the text. A received message is marked read when
// first shown; a new message or a reply is composed in state "C" (saving
// keeps its outbox file read-only) and Send writes its file for the next
// transmission. Archive puts any message but one being composed aside;
// Delete removes the row and, for a message written here that no other row
// shares, its outbox file.
class MailDocument : public DataDocument {
 public:
  MailDocument(Record& message, int hidden);

  int isA(ClassType typeId) override;
  int docuNumber() override { return 30900; }
  int screenSaveNumber() override { return 215; }
  void nodeRecord(Record& node, int& fragment) override;
  void lookUpNode(long lookUpCode, Record& node) override;
  void acceptLookUp(long lookUpCode, Record& chosen) override;
  void archive(Event& e) override;
  void add(Event& e) override;
  void afterShowRecord(Event& e) override;
  void okArchive(Event& e) override;
  void okSend(Event& e) override;
  void afterDelete(Event& e) override;
  void validateRecord(Event& e) override;
  void send(Event& e) override;
  void initRecord(Event& e) override;
  void statusText(Event& e) override;
  void paintHeader(Event& e) override;
  Rect gridInsets() override;
  long buttonSet() override;
  void tableList(List& tables) override;
  void dateTimeStampIndexes(int& dateField, int& timeField) override;
  void indexNumber(int& index) override;
  void makeFields(Array& fields) override;
  void makeLinks(List& links) override;

  // The Reply button: a new message to the sender quoting the text.
  void replyMail(Event& e);

  Window* toNameEdit = nullptr;
  Window* dateEdit = nullptr;
  Window* timeEdit = nullptr;
  Window* subjectEdit = nullptr;
  Window* replyButton = nullptr;
  Window* stateEdit = nullptr;

 private:
  void fillNewMessage(Record& rec);
  // Writes the message file of the record; asks Retry or Cancel while it
  // fails. 1 when it was written.
  int writeMessageFile(Record& rec);
  void deleteOutboxFile(const String& relativePath);
  String shownState();
  void showAsIs(Record& rec, int asLoaded, int noEvents);

  int replying = 0;
  int sending = 0;
  int keepingRecord = 0;
};

/*
 * Shows one mail message and carries it through its states: composing, sent, unread, read and
 * archived. A new message is filled by initRecord with the logged-on doctor as sender; saving goes
 * through validateRecord, which writes the message file while the message is still being composed
 * and restores the text afterwards. Showing an unread message stores it as read. The flags
 * sending, replying and keepingRecord tell the event handlers why a save or a redisplay is
 * happening, so they must be set before the dialog call that raises the event.
 */
#include "app/comms/MailDocument.h"

#include <windows.h>

#include <string>

#include "app/comms/CommsText.h"
#include "app/comms/MailLayout.h"
#include "app/comms/SendMail.h"
#include "app/comms/Today.h"
#include "app/comms/rules/MailMessageFile.h"
#include "app/documents/DocumentFrame.h"
#include "app/documents/DocumentTypes.h"
#include "app/documents/LogOnDoctorLayout.h"
#include "app/documents/TableViews.h"
#include "app/ministry/FrameDataFolder.h"
#include "framework/core/CallBack.h"
#include "framework/core/Date.h"
#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/ui/Dialog.h"
#include "framework/ui/Field.h"
#include "framework/ui/Message.h"
#include "schema/Columns.h"

namespace {

namespace mc = col::mail;
constexpr int kSideBarPanel = 11;
constexpr long kChar = Link::linkCharacter;
constexpr long kNode = 0x10000000L;
// These two codes match the top byte of the field flags in makeFields: 0x27020080 for the text and
// 0x48400080 for the recipient's name. Change them together.
constexpr long kTextLookUp = 0x27000000L;
constexpr long kRecipientLookUp = 0x48000000L;
constexpr int kOutOfSight = -10000;
constexpr int kGridPlaced = -32768;
constexpr int kHeaderGroup = 20;
constexpr int kMdiMargin = 2;
constexpr const char* kDefaultsLocation = "9400";
constexpr const char* kArchiveFolder = "ARC";

std::string str(const String& s) { return std::string(s.pText() ? s.pText() : "", s.length()); }

// Removes trailing spaces only; a text of nothing but spaces becomes empty, which the callers use
// as their test for a blank field.
std::string trimmed(const String& s) {
  std::string t = str(s);
  const std::size_t end = t.find_last_not_of(' ');
  t.erase(end == std::string::npos ? 0 : end + 1);
  return t;
}

String programText(int id) { return String(id, 1); }

using commsclock::today;
long nowSeconds() { return commsclock::secondsNow(); }

// The framework stores member pointers of the base class. The result may only be applied to a
// MailDocument, which makeFields ensures by passing this along with it.
Window* Object::* member(Window* MailDocument::* m) { return static_cast<Window* Object::*>(m); }

void tell(int textId, int titleId) {
  MessageBeep(0);
  Record answers;
  Message::make(textId, titleId, Message::kOk, Message::kStop, 1, answers);
}

// A stored path of an outbox file: relative, inside the data directory.
bool isInsideDataDirectory(const std::string& path) {
  // The path is appended to the data directory, so a drive colon, a ".." step or a leading slash
  // is turned down, and so is an empty path, which would name the directory itself.
  return !path.empty() && path.find("..") == std::string::npos && path.find(':') == std::string::npos &&
         path[0] != '\\' && path[0] != '/';
}

// The index also picks the caption text in statusText, so the order of the letters and of the
// texts must agree. An unknown or empty letter gives -1.
int stateIndex(const std::string& letter) {
  for (int i = 0; i < mailstate::kStates; ++i) {
    if (letter == mailstate::kLetters[i]) return i;
  }
  return -1;
}

}  // namespace

MailDocument::MailDocument(Record& message, int hidden)
    : DataDocument(Rect(0, 0, 420, 294), mailtext::kMailTitle, kSideBarPanel, 0, message, hidden) {
  // Must come first: the reply button and the dialog used below are tested only after it.
  initDocument(1);
  if (replyButton) replyButton->insertCallBack(CallBack(&MailDocument::replyMail, this, evClicked));
  Window** client = Qel::pMdiClient();
  if (!dialog || !client || !*client || Qel::isMdiChildMaximized()) return;
  // The window fills the client area less a margin on each side: a client width of 800 gives 800 -
  // 2 * 2 = 796. This is left out while a document is maximized.
  const Rect area = (*client)->getClientRect();
  Rect place(static_cast<std::int16_t>(area.x + kMdiMargin), static_cast<std::int16_t>(area.y + kMdiMargin),
             static_cast<std::int16_t>(area.width - 2 * kMdiMargin),
             static_cast<std::int16_t>(area.height - 2 * kMdiMargin));
  dialog->moveWindow(place);
  dialog->setRectInitial(place);
}

int MailDocument::isA(ClassType typeId) { return typeId == doc::kMail ? 1 : 0; }

// Limits the document to the mail of the logged-on doctor. It works together with indexNumber,
// which selects the index by doctor, and with the node flag that makeLinks puts on the same
// column.
void MailDocument::nodeRecord(Record& node, int& fragment) {
  fragment = 0;
  node.setString(DocumentFrame::get().doctorRecord().getString(logondoctor::kProvider), mc::kDoctor);
}

void MailDocument::lookUpNode(long lookUpCode, Record& node) {
  if (lookUpCode != kTextLookUp) return;
  String location(kDefaultsLocation);
  location += DocumentFrame::get().doctorRecord().getString(logondoctor::kProvider);
  node.setString(location, 0);
}

void MailDocument::acceptLookUp(long lookUpCode, Record& chosen) {
  if (lookUpCode != kRecipientLookUp || !dialog) return;
  Record rec = dialog->getRecord();
  // What the user has typed is copied into the record first; otherwise showing the record again
  // would replace it with the older values.
  if (toNameEdit) rec.setString(toNameEdit->getWindowText(), mc::kToname);
  if (subjectEdit) rec.setString(subjectEdit->getWindowText(), mc::kSubject);
  if (gridTable) rec.setString(gridTable->getWindowText(), mc::kText);
  // A choice without a surname stands for customer services, which has a name but no provider or
  // group. Any other choice is written as "Surname, Firstname" with its doctor number as provider.
  if (trimmed(chosen.getString(col::refer::kSurname)).empty()) {
    rec.setString(programText(mailtext::kCustomerServices), mc::kToname);
    rec.setString(String(), mc::kToprov);
    rec.setString(String(), mc::kTogroup);
  } else {
    String name = chosen.getString(col::refer::kSurname);
    name.trim();
    name += String(", ");
    name += chosen.getString(col::refer::kFirstname);
    rec.setString(name, mc::kToname);
    rec.setString(chosen.getString(col::refer::kDoctorno), mc::kToprov);
    rec.setString(String(kvo::comms::kNoGroup), mc::kTogroup);
  }
  showAsIs(rec, 0, 1);
}

// A new message is shown as it is, not filled again with the defaults.
void MailDocument::showAsIs(Record& rec, int asLoaded, int noEvents) {
  // While this is set, initRecord returns at once. The former value is put back rather than 0, so
  // that nested calls keep the outer one's setting.
  const int was = keepingRecord;
  keepingRecord = 1;
  dialog->setRecord(rec, 1, asLoaded, 0, noEvents);
  keepingRecord = was;
}

String MailDocument::shownState() {
  if (!dialog) return String();
  return String(trimmed(dialog->getRecord().getString(mc::kState)).c_str());
}

void MailDocument::okArchive(Event& e) {
  e.handled = dialog && !dialog->getRecord().isBlank() && str(shownState()) != mailstate::kArchived ? 1 : 0;
}

void MailDocument::okSend(Event& e) {
  const std::string state = str(shownState());
  e.handled = state.empty() || state == mailstate::kComposing ? 1 : 0;
}

void MailDocument::archive(Event& e) {
  e.handled = 1;
  if (!dialog) return;
  Record rec = dialog->getRecord();
  // A message still being composed is left alone, since it has to go through send or a save first.
  if (rec.isBlank() || str(shownState()) == mailstate::kComposing) return;
  rec.setString(String(mailstate::kArchived), mc::kState);
  rec.setLong(today(), mc::kEditdate);
  rec.setLong(nowSeconds(), mc::kEdittime);
  String key = rec.getString(mc::kKey);
  Record written = formVue.write(rec, key);
  // The dialog takes over the archived record only when the write succeeded; after a failure it
  // goes on showing the former state.
  if (formVue.writeCode() != vcOk) return;
  dialog->setRecord(written, 1, 1, 0, 0);
}

void MailDocument::add(Event& e) {
  e.handled = 1;
  Record blank;
  DocumentFrame::get().openDocument(doc::kMail, blank);
}

void MailDocument::afterShowRecord(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  Record rec = dialog->getRecord();
  if (str(shownState()) == mailstate::kUnread) {
    rec.setString(String(mailstate::kRead), mc::kState);
    rec.setLong(today(), mc::kEditdate);
    rec.setLong(nowSeconds(), mc::kEdittime);
    String key = rec.getString(mc::kKey);
    Record written = formVue.write(rec, key);
    // Shown with noEvents set, unlike in archive, because this handler itself runs on showing a
    // record.
    if (formVue.writeCode() == vcOk) dialog->setRecord(written, 1, 1, 0, 1);
    if (stateEdit) stateEdit->setWindowText(mailstate::kRead);
  }
  const std::string state = str(shownState());
  // The recipient and the subject can be edited only while composing. The state is read again here
  // because the lines above may have changed it.
  if (state != mailstate::kComposing) {
    if (toNameEdit) toNameEdit->enableWindow(0);
    if (subjectEdit) subjectEdit->enableWindow(0);
  }
  // Unread is accepted too: if the change to read could not be stored, the record may still say
  // so, and a reply must remain possible.
  if (replyButton) replyButton->enableWindow(state == mailstate::kUnread || state == mailstate::kRead ? 1 : 0);
}

// Repeats until the file is written or the user gives up; 0 means given up, and validateRecord
// then refuses the save. sendMail gets the caller's record, so its changes reach the record that
// is saved.
int MailDocument::writeMessageFile(Record& rec) {
  String text = rec.getString(mc::kText);
  for (;;) {
    if (kvo::comms::sendMail(rec, text)) return 1;
    MessageBeep(0);
    Record answers;
    if (Message::make(mailtext::kNotWritten, mailtext::kNotWrittenTitle, Message::kRetry | Message::kCancel,
                      Message::kQuestion, 1, answers) != Message::kAnswerRetry) {
      return 0;
    }
  }
}

void MailDocument::validateRecord(Event& e) {
  const int isSending = sending;
  // Taken and cleared at once, so that an early return below cannot leave the flag set and turn a
  // later plain save into a sending.
  sending = 0;
  e.handled = 0;
  if (!dialog) return;
  Record rec = dialog->getRecord();
  if (trimmed(rec.getString(mc::kText)).empty()) {
    MessageBeep(0);
    Record answers;
    const int answer = Message::make(mailtext::kNoMessage, mailtext::kNoMessageTitle,
                                     Message::kRetry | Message::kCancel, Message::kQuestion, 1, answers);
    e.handled = 1;
    // Retry gives result 0, the same as a message file that could not be written; any other answer
    // gives 1.
    e.result = answer == Message::kAnswerRetry ? 0 : 1;
    return;
  }
  // The state as loaded decides, not the one on screen: send has already put the sent letter into
  // the state field, and going by that would skip writing the file.
  Record loaded = dialog->getRecordLoaded();
  const std::string loadedState = trimmed(loaded.getString(mc::kState));
  if (loadedState == mailstate::kComposing || loadedState.empty()) {
    if (isSending) {
      // State, date and time are set before writeMessageFile, because the file is made from this
      // record. A plain save leaves the message composing.
      rec.setString(String(mailstate::kSent), mc::kState);
      rec.setLong(today(), mc::kDate);
      rec.setString(String(kvo::comms::storedTime(nowSeconds()).c_str()), mc::kTime);
    }
    if (!writeMessageFile(rec)) {
      e.handled = 1;
      e.result = 0;
      return;
    }
  } else if (rec.getString(mc::kText) != loaded.getString(mc::kText)) {
    // The text of a message past composing is fixed. Only the text is put back, and the save goes
    // on with the record's other fields.
    rec.setString(loaded.getString(mc::kText), mc::kText);
    if (gridTable) gridTable->setWindowText(loaded.getString(mc::kText).pText());
    tell(mailtext::kTextFixed, mailtext::kTextFixedTitle);
  }
  // Hands the changed copy back to the dialog, so that the save includes the new state and file
  // fields. It is not marked as loaded, since it has not been stored yet.
  showAsIs(rec, 0, 1);
}

void MailDocument::send(Event& e) {
  e.handled = 1;
  if (!dialog) return;
  // Checked before anything is changed, so an empty message stays fully editable.
  if (!gridTable || trimmed(gridTable->getWindowText()).empty()) {
    tell(mailtext::kNoMessage, mailtext::kNoMessageTitle);
    return;
  }
  if (toNameEdit) toNameEdit->enableWindow(0);
  if (subjectEdit) subjectEdit->enableWindow(0);
  if (stateEdit) stateEdit->setWindowText(mailstate::kSent);
  // The flag tells validateRecord, run by the save, that this is a sending. It is cleared again
  // afterwards in case the save ended before reaching that handler.
  sending = 1;
  dialog->doSaveRecord();
  sending = 0;
}

// Sets only the sender, the customer services recipient, state, type and time. Other fields are
// left as they are, so replyMail must fill in its own values after this call.
void MailDocument::fillNewMessage(Record& rec) {
  Record doctor = DocumentFrame::get().doctorRecord();
  String initial = doctor.getString(logondoctor::kFirstName);
  initial.pad(1);
  String name = doctor.getString(logondoctor::kSurname);
  name.trim();
  name += String(", ");
  name += initial;
  rec.setString(doctor.getString(logondoctor::kProvider), mc::kDoctor);
  rec.setString(String(mailstate::kComposing), mc::kState);
  rec.setString(String("M"), mc::kType);
  rec.setString(programText(mailtext::kCustomerServices), mc::kToname);
  rec.setLong(today(), mc::kDate);
  rec.setString(String(kvo::comms::storedTime(nowSeconds()).c_str()), mc::kTime);
  rec.setString(doctor.getString(logondoctor::kProvider), mc::kFromprov);
  rec.setString(doctor.getString(logondoctor::kGroup), mc::kFromgroup);
  rec.setString(name, mc::kFromname);
}

void MailDocument::initRecord(Event& e) {
  e.handled = 0;
  // A reply and a record shown through showAsIs bring their own contents, which the defaults would
  // overwrite.
  if (replying || keepingRecord || !dialog) return;
  Record rec = dialog->getRecord();
  fillNewMessage(rec);
  dialog->setRecord(rec, 0, 1, 0, 0);
}

void MailDocument::replyMail(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  // The message is read before the dialog's record is replaced below, as the quote and the
  // recipient come from it.
  Record message = dialog->getRecord();
  const String quote(kvo::comms::replyQuote(str(message.getString(mc::kText))).c_str());
  // Held until the reply has been shown, so that initRecord does not refill it.
  replying = 1;
  Record reply;
  fillNewMessage(reply);
  // The sender of the message becomes the recipient, replacing the customer services default.
  reply.setString(message.getString(mc::kFromprov), mc::kToprov);
  reply.setString(message.getString(mc::kFromgroup), mc::kTogroup);
  reply.setString(message.getString(mc::kFromname), mc::kToname);
  reply.setString(message.getString(mc::kSubject), mc::kSubject);
  reply.setString(quote, mc::kText);
  // The reply has no message file yet, so both lengths start at zero.
  reply.setLong(0, mc::kHeadlen);
  reply.setLong(0, mc::kTextlen);
  reply.setLong(Date::kBlank, mc::kEditdate);
  reply.setLong(0, mc::kEdittime);
  // A reply goes out with an empty sender name.
  reply.setString(String(), mc::kFromname);
  dialog->setRecord(reply, 1, 1, 0, 0);
  if (gridTable) gridTable->setWindowText(quote.pText());
  // The window now holds a message being composed, which cannot itself be replied to.
  if (replyButton) replyButton->enableWindow(0);
  replying = 0;
  if (subjectEdit) subjectEdit->setFocus();
}

void MailDocument::afterDelete(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  const String relative = dialog->getRecord().getString(mc::kFilename);
  if (trimmed(relative).empty()) return;
  List links(1);
  tableviews::addLink(links, mc::kKey, kChar, mc::kKey, 0);
  // Several MAIL records can name the same file. The node flag narrows the view to the file name
  // set below, so the first record found shows that the file is still needed and it is kept.
  tableviews::addLink(links, mc::kFilename, kChar | kNode, mc::kFilename, 0);
  Vue sharing;
  tableviews::openView(sharing, links, {tbl::kMail}, tag::mail::kFilename);
  Record node;
  node.setString(relative, mc::kFilename);
  sharing.setNodeRecord(node);
  if (!sharing.goBeg().isBlank()) return;
  deleteOutboxFile(relative);
}

void MailDocument::deleteOutboxFile(const String& relativePath) {
  const std::string relative = trimmed(relativePath);
  // The letters ARC anywhere in the path, in a folder or a file name, keep the file from being
  // deleted.
  if (relative.find(kArchiveFolder) != std::string::npos || !isInsideDataDirectory(relative)) return;
  const std::string path = kvo::ministry::frameDataFolder() + relative;
  // A read-only file could not be deleted otherwise.
  SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
  DeleteFileA(path.c_str());
}

void MailDocument::statusText(Event& e) {
  e.handled = 0;
  if (!dialog) return;
  const int state = stateIndex(str(shownState()));
  // The suffix is the base id plus the state's index, so index 2 uses text 4706 + 2 = 4708. An
  // unknown state clears the suffix.
  dialog->setWindowTextSuffix(state < 0 ? "" : programText(mailtext::kStateSuffix + state).pText());
}

void MailDocument::paintHeader(Event& e) {
  e.handled = 0;
  if (e.modifier != 1 || !dialog) return;
  // The positions follow the order of the label texts: entry 2, at (8, 30), gets text 4711 + 2 =
  // 4713, the From label.
  const struct {
    int x, y;
  } at[] = {{8, 10}, {297, 10}, {8, 30}, {297, 30}, {8, 51}};
  dialog->textColor(0);
  for (int i = 0; i < 5; ++i) {
    Point p(at[i].x, at[i].y);
    dialog->labelOut(p, programText(mailtext::kLabels + i).pText());
  }
}

Rect MailDocument::gridInsets() { return Rect(-4, 74, 6, 76); }

// OK, Cancel, Save, Add, Delete, Archive, Send, First, Prior, Next, Last
// and the recess panel after the navigation buttons.
long MailDocument::buttonSet() { return static_cast<long>(0xF8679000UL); }

void MailDocument::tableList(List& tables) { tables.insert(new String(tablePath(tbl::kMail))); }

void MailDocument::dateTimeStampIndexes(int& dateField, int& timeField) {
  dateField = mc::kEditdate;
  timeField = mc::kEdittime;
}

void MailDocument::indexNumber(int& index) { index = tag::mail::kDoctor; }

void MailDocument::makeFields(Array& fields) {
  CallBack none;
  Attr frame(nullptr, Rect(4, 4, 406, 67), String());
  // The group goes in first; the header controls refer to it by kHeaderGroup.
  fields.insert(new Field(frame, none, static_cast<long>(0x1UL), 0, ctGroup, 0, kHeaderGroup));
  struct Control {
    int recordField;
    ClassType type;
    Rect rect;
    const char* caption;
    unsigned long editStyle;
    unsigned long fieldFlags;
    Window* MailDocument::* bound;
  };
  constexpr unsigned long kScroll = 0x80UL;
  // Kept in a variable because the table below stores only a pointer to its characters, which must
  // last until the loop has copied them.
  const std::string reply = str(programText(mailtext::kReply));
  const Control controls[] = {
      {mc::kToname, ctEdit, Rect(36, 3, 250, 19), "", kScroll, 0x48400080UL, &MailDocument::toNameEdit},
      {mc::kDate, ctEditDate, Rect(322, 3, 80, 19), "", 0, 0x80002UL, &MailDocument::dateEdit},
      {mc::kFromname, ctEdit, Rect(36, 24, 250, 19), "", kScroll, 0x80080UL, nullptr},
      {mc::kTime, ctEditTime, Rect(342, 24, 60, 19), "", 0, 0x80004UL, &MailDocument::timeEdit},
      {mc::kSubject, ctEdit, Rect(36, 45, 250, 19), "", kScroll, 0x80UL, &MailDocument::subjectEdit},
      {0, ctPushButton, Rect(290, 45, 112, 19), reply.c_str(), 0, 0x80001UL, &MailDocument::replyButton},
      {mc::kState, ctEdit, Rect(kOutOfSight, kOutOfSight, 0, 0), "", 0, 0x80080UL, &MailDocument::stateEdit},
  };
  for (const Control& c : controls) {
    Attr attr(nullptr, c.rect, String(c.caption), 0, static_cast<long>(c.editStyle));
    // A control without a bound member passes null for both the object and the member; the
    // sender's name is the one such case.
    fields.insert(new Field(attr, none, static_cast<long>(c.fieldFlags), c.recordField, c.type, kHeaderGroup, 0,
                            c.bound ? this : nullptr, c.bound ? member(c.bound) : nullptr));
  }
  Attr text(nullptr, Rect(kGridPlaced, 0, kGridPlaced, 0), String());
  fields.insert(new Field(text, none, static_cast<long>(0x27020080UL), mc::kText, ctNote, 0, 0, this,
                          static_cast<Window* Object::*>(&DataDocument::gridTable)));
}

void MailDocument::makeLinks(List& links) {
  links.insert(new Link(mc::kKey, Link::linkAutoKey | kChar, mc::kKey, 0, 0));
  // Relies on the column numbers running without gaps from kDoctor to kEdittime. The date and
  // numeric cases replace the flags instead of adding to them, so a node flag would be lost on
  // such a column.
  for (int column = mc::kDoctor; column <= mc::kEdittime; ++column) {
    long flags = kChar;
    if (column == mc::kDoctor) flags |= kNode;
    if (column == mc::kDate || column == mc::kEditdate) flags = Link::linkDate;
    if (column == mc::kHeadlen || column == mc::kTextlen || column == mc::kEdittime) flags = Link::linkNumeric;
    links.insert(new Link(column, flags, column, 0, 0));
  }
}

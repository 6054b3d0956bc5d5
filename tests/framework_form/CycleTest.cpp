/*
 * Drives one patient form through loading, typing, checking, saving, moving, deleting and closing,
 * and judges the outcome by the control texts, the form's loaded record, the document's event
 * counts and the table rows. Answers to message boxes are queued before the command that raises
 * the box, because the box opens while that command runs. After a command the tests pump pending
 * messages, or pump until a WindowGuard reports the form gone. Tests that need other answers from
 * the owner detach the document, change its yes list and attach it again.
 */
#include <utility>

#include "framework/core/Qel.h"
#include "framework/data/Link.h"
#include "framework/data/Question.h"
#include "platform/xbase/TableCreator.h"
#include "tests/framework_form/FormFixture.h"

// The name is a required field, so a save tried on the blank record would be refused. That OK
// closes the form and no row appears shows that the save was skipped, not that it failed.
TEST_F(FormTest, BlankUnchangedRecordIsSavedNeitherBySaveNorByOk) {
  Dialog* form = newForm();
  EXPECT_EQ(text(form), "Patient - New Record");
  WindowGuard guard(form);
  command(form, kSave);
  h.pumpPending();
  EXPECT_EQ(doc->raised[evPrepareSave], 0);
  command(form, kOk);
  // Once OK may have closed the form, its pointer must not be used any more, so the wait and the
  // check go through the guard.
  h.pumpUntil([&] { return !guard.alive(); });
  EXPECT_FALSE(guard.alive()) << "OK still closes the form";
  EXPECT_EQ(data.rows(), 0);
  EXPECT_TRUE(boxTitles.empty());
}

TEST_F(FormTest, SaveWritesTheTypedRecordAndMakesItTheLoadedOne) {
  Dialog* form = newForm();
  type(doc->pWinName, "Ann");
  type(doc->pWinCity, "Ottawa");
  // compareRecord answers 0 while the controls differ from the loaded record and 1 when they
  // agree. It turns to 1 below because the save makes the typed values the loaded ones.
  EXPECT_EQ(form->compareRecord(), 0);
  command(form, kSave);
  h.pumpPending();
  EXPECT_EQ(data.rows(), 1);
  EXPECT_EQ(text(doc->pWinKey), "100") << "the view numbered the new record";
  EXPECT_EQ(data.nameOf("100"), "Ann");
  EXPECT_EQ(form->compareRecord(), 1);
  EXPECT_EQ(text(form), "Patient");
  EXPECT_EQ(doc->raised[evPrepareSave], 1);
}

TEST_F(FormTest, ChangedRecordAsksBeforeMovingOn) {
  const std::string first = data.add("Ann", "Ottawa");
  const std::string second = data.add("Bob", "Perth");
  Dialog* form = newForm();
  Event e(0, 0, 0);
  form->doFirst(e);
  ASSERT_EQ(text(doc->pWinKey), first);

  type(doc->pWinName, "Anne");
  answerBox(Message::kCommandCancel);
  command(form, kNext);
  h.pumpPending();
  ASSERT_EQ(boxTitles.size(), 1u);
  EXPECT_EQ(boxTitles[0], "Record Changed");
  EXPECT_EQ(text(doc->pWinKey), first) << "Cancel stays on the changed record";
  EXPECT_EQ(text(doc->pWinName), "Anne");

  // The cancelled move left "Anne" in the control, so the record still counts as changed and the
  // same command asks again.
  answerBox(Message::kCommandNo);
  command(form, kNext);
  h.pumpPending();
  EXPECT_EQ(text(doc->pWinKey), second) << "No moves on";
  EXPECT_EQ(data.nameOf(first), "Ann") << "and drops the changes";

  type(doc->pWinName, "Bobby");
  answerBox(Message::kCommandYes);
  // Calling doFirst directly raises the same question as a command does. The save has to use the
  // key of the record being left, not of the one being moved to.
  form->doFirst(e);
  h.pumpPending();
  EXPECT_EQ(data.nameOf(second), "Bobby") << "Yes saves before the move";
  EXPECT_EQ(text(doc->pWinKey), first);
  // An answer left in the queue would mean that an expected box never came up, so zero here proves
  // the last question was really asked.
  EXPECT_EQ(h.modalAnswersLeft(), 0);
}

// Typing only the city makes the record changed but leaves the required name empty, so OK tries to
// save and the check stops it. The answer then decides whether OK is given up (Retry) or goes on
// to close (Cancel).
TEST_F(FormTest, FailedCheckOffersRetryThatStaysAndCancelThatGoesOn) {
  Dialog* form = newForm();
  WindowGuard guard(form);
  type(doc->pWinCity, "Ottawa");
  answerBox(Message::kCommandRetry);
  command(form, kOk);
  h.pumpPending();
  ASSERT_EQ(boxTitles.size(), 1u);
  EXPECT_EQ(boxTitles[0], "Required field not entered");
  ASSERT_TRUE(guard.alive()) << "Retry keeps the user in the form";
  // busy is 1 while an OK runs and a further OK is refused then, so it must be back at 0 or the
  // second OK below would do nothing.
  EXPECT_EQ(form->busy, 0);
  EXPECT_EQ(text(doc->pWinCity), "Ottawa");

  answerBox(Message::kCommandCancel);
  command(form, kOk);
  h.pumpUntil([&] { return !guard.alive(); });
  EXPECT_FALSE(guard.alive()) << "Cancel after OK closes the form without saving";
  EXPECT_EQ(data.rows(), 0);
}

// Every refusal names its problem in the box; Retry stays in the form and
// Cancel lets the caller go on. A refused record is never completed nor
// written, and the record holds what the controls show.
TEST_F(FormTest, OwnerRefusalReportsThroughTheForm) {
  Dialog* form = newForm();
  type(doc->pWinName, "Ann");
  // Each row is a code and field for the document to refuse with, and the box title the form must
  // show for it. Field -1 stands for a refusal that names no field.
  const struct {
    VueCode code;
    int field;
    const char* title;
  } refusals[] = {{vcRequired, 1, "Required field not entered"},
                  {vcUnique, 0, "Record or Field Value Exists"},
                  {vcRelated, -1, "Related record not exists"},
                  {vcInvalid, 2, "Invalid field"}};
  for (const auto& r : refusals) {
    doc->refuseWith = r.code;
    doc->refuseField = r.field;
    // saveRecord answers 0 for "stay" and 1 for "go on", so Retry pairs with 0 and Cancel with 1.
    // Four refusals with two answers each make eight saves, none of which may reach evPrepareSave.
    for (const auto& [command, result] : {std::pair{Message::kCommandRetry, 0}, std::pair{Message::kCommandCancel, 1}}) {
      boxTitles.clear();
      answerBox(command);
      EXPECT_EQ(form->saveRecord(), result) << r.title << " answered " << command;
      ASSERT_EQ(boxTitles.size(), 1u) << r.title;
      EXPECT_EQ(boxTitles[0], r.title);
    }
  }
  EXPECT_EQ(doc->raised[evPrepareSave], 0) << "a refused record is not completed";
  // A refused save has already read the controls into the record but leaves the loaded record as
  // it was. The two therefore still differ, and the form goes on treating the record as changed.
  EXPECT_EQ(form->getRecord().getString(1), "Ann") << "the record holds the values read from the controls";
  EXPECT_TRUE(form->getRecordLoaded().getString(1) == "");

  boxTitles.clear();
  // No answer is queued for this code, because the form returns 0 without opening a box.
  doc->refuseWith = vcFocusOnly;
  EXPECT_EQ(form->saveRecord(), 0);
  EXPECT_TRUE(boxTitles.empty()) << "focus only asks nothing";
  EXPECT_EQ(h.modalAnswersLeft(), 0);
  EXPECT_EQ(data.rows(), 0);
}

// Without an owner that answers evSaved the write still happens, but the
// save answers "stay": OK leaves the form open on the written record.
TEST_F(FormTest, WithoutSavedAnswerOkWritesButStaysInTheForm) {
  Dialog* form = newForm();
  // The callbacks hold plain pointers to the receivers, so they are removed from the form before
  // the receivers are destroyed. attach then registers anew from the yes list, and evSaved, which
  // is in neither that list nor the notifications, gets no receiver at all.
  form->removeCallBacks();
  doc->receivers.clear();
  doc->yes = {evOkEdit, evOkSave};
  doc->attach(form);
  WindowGuard guard(form);
  type(doc->pWinName, "Ann");
  command(form, kOk);
  h.pumpPending();
  EXPECT_TRUE(guard.alive());
  EXPECT_EQ(form->busy, 0);
  EXPECT_EQ(data.rows(), 1);
  EXPECT_EQ(form->getRecordLoaded().getString(0), "100") << "the written record is the loaded one";
  EXPECT_EQ(data.nameOf("100"), "Ann");
}

// The row behind the form went away, so the write stops before it wrote
// anything: neither Retry nor Cancel may close the form as if it had been
// saved, and the typed values stay on screen.
TEST_F(FormTest, WriteThatDidNotCompleteKeepsTheFormOpen) {
  const std::string key = data.add("Ann", "Ottawa");
  Dialog* form = newForm();
  WindowGuard guard(form);
  Event e(0, 0, 0);
  form->doFirst(e);
  {
    // A second view deletes the row while the form still has it loaded, so the form learns of the
    // loss only when it writes.
    Vue other = data.view();
    Record gone = form->getRecordLoaded();
    int deleted = 0;
    other.del(gone, 0, deleted);
    ASSERT_EQ(deleted, 1);
  }
  type(doc->pWinName, "Anne");
  // Retry in this box writes again at once, unlike Retry after a failed check, which returns to
  // the form. The row is still missing, so a second box follows and needs an answer of its own.
  answerBox(Message::kCommandRetry);
  answerBox(Message::kCommandCancel);
  command(form, kOk);
  h.pumpPending();
  ASSERT_EQ(boxTitles.size(), 2u) << "Retry wrote again and failed again";
  EXPECT_EQ(boxTitles[0], "Problem Detected");
  EXPECT_EQ(boxTitles[1], "Problem Detected");
  ASSERT_TRUE(guard.alive());
  EXPECT_EQ(form->busy, 0);
  EXPECT_EQ(text(doc->pWinName), "Anne");
  EXPECT_EQ(form->getRecordLoaded().getString(1), "Ann") << "nothing counts as written";
  // The controls say "Anne" and the loaded record still says "Ann", so the change is not forgotten
  // and can still be saved or asked about.
  EXPECT_EQ(form->compareRecord(), 0);
  EXPECT_EQ(doc->raised[evSaved], 0);

  // doSaveRecord skips the question about changes, but the failure itself still opens a box, hence
  // one answer.
  answerBox(Message::kCommandCancel);
  EXPECT_EQ(form->doSaveRecord(), 0) << "saving without asking reports the failure";
  EXPECT_EQ(data.nameOf(key), "(none)");
}

TEST_F(FormTest, DeleteRefusedByTheOwnerDeletesNothing) {
  const std::string key = data.add("Ann", "Ottawa");
  Dialog* form = newForm();
  WindowGuard guard(form);
  Event e(0, 0, 0);
  form->doFirst(e);
  // A set handled flag on evOkDelete forbids the delete, the reverse of its meaning for evOkEdit,
  // where it permits. With no receiver for evOkDelete, as in the next test, the delete goes ahead.
  doc->yes.push_back(evOkDelete);
  form->removeCallBacks();
  doc->receivers.clear();
  doc->attach(form);
  command(form, kDelete);
  h.pumpPending();
  EXPECT_TRUE(guard.alive());
  EXPECT_TRUE(boxTitles.empty()) << "no question once the owner refused";
  // The owner is asked before the user and before evDoDelete, so a refusal leaves no trace of
  // either.
  EXPECT_EQ(doc->raised[evDoDelete], 0);
  EXPECT_EQ(data.nameOf(key), "Ann");
}

// Deletes three times: the user declines, then the row has already been removed by another view,
// then the delete succeeds. Only the last may close the form.
TEST_F(FormTest, DeleteAsksAndClosesOnlyOnceTheRowIsGone) {
  const std::string key = data.add("Ann", "Ottawa");
  data.add("Bob", "Perth");
  Dialog* form = newForm();
  WindowGuard guard(form);
  Event e(0, 0, 0);
  form->doFirst(e);

  answerBox(Message::kCommandCancel);
  command(form, kDelete);
  h.pumpPending();
  EXPECT_EQ(lastBoxTitle(), "Delete Record");
  EXPECT_TRUE(guard.alive());
  EXPECT_EQ(data.nameOf(key), "Ann") << "Cancel keeps the record";

  {
    Vue other = data.view();
    Record gone = form->getRecordLoaded();
    int deleted = 0;
    other.del(gone, 0, deleted);
  }
  // Ok answers the "Delete Record" question and Cancel answers the "Problem Detected" box that
  // follows it, so the order of these two lines matters.
  answerBox(Message::kCommandOk);
  answerBox(Message::kCommandCancel);
  command(form, kDelete);
  h.pumpPending();
  EXPECT_EQ(lastBoxTitle(), "Problem Detected") << "a delete that did not happen is shown";
  EXPECT_TRUE(guard.alive()) << "and the form stays open";
  EXPECT_EQ(doc->raised[evDeleted], 0);

  // The form can still move on from a record whose row is gone. The key is checked because a form
  // left on the missing record would fail the next delete for the wrong reason.
  form->doNext(e);
  const std::string next = text(doc->pWinKey);
  ASSERT_NE(next, key);
  answerBox(Message::kCommandOk);
  command(form, kDelete);
  h.pumpUntil([&] { return !guard.alive(); });
  EXPECT_FALSE(guard.alive());
  EXPECT_EQ(data.nameOf(next), "(none)");
  // Both rows are gone by different ways: Ann's through the other view, Bob's through the form.
  EXPECT_EQ(data.rows(), 0);
}

// Cancel on a changed record asks the same question as a move. Answering Cancel leaves the typed
// name in place, so the second kCancel asks again, and Yes then writes the row before the form
// closes.
TEST_F(FormTest, CancelAsksForAChangedRecordAndClosingAsksTheOwnerFirst) {
  Dialog* form = newForm();
  WindowGuard guard(form);
  type(doc->pWinName, "Ann");
  answerBox(Message::kCommandCancel);
  command(form, kCancel);
  h.pumpPending();
  EXPECT_TRUE(guard.alive()) << "Cancel in the question stays";
  EXPECT_EQ(lastBoxTitle(), "Record Changed");
  answerBox(Message::kCommandYes);
  command(form, kCancel);
  h.pumpUntil([&] { return !guard.alive(); });
  EXPECT_FALSE(guard.alive());
  EXPECT_EQ(data.rows(), 1) << "Yes saved before closing";
}

TEST_F(FormTest, ShowingOneTableRaisesNoShowEventsAndLeavesTheControlsEnabled) {
  data.add("Ann", "Ottawa");
  Dialog* form = newForm();
  Event e(0, 0, 0);
  form->doFirst(e);
  // Building the form and loading the first record show records too, so the counts so far are
  // taken as a base and only the difference is tested.
  const int begins = doc->raised[evShowRecordBegin];
  const int ends = doc->raised[evShowRecordEnd];
  form->removeCallBacks();
  doc->receivers.clear();
  // Leaving out evOkEdit means that nobody grants editing from here on. showRecord(1) must not
  // notice this, while showRecord(0), which shows the whole form, must.
  doc->yes = {evOkSave, evSaved};
  doc->attach(form);
  form->showRecord(1);
  EXPECT_EQ(doc->raised[evShowRecordBegin], begins);
  EXPECT_EQ(doc->raised[evShowRecordEnd], ends);
  EXPECT_TRUE(doc->pWinName->isWindowEnabled()) << "the edit permission is asked only for the whole form";
  form->showRecord(0);
  EXPECT_EQ(doc->raised[evShowRecordBegin], begins + 1);
  EXPECT_FALSE(doc->pWinName->isWindowEnabled()) << "nobody allows editing now";
  EXPECT_TRUE(form->pWinNext->isWindowEnabled()) << "the button bar still moves";
}

namespace {

// The owner completes each patient with a code row of the code table,
// under the code it names.
class CodeOwner : public Object {
 public:
  explicit CodeOwner(Dialog* form) : form(form) {}
  // evPrepareSave comes after the check has passed and before the write, so the code is in the
  // record when the view gets to the code table. Field 3 has no control on the form, so nothing
  // the user types can fill it.
  void prepare(Event& e) {
    form->record.setString(String(code.c_str()), 3);
    e.handled = 1;
  }
  Dialog* form;
  std::string code;
};

}  // namespace

// A write that stopped after the patient row was written (its code row was
// refused) must not add the patient a second time when it is written again:
// the form keeps the key the view gave the new record.
TEST_F(FormTest, WriteThatStoppedAfterThePatientRowKeepsItsKey) {
  const std::string codes = data.folder->path("CODE");
  const xbase::FieldSpec columns[] = {{"KEY", 'C', 5, 0}, {"TEXT", 'C', 20, 0}};
  const xbase::TagSpec tags[] = {{"KEY", "KEY", false, false}};
  xbase::createTable(codes.c_str(), columns, tags);
  constexpr long kChar = Link::linkCharacter;
  {
    Vue v = makeView({{0, kChar | Link::linkAutoKey, 0, 0}, {1, kChar, 1, 0}}, {codes});
    Record taken;
    taken.setString(String("Taken"), 1);
    VueCode code = vcOk;
    int field = -1;
    // A key passed to write is used as it is and draws no number from the frame, so C1 becomes
    // taken while the first patient still gets 100.
    String key("C1");
    v.write(taken, code, field, key, nullptr);
    ASSERT_EQ(code, vcOk);
  }
  // Patients relate their code row by the city; the row is written under
  // the code the owner names (record field 3).
  constexpr long kRelateCodes = 0x00400000;
  // Each link gives record field, flags, table column and table, where table 0 is PATIENT and 1 is
  // CODE. With "Ottawa" typed and C2 named, field 2 fills both PATIENT's CITY and CODE's TEXT, and
  // field 3 puts C2 in CODE's KEY.
  Vue patients = makeView({{0, kChar | Link::linkAutoKey, 0, 0},
                           {1, kChar | Link::linkRequired, 1, 0},
                           {2, kChar | kRelateCodes | Link::linkNoExistCheck, 2, 0},
                           {3, kChar, 0, 1},
                           {2, kChar, 1, 1}},
                          {data.path, codes});
  Dialog* form = newForm();
  form->setVue(patients);
  CodeOwner owner(form);
  owner.code = "C1";
  form->insertCallBack(CallBack(&CodeOwner::prepare, &owner, evPrepareSave));
  WindowGuard guard(form);

  type(doc->pWinName, "Ann");
  type(doc->pWinCity, "Ottawa");
  // The first write stores the patient as 100 and stops at the taken C1. Retry fails there again,
  // and Cancel ends it. Had the retry added the patient anew, there would be two rows, the second
  // numbered 101.
  answerBox(Message::kCommandRetry);
  answerBox(Message::kCommandCancel);
  command(form, kSave);
  h.pumpPending();
  ASSERT_EQ(boxTitles.size(), 2u);
  EXPECT_EQ(boxTitles[1], "Problem Detected");
  EXPECT_EQ(data.rows(), 1) << "writing again completed the same patient";
  EXPECT_EQ(text(doc->pWinKey), "100") << "the key the patient got is on screen";
  EXPECT_EQ(form->compareRecord(), 0) << "the record is not complete yet";

  // C2 is free, so this save finishes the waiting record: no third box, still one row, and the
  // record now counts as loaded.
  owner.code = "C2";
  command(form, kSave);
  h.pumpPending();
  EXPECT_EQ(boxTitles.size(), 2u);
  EXPECT_EQ(data.rows(), 1);
  EXPECT_EQ(data.nameOf("100"), "Ann");
  EXPECT_EQ(form->compareRecord(), 1);
  EXPECT_TRUE(guard.alive());
}

// The number the new record got belongs to another patient already: the
// write stops at the patient table, and writing again takes a new number
// and leaves the other patient alone.
TEST_F(FormTest, NewRecordWhoseNumberWasTakenIsNumberedAgain) {
  const std::string ann = data.add("Ann", "Ottawa");
  Dialog* form = newForm();
  auto* frame = static_cast<FormFrame*>(h.window());
  // Adding Ann used 100, so after is 101. Setting next back to 100 makes the form's first write
  // draw Ann's number and fail, and the retry draw 101 and succeed, which is why one box is
  // expected.
  const long after = frame->next;
  frame->next = std::stol(ann);
  type(doc->pWinName, "Bob");
  type(doc->pWinCity, "Perth");
  answerBox(Message::kCommandRetry);
  command(form, kSave);
  h.pumpPending();
  EXPECT_EQ(boxTitles, std::vector<std::string>{"Problem Detected"});
  EXPECT_EQ(data.nameOf(ann), "Ann");
  EXPECT_EQ(data.rows(), 2);
  EXPECT_EQ(text(doc->pWinKey), std::to_string(after)) << "numbered again";
  EXPECT_EQ(data.nameOf(std::to_string(after)), "Bob");
}

// OK pressed again while its own question is on screen does nothing: the
// first OK is still running.
TEST_F(FormTest, OkPressedAgainWhileItsQuestionIsUpIsRefused) {
  Dialog* form = newForm();
  WindowGuard guard(form);
  type(doc->pWinCity, "Ottawa");
  int busyDuringBox = 0;
  // answerBox cannot be used here, since the second OK has to be given while the box is open.
  // Retry is posted, not sent, so it reaches the box only after this handler has returned.
  h.answerModal([&](Window* box) {
    boxTitles.push_back(text(box));
    busyDuringBox = form->busy;
    command(form, kOk);
    PostMessageA(box->hWnd, WM_COMMAND, MAKEWPARAM(Message::kCommandRetry, 0), 0);
  });
  command(form, kOk);
  h.pumpPending();
  EXPECT_EQ(boxTitles, std::vector<std::string>{"Required field not entered"}) << "no second save ran";
  EXPECT_EQ(busyDuringBox, 1);
  ASSERT_TRUE(guard.alive());
  EXPECT_EQ(form->busy, 0);
  EXPECT_EQ(data.rows(), 0);
}

namespace {

// noteQuestion is a plain function with no object to keep titles in, so they are collected here
// and the test clears them before use.
std::vector<std::string> dataQuestions;

int noteQuestion(const char*, const char* title, int, int) {
  dataQuestions.push_back(title);
  return Question::answerOk;
}

}  // namespace

// A patient who still has claims may not be deleted: the view's delete rule
// says so in its own message and the form asks nothing more.
TEST_F(FormTest, DeleteRuleRefusesAPatientWithClaims) {
  const std::string ann = data.add("Ann", "Ottawa");
  const std::string claims = data.folder->path("CLAIM");
  const xbase::FieldSpec columns[] = {{"KEY", 'C', 10, 0}, {"PATIENT", 'C', 10, 0}};
  const xbase::TagSpec tags[] = {{"KEY", "KEY", false, false}, {"PATIENT", "PATIENT", false, false}};
  xbase::createTable(claims.c_str(), columns, tags);
  {
    constexpr long kChar = Link::linkCharacter;
    Vue v = makeView({{0, kChar | Link::linkAutoKey, 0, 0}, {1, kChar, 1, 0}}, {claims});
    Record claim;
    // Column 1 of the claim holds the patient's key, which makes this row a claim of Ann's.
    claim.setString(String(ann.c_str()), 1);
    VueCode code = vcOk;
    int field = -1;
    String key("K1");
    v.write(claim, code, field, key, nullptr);
    ASSERT_EQ(code, vcOk);
  }
  Dialog* form = newForm();
  String rules(claims.c_str());
  // The rule is set on the form's own view, because that is the one its delete goes through.
  form->vue.setDeleteInfo(rules, 1, 1, 0);
  WindowGuard guard(form);
  Event e(0, 0, 0);
  form->doFirst(e);
  dataQuestions.clear();
  // The answerer is shared by the whole program, so the previous one is put back after the delete.
  // No ASSERT stands in between, since a failing one would leave the test before the restore.
  const Question::Answerer previous = Question::setAnswerer(noteQuestion);
  command(form, kDelete);
  h.pumpPending();
  Question::setAnswerer(previous);
  EXPECT_EQ(dataQuestions, std::vector<std::string>{"No Deleting Record"});
  EXPECT_TRUE(boxTitles.empty()) << "no question of the form's own";
  EXPECT_EQ(doc->raised[evDoDelete], 0);
  EXPECT_TRUE(guard.alive());
  EXPECT_EQ(data.nameOf(ann), "Ann");
}

// Retry after a refused save puts the focus on the field that failed,
// whether the view or the owner refused; a refusal that names no field
// leaves the focus where it was.
TEST_F(FormTest, RetryPutsTheFocusOnTheFailingField) {
  Dialog* form = newForm();
  type(doc->pWinCity, "Ottawa");
  // The focus starts on a field other than the failing one, so that a move to the name can be told
  // from no move.
  doc->pWinCity->setFocus();
  ASSERT_EQ(Qel::pWinFocus, doc->pWinCity);
  answerBox(Message::kCommandRetry);
  command(form, kOk);
  h.pumpPending();
  EXPECT_EQ(lastBoxTitle(), "Required field not entered") << "the view refused the empty name";
  EXPECT_EQ(Qel::pWinFocus, doc->pWinName);

  type(doc->pWinName, "Ann");
  // Each case gives a refusal, the control that has the focus before it and the one that must have
  // it after. Code vcInvalid with field 2, for example, starts on the key and must end on the
  // city; field -1 starts and ends on the city.
  const struct {
    VueCode code;
    int field;
    Window* Document::* start;
    Window* Document::* expected;
  } cases[] = {{vcUnique, 0, &Document::pWinCity, &Document::pWinKey},
               {vcInvalid, 2, &Document::pWinKey, &Document::pWinCity},
               {vcRequired, 1, &Document::pWinCity, &Document::pWinName},
               {vcRelated, -1, &Document::pWinCity, &Document::pWinCity},
               {vcFocusOnly, 0, &Document::pWinName, &Document::pWinKey}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    (doc->*c.start)->setFocus();
    ASSERT_EQ(Qel::pWinFocus, doc->*c.start);
    doc->refuseWith = c.code;
    doc->refuseField = c.field;
    // The focus-only refusal opens no box, so an answer queued for it would be left over and fail
    // the count at the end.
    if (c.code != vcFocusOnly) answerBox(Message::kCommandRetry);
    EXPECT_EQ(form->saveRecord(), 0);
    EXPECT_EQ(Qel::pWinFocus, doc->*c.expected);
  }
  EXPECT_EQ(h.modalAnswersLeft(), 0);
  EXPECT_EQ(data.rows(), 0);
}

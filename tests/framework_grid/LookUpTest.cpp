#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/Iter.h"
#include "framework/core/List.h"
#include "framework/core/Qel.h"
#include "framework/ui/LookUp.h"
#include "framework/ui/Message.h"
#include "tests/framework_grid/GridFixture.h"

namespace {

class PickList : public GridTest {
 protected:
  // A pick list over PEOPLE with key and name columns of the given widths.
  LookUp* makeLookUp(unsigned long options, int keyWidth = 80, int nameWidth = 120) {
    Attr attr(nullptr, Rect(static_cast<std::int16_t>(0x8000), 0, 0, 0), String(), 0, static_cast<long>(options));
    CallBack none;
    auto* list = new LookUp(attr, none);
    view = peopleView();
    list->setVue(view);
    makeColumn("Key", Field::kindTextAlt, 0, keyWidth);
    makeColumn("Name", Field::kindTextAlt, 1, nameWidth);
    list->makeFields(columns);
    list->setWindowText("People");
    list->showWindow(1);
    return list;
  }
  // Runs the list; before the modal loop starts, act(list) plays the user.
  int run(LookUp* list, const char* search, const std::function<void(LookUp*)>& act) {
    h.answerModal([act](Window* w) { act(static_cast<LookUp*>(w)); });
    String text(search);
    return list->begModalLookUp(chosen, selected, text);
  }
  static void post(LookUp* list, int command) { PostMessageA(list->hWnd, WM_COMMAND, MAKEWPARAM(command, 0), 0); }
  std::vector<std::string> selectedKeys() {
    std::vector<std::string> out;
    std::unique_ptr<Iter> iter(selected.newIter());
    if (!iter) return out;
    iter->pContainer = &selected;
    iter->init(1);
    while (Object* o = iter->getpObjectPostIterate(1)) out.push_back(static_cast<Record*>(o)->getString(0).pText());
    return out;
  }
  static void clickRow(LookUp* list, int row, WPARAM keys) {
    auto* grid = static_cast<Table*>(list->pTable);
    const Rect cell = grid->rowAndCol2Rect(1, row);
    SendMessageA(grid->hWnd, WM_LBUTTONDOWN, MK_LBUTTON | keys, MAKELPARAM(cell.x + 2, cell.y + 2));
    SendMessageA(grid->hWnd, WM_LBUTTONUP, keys, MAKELPARAM(cell.x + 2, cell.y + 2));
  }

  Vue view;
  Record chosen;
  List selected{1};
};

// What the list looked like once the refusal's box had been answered.
struct AfterRefusal {
  HWND list = nullptr;
  bool open = false;
};
AfterRefusal afterRefusal;

// Runs when the queue is idle again after the box: notes the list's state
// and cancels it.
void CALLBACK lookAndCancel(HWND window, UINT, UINT_PTR id, DWORD) {
  KillTimer(window, id);
  const bool exists = IsWindow(afterRefusal.list) != 0;
  afterRefusal.open = exists && *Qel::pWinModal() && (*Qel::pWinModal())->hWnd == afterRefusal.list;
  if (exists) PostMessageA(afterRefusal.list, WM_COMMAND, MAKEWPARAM(LookUp::kCommandCancel, 0), 0);
}

}  // namespace

// Each button's answer with the record and list it leaves; the list is
// positioned on the search text unless the options say otherwise.
TEST_F(PickList, EachButtonGivesItsAnswer) {
  createPeople(20);
  struct Case {
    const char* name;
    unsigned long options;
    int command;
    int answer;
    std::string chosen;
    std::vector<std::string> selected;
    int then = 0;
  };
  // A list not positioned has no current row: OK is refused there, the list
  // stays open and the Cancel after it answers.
  const Case cases[] = {
      {"OK", 0, LookUp::kCommandOk, LookUp::kAnswerOk, key(5), {key(5)}},
      {"Cancel", 0, LookUp::kCommandCancel, LookUp::kAnswerCancel, "", {}},
      {"Clear", 0, LookUp::kCommandClear, LookUp::kAnswerOk, "", {}},
      {"Add", 0, LookUp::kCommandAdd, LookUp::kAnswerAdd, "", {}},
      {"Add refused", LookUp::kNoAdd, LookUp::kCommandAdd, LookUp::kAnswerCancel, "", {}},
      {"View", LookUp::kViewMode, LookUp::kCommandClear, LookUp::kAnswerView, key(5), {}},
      {"Not positioned", LookUp::kNoPosition, LookUp::kCommandOk, LookUp::kAnswerCancel, "", {}, LookUp::kCommandCancel},
  };
  for (const Case& c : cases) {
    columns = Array(1);
    LookUp* list = makeLookUp(c.options);
    EXPECT_EQ(std::string(list->getWindowText().pText()), "Lookup: People");
    EXPECT_EQ(list->pWinAdd == nullptr, (c.options & LookUp::kNoAdd) != 0) << c.name;
    const int answer = run(list, key(5).c_str(), [&](LookUp* l) {
      post(l, c.command);
      if (c.then) post(l, c.then);
    });
    EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_EQ(std::string(chosen.getString(0).pText()), c.chosen) << c.name;
    EXPECT_EQ(selectedKeys(), c.selected) << c.name;
    h.pumpPending();
  }
  EXPECT_EQ(h.modalAnswersLeft(), 0);
}

// Enter with no row current says so in a box of the list's text and leaves
// the list open for a row to be chosen.
TEST_F(PickList, AChoiceWithoutARowIsRefusedAndTheListStaysOpen) {
  createPeople(20);
  columns = Array(1);
  LookUp* list = makeLookUp(LookUp::kNoPosition);
  list->setNoSelectionText("No Selection");
  afterRefusal = AfterRefusal{list->hWnd};
  std::vector<std::string> boxTexts;
  const int answer = run(list, "", [&](LookUp* l) {
    h.answerModal([&](Window* box) {
      boxTexts.push_back(box->getWindowText().pText());
      PostMessageA(box->hWnd, WM_COMMAND, MAKEWPARAM(Message::kCommandOk, 0), 0);
      SetTimer(afterRefusal.list, 1, 10, lookAndCancel);
    });
    l->pTable->setFocus();
    PostMessageA(l->pTable->hWnd, WM_KEYDOWN, static_cast<WPARAM>(VK_RETURN), 1);
  });
  EXPECT_EQ(boxTexts, std::vector<std::string>{"No Selection"});
  EXPECT_TRUE(afterRefusal.open) << "the list stays open after the box";
  EXPECT_EQ(answer, +LookUp::kAnswerCancel);
  EXPECT_TRUE(chosen.isBlank());
  h.pumpPending();
  EXPECT_EQ(h.modalAnswersLeft(), 0);
}

TEST_F(PickList, AMultiSelectionReturnsEverySelectedRow) {
  createPeople(20);
  LookUp* list = makeLookUp(LookUp::kMultiSelect);
  const int answer = run(list, "", [&](LookUp* l) {
    clickRow(l, 1, 0);
    clickRow(l, 3, MK_CONTROL);
    clickRow(l, 4, MK_SHIFT);
    post(l, LookUp::kCommandOk);
  });
  EXPECT_EQ(answer, +LookUp::kAnswerOk);
  EXPECT_EQ(std::string(chosen.getString(0).pText()), key(5)) << "the current row is the last one clicked";
  std::vector<std::string> keysSelected = selectedKeys();
  std::sort(keysSelected.begin(), keysSelected.end());
  EXPECT_EQ(keysSelected, (std::vector<std::string>{key(2), key(4), key(5)}));
}

TEST_F(PickList, ADoubleClickedRowIsChosen) {
  createPeople(20);
  LookUp* list = makeLookUp(0);
  const int answer = run(list, "", [&](LookUp* l) {
    auto* grid = static_cast<Table*>(l->pTable);
    const Rect cell = grid->rowAndCol2Rect(0, 6);
    SendMessageA(grid->hWnd, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(cell.x + 2, cell.y + 2));
  });
  EXPECT_EQ(answer, +LookUp::kAnswerOk);
  EXPECT_EQ(std::string(chosen.getString(0).pText()), key(7));
}

// In an application window that is not maximised the pick list stays
// where it was put while its columns size it.
TEST_F(PickList, KeepsItsPlaceWhileItsColumnsSizeIt) {
  createPeople(3);
  MoveWindow(h.applicWindow(), 60, 40, 700, 500, TRUE);
  POINT origin{0, 0};
  ClientToScreen(h.applicWindow(), &origin);
  ASSERT_GT(origin.x, 0);
  struct Case {
    int x, y;
    int wantX, wantY;
  };
  const Case cases[] = {{0x8000, 0, 220, 150}, {30, 20, 30, 20}};
  for (const Case& c : cases) {
    columns = Array(1);
    Attr attr(nullptr, Rect(static_cast<std::int16_t>(c.x), static_cast<std::int16_t>(c.y), 0, 0), String());
    CallBack none;
    auto* list = new LookUp(attr, none);
    view = peopleView();
    list->setVue(view);
    makeColumn("Key", Field::kindTextAlt, 0, 80);
    makeColumn("Name", Field::kindTextAlt, 1, 120);
    list->makeFields(columns);
    const Rect r = list->getWindowRect();
    EXPECT_EQ(r.x, c.wantX);
    EXPECT_EQ(r.y, c.wantY);
    RECT screen{};
    GetWindowRect(list->hWnd, &screen);
    EXPECT_EQ(screen.left, origin.x + c.wantX);
    EXPECT_EQ(screen.top, origin.y + c.wantY);
    list->close();
  }
}

// The buttons share the grid's width: OK and Cancel at most 65 wide, the
// middle ones 40 with Add (65 without), gaps of at least 3.
TEST_F(PickList, TheButtonsShareTheGridsWidth) {
  createPeople(3);
  struct Case {
    unsigned long options;
    int keyWidth, nameWidth;
  };
  const Case cases[] = {{0, 80, 120}, {LookUp::kNoAdd, 80, 120}, {0, 40, 40}, {LookUp::kNoAdd, 30, 30}};
  for (const Case& c : cases) {
    columns = Array(1);
    LookUp* list = makeLookUp(c.options, c.keyWidth, c.nameWidth);
    auto* grid = static_cast<Table*>(list->pTable);
    const int w = grid->getTableMaxWidth();
    const int middle = list->pWinAdd ? 2 : 1;
    const int v = list->pWinAdd ? 40 : 65;
    const int outer = std::min(65, (w - v * middle - 3 * (middle + 2) + 3) / 2);
    const int gap = std::max(3, (w - 2 * outer - v * middle) / (middle + 1));
    const Rect ok = list->pWinOk->getWindowRect();
    const Rect cancel = list->pWinCancel->getWindowRect();
    EXPECT_EQ(ok.x, 4);
    EXPECT_EQ(ok.width, outer);
    EXPECT_EQ(cancel.width, outer);
    EXPECT_EQ(list->pWinClear->getWindowRect().width, v);
    EXPECT_EQ(cancel.x, 4 + outer + (v + gap) * middle + gap) << "width " << w;
    EXPECT_EQ(grid->getWindowRect().width, w);
    EXPECT_EQ(list->getWindowRect().width, w + 2 * GetSystemMetrics(SM_CXDLGFRAME) + 9);
    list->close();
    h.pumpPending();
  }
}

TEST_F(PickList, EnterChoosesAndEscapeCancels) {
  createPeople(20);
  struct Case {
    int key;
    int answer;
    std::string chosen;
  };
  const Case cases[] = {{VK_RETURN, LookUp::kAnswerOk, key(9)}, {VK_ESCAPE, LookUp::kAnswerCancel, ""}};
  for (const Case& c : cases) {
    columns = Array(1);
    LookUp* list = makeLookUp(0);
    const int answer = run(list, key(9).c_str(), [&](LookUp* l) {
      l->pTable->setFocus();
      PostMessageA(l->pTable->hWnd, WM_KEYDOWN, static_cast<WPARAM>(c.key), 1);
    });
    EXPECT_EQ(answer, c.answer) << "key " << c.key;
    EXPECT_EQ(std::string(chosen.getString(0).pText()), c.chosen) << "key " << c.key;
    h.pumpPending();
  }
}

// A list without a search row gives the focus to its grid, so that Tab and
// the arrows stay in the list and never fall through to the window behind.
TEST_F(PickList, WithoutASearchRowTheGridHasTheFocus) {
  createPeople(5);
  LookUp* list = makeLookUp(LookUp::kNoSearchRow);
  bool onGrid = false;
  run(list, "", [&](LookUp* l) {
    UpdateWindow(l->hWnd);
    onGrid = Qel::pWinFocus != nullptr && Qel::pWinFocus == l->pTable;
    post(l, LookUp::kCommandCancel);
  });
  EXPECT_TRUE(onGrid);
}

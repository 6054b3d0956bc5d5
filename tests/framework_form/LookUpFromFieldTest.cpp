#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/MdiClient.h"
#include "framework/core/Qel.h"
#include "framework/ui/Field.h"
#include "framework/ui/LookUp.h"
#include "framework/ui/Table.h"
#include "tests/framework_form/FormFixture.h"

namespace {

constexpr unsigned long kLookUpKind = 0x03000000UL;

// The program's lookup dispatcher as far as a form needs it: a real pick
// list over the patients, searched by name, opened for the field the form
// names; the chosen name goes into that field.
class Dispatcher : public Object {
 public:
  void lookUp(Event&) {
    ++asked;
    Window* field = nullptr;
    long flags = 0;
    int table = 0, related = 0;
    pForm->getLookUpInfo(field, flags, table, related);
    Attr attr(nullptr, Rect(static_cast<std::int16_t>(0x8000), 0, 0, 0), String());
    CallBack none;
    auto* list = new LookUp(attr, none);
    list->setVue(vue);
    columns = Array(1);
    Attr keyAttr(nullptr, Rect(0, 0, 60, 19), String("Key"));
    columns.insert(new Field(keyAttr, none, static_cast<long>(Field::kindTextAlt), 0, ClassType(0), 0));
    Attr nameAttr(nullptr, Rect(0, 0, 140, 19), String("Name"));
    auto* name = new Field(nameAttr, none,
                           static_cast<long>(Field::kindTextAlt | Field::flagSearchEdit | Field::flagInitialFocus), 1,
                           ClassType(0), 0);
    columns.insert(name);
    list->makeFields(columns);
    GetWindowRect(list->hWnd, &listPlace);
    if (field) fieldPlace = screenRect(*field);
    pWinSearch = name->pWin;
    searchText = pWinSearch ? pWinSearch->getWindowText().pText() : "(no search edit)";
    list->setWindowText("Patients");
    list->showWindow(1);
    // A typed key searches by itself; otherwise the field's text is searched.
    String search = Qel::pStringAutoLookUp ? *Qel::pStringAutoLookUp : String();
    if (search.length() == 0 && field) search = field->getWindowText();
    Record chosen;
    List selected(1);
    answer = list->begModalLookUp(chosen, selected, search);
    if (answer == LookUp::kAnswerOk && field) field->setWindowText(chosen.getString(1).pText());
  }

  static RECT screenRect(Window& w) {
    RECT r = w.plus(w.getClientRect()).getRECT();
    MapWindowPoints(w.hWnd, nullptr, reinterpret_cast<POINT*>(&r), 2);
    return r;
  }

  Dialog* pForm = nullptr;
  RECT listPlace{};
  RECT fieldPlace{};
  Vue vue;
  Array columns{1};
  Window* pWinSearch = nullptr;
  std::string searchText;
  int asked = 0;
  int answer = -1;
};

// The columns of an editing grid, which answers yes to editing.
struct GridColumns : Object {
  void yes(Event& e) { e.handled = 1; }
  Array columns{1};
};

// What the pick list showed while it was up, read once it has painted.
struct WhileUp {
  static void check(HWND list) {
    focusOnSearch = Qel::pWinFocus != nullptr && Qel::pWinFocus == pWinSearch;
    PostMessageA(list, WM_COMMAND, MAKEWPARAM(LookUp::kCommandOk, 0), 0);
  }
  static inline Window* pWinSearch = nullptr;
  static inline bool focusOnSearch = false;
};

// Opens lookups from a control being edited, once by a typed key and once by
// a double click: each time a real pick list comes up with the typed key in
// its search edit, and when it closes the control has the focus and its
// system edit back, with the chosen name in it. make builds the form, hooks
// the dispatcher to the window that asks and answers the control.
class LookUpFromField : public FormTest {
 protected:
  void runLookUps(const std::function<Window*(Dispatcher&)>& make) {
    data.add("Ann Archer", "Ottawa");
    data.add("Bob Brown", "Perth");
    struct Case {
      const char* name;
      std::function<void(Window* control)> ask;
      std::string search;
    };
    const Case cases[] = {
        {"typed key", [](Window* c) { kvo::test::GuiHarness::send(c->hWnd, WM_KEYDOWN, 'B', 1); }, "B"},
        {"double click",
         [](Window* c) { kvo::test::GuiHarness::send(c->hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3)); }, ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.name);
      Dispatcher dispatcher;
      dispatcher.vue = data.view();
      Window* control = make(dispatcher);
      ASSERT_NE(control, nullptr);
      Dialog* form = dispatcher.pForm;
      control->setWindowText("Bob");
      control->setFocus();
      h.pumpPending();
      ASSERT_EQ(Qel::pWinFocus, control);
      ASSERT_NE(control->hWnd, form->hWnd) << "the control edits in a system edit of its own";

      h.answerModal([&dispatcher](Window* list) {
        WhileUp::pWinSearch = dispatcher.pWinSearch;
        WhileUp::focusOnSearch = false;
        static HWND up = nullptr;
        up = list->hWnd;
        SetTimer(nullptr, 0, 100, [](HWND, UINT, UINT_PTR id, DWORD) {
          KillTimer(nullptr, id);
          WhileUp::check(up);
        });
      });
      c.ask(control);
      h.pumpPending();

      EXPECT_EQ(dispatcher.asked, 1);
      EXPECT_EQ(dispatcher.answer, +LookUp::kAnswerOk);
      EXPECT_EQ(dispatcher.searchText, c.search) << "the typed key is in the list's search edit";
      EXPECT_TRUE(WhileUp::focusOnSearch) << "the search edit had the focus while the list was up";
      EXPECT_EQ(Qel::pWinFocus, control) << "the focus came back to the control";
      EXPECT_EQ(form->getpWinMdiFocus(), control);
      EXPECT_EQ(GetFocus(), control->hWnd);
      EXPECT_NE(control->hWnd, form->hWnd) << "the control edits again";
      EXPECT_EQ(text(control), "Bob Brown") << "the chosen name is in the control";
      expectBesideTheField(dispatcher);
      listAbove.push_back(dispatcher.listPlace.bottom <= dispatcher.fieldPlace.top);
      if (form->pTable) form->pTable->removeCallBacks();
      form->removeCallBacks();
      form->close();
      h.pumpPending();
    }
    EXPECT_EQ(h.modalAnswersLeft(), 0);
  }
  // The list opened just below the field (or above it) and inside the
  // documents' area.
  void expectBesideTheField(const Dispatcher& d) {
    const RECT& list = d.listPlace;
    const RECT& field = d.fieldPlace;
    EXPECT_TRUE(list.top >= field.bottom || list.bottom <= field.top) << "the list leaves the field in sight";
    EXPECT_LE(std::min(std::abs(list.top - field.bottom), std::abs(field.top - list.bottom)), 4) << "next to it";
    HWND documents = MdiClient::handle();
    RECT area{};
    GetClientRect(documents, &area);
    MapWindowPoints(documents, nullptr, reinterpret_cast<POINT*>(&area), 2);
    EXPECT_GE(list.left, area.left);
    EXPECT_GE(list.top, area.top);
    EXPECT_LE(list.right, area.right);
    EXPECT_LE(list.bottom, area.bottom);
  }

  // A form with an edit whose lookups go to the dispatcher; answers the edit.
  Window* formEdit(Dispatcher& dispatcher) {
    Field* looked = nullptr;
    Dialog* form = newForm(Dialog::kDataDocument, false, [&looked](Array& fields) {
      CallBack none;
      Attr attr(nullptr, Rect(80, 96, 160, 20), String());
      looked = new Field(attr, none,
                         static_cast<long>(Field::kindText | kLookUpKind) | static_cast<long>(Field::flagAutoLookUp),
                         1, ctEdit);
      fields.insert(looked);
    });
    dispatcher.pForm = form;
    form->insertCallBack(CallBack(&Dispatcher::lookUp, &dispatcher, evDoLookUp));
    return looked->pWin;
  }

  std::vector<std::unique_ptr<GridColumns>> grids;
  // For each lookup run, whether its list opened above the field.
  std::vector<bool> listAbove;
};

}  // namespace

TEST_F(LookUpFromField, AFormsEditOpensARealLookUp) {
  runLookUps([this](Dispatcher& dispatcher) { return formEdit(dispatcher); });
}

// With no room below the field the list opens above it.
TEST_F(LookUpFromField, AFieldNearTheBottomGetsItsListAbove) {
  runLookUps([this](Dispatcher& dispatcher) {
    Window* edit = formEdit(dispatcher);
    RECT area{};
    GetClientRect(MdiClient::handle(), &area);
    Rect place = dispatcher.pForm->getWindowRect();
    place.y = static_cast<std::int16_t>(area.bottom - place.height);
    dispatcher.pForm->moveWindow(place);
    return edit;
  });
  EXPECT_EQ(listAbove, (std::vector<bool>{true, true}));
}

TEST_F(LookUpFromField, AGridCellBeingEditedOpensARealLookUp) {
  runLookUps([this](Dispatcher& dispatcher) -> Window* {
    Dialog* form = newForm(Dialog::kDataDocument, false, [](Array& fields) {
      CallBack none;
      Attr attr(nullptr, Rect(10, 96, 330, 100), String(), 0,
                static_cast<long>(Table::kFramed | Table::kTopTitles | Table::kWholeRow | Table::kEditMode));
      fields.insert(new Field(attr, none, Field::kindNone, 0, ctTable));
    });
    dispatcher.pForm = form;
    Window* grid = form->pTable;
    if (!grid) return nullptr;
    grids.push_back(std::make_unique<GridColumns>());
    GridColumns& g = *grids.back();
    grid->insertCallBack(CallBack(&GridColumns::yes, &g, evTableOkEdit));
    grid->insertCallBack(CallBack(&Dispatcher::lookUp, &dispatcher, evDoLookUp));
    grid->setVue(dispatcher.vue);
    CallBack none;
    Attr keyAttr(nullptr, Rect(0, 0, 60, 19), String("Key"));
    g.columns.insert(new Field(keyAttr, none, static_cast<long>(Field::kindTextAlt), 0, ctEdit));
    Attr nameAttr(nullptr, Rect(0, 0, 140, 19), String("Name"));
    auto* name = new Field(nameAttr, none,
                           static_cast<long>(Field::kindTextAlt | kLookUpKind) |
                               static_cast<long>(Field::flagAutoLookUp),
                           1, ctEdit);
    g.columns.insert(name);
    grid->makeFields(g.columns);
    grid->showWindow(1);
    h.pumpPending();
    return name->pWin;
  });
}

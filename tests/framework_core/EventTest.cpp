/*
 * Checks that an Event keeps its parameters and that a CallBack carries it to a method of a
 * receiver. The Event travels by reference, so a receiver answers by writing its handled flag or
 * result. The raise helper walks a List for one event number and sets the flag before each call,
 * so what remains afterwards is the answer of the last matching callback. Receivers record
 * messages and flags, which lets the tests check order and values.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <memory>
#include <vector>

#include "framework/core/CallBack.h"
#include "framework/core/Iter.h"
#include "framework/core/List.h"
#include "framework/core/String.h"

namespace {

// A receiver that records its calls and answers with a preset flag.
class Receiver : public Object {
 public:
  explicit Receiver(int answer = 1) : answer(answer) {}
  // Overwrites the flag the caller preset, so an answer of 0 can be told from a callback that
  // never ran under raise.
  void take(Event& e) {
    calls.push_back(static_cast<int>(e.message));
    e.handled = static_cast<std::int16_t>(answer);
  }
  // Reads the flag without changing it, so the value set by the caller survives the call.
  void look(Event& e) { seen.push_back(e.handled); }
  int answer;
  std::vector<int> calls;
  std::vector<int> seen;
};

class Derived : public Receiver {
 public:
  virtual void overridable(Event& e) { e.result = 1; }
};

class MoreDerived : public Derived {
 public:
  void overridable(Event& e) override { e.result = 2; }
};

// Raises event number n the way the windows do: the flag is set just before
// each callback registered for n, in registration order; the last answer counts.
void raise(List& callbacks, CallBackEvent n, Event& e) {
  // The probe needs no operation or object, because callbacks compare by event number alone.
  CallBack probe(nullptr, nullptr, n);
  std::unique_ptr<Iter> iter(callbacks.newIter());
  iter->pContainer = &callbacks;
  iter->pProbe = &probe;
  iter->init(1);
  // A null result ends the walk. With no match the body never runs and the event stays untouched.
  while (Object* found = iter->getpObjectPostIterate(1)) {
    e.handled = 1;
    // The cast is unchecked, so the list must hold nothing but CallBack objects.
    static_cast<CallBack*>(found)->doCallBack(e);
  }
}

}  // namespace

TEST(Event, ConstructionAndPackedPoints) {
  Event e(WM_LBUTTONDOWN, 7, MAKELPARAM(16, 32));
  EXPECT_EQ(e.message, static_cast<unsigned>(WM_LBUTTONDOWN));
  EXPECT_EQ(e.wParam, 7u);
  EXPECT_EQ(e.modifier, 0);
  EXPECT_EQ(e.key, 0);
  EXPECT_EQ(e.handled, 0);
  EXPECT_EQ(e.result, 0);
  EXPECT_EQ(e.loParam2(), 16);
  EXPECT_EQ(e.hiParam2(), 32);
  const Point p = e.point();
  EXPECT_EQ(p.x, 16);
  EXPECT_EQ(p.y, 32);

  Event synthetic(0, 0, 0);
  // -5 is stored as the 16-bit word 0xFFFB and must be read back as signed, or it would come out
  // as 65531.
  synthetic.setPoint(Point(-5, 300));
  EXPECT_EQ(synthetic.loParam2(), -5);
  EXPECT_EQ(synthetic.hiParam2(), 300);
  EXPECT_EQ(synthetic.point().x, -5);
  EXPECT_EQ(synthetic.pWin(), nullptr);
}

TEST(Event, WideParametersCarryPointers) {
  int target = 0;
  // On 64-bit Windows an address fills the whole parameter; any 32-bit step in between would cut
  // it.
  Event e(0, reinterpret_cast<WPARAM>(&target), reinterpret_cast<LPARAM>(&target));
  EXPECT_EQ(reinterpret_cast<int*>(e.lParam), &target);
  EXPECT_EQ(reinterpret_cast<int*>(e.wParam), &target);
}

TEST(CallBack, CallsTheBoundOperation) {
  Receiver r(1);
  CallBack cb(&Receiver::take, &r, evClicked);
  Event e(3, 0, 0);
  cb.doCallBack(e);
  ASSERT_EQ(r.calls.size(), 1u);
  EXPECT_EQ(e.handled, 1);
  CallBack copy(cb);
  copy.doCallBack(e);
  EXPECT_EQ(r.calls.size(), 2u);
  EXPECT_EQ(copy.event, evClicked);
  EXPECT_EQ(copy.pObject, &r);
}

TEST(CallBack, VirtualOperationsDispatchOnTheObject) {
  MoreDerived object;
  // The pointer names Derived's operation, but the call is virtual, so the override runs and
  // leaves 2, not 1.
  CallBack cb(&Derived::overridable, &object, evPaint);
  Event e;
  cb.doCallBack(e);
  EXPECT_EQ(e.result, 2);
}

TEST(CallBack, WithoutObjectItIsInert) {
  // With a null object the call is skipped and the event keeps all its values.
  CallBack inert(&Receiver::take, nullptr, evIdle);
  Event e(1, 2, 3);
  e.handled = 1;
  e.result = 9;
  inert.doCallBack(e);
  EXPECT_EQ(e.handled, 1);
  EXPECT_EQ(e.result, 9);
  EXPECT_EQ(e.message, 1u);
  CallBack empty;
  empty.doCallBack(e);
  EXPECT_EQ(e.handled, 1);
  Receiver later(0);
  // The object is looked at when the call is made, not at construction, so setting it later brings
  // the callback to life.
  inert.pObject = &later;
  inert.doCallBack(e);
  EXPECT_EQ(later.calls.size(), 1u);
}

TEST(CallBack, ComparesAndHashesByEventNumber) {
  Receiver r;
  CallBack five(&Receiver::take, &r, evCommand);
  // A different operation and a null object still compare equal, since only the event number
  // counts.
  CallBack otherFive(&Receiver::look, nullptr, evCommand);
  CallBack keyDown(&Receiver::take, &r, evKeyDown);
  EXPECT_EQ(five.compare(&otherFive), 0);
  EXPECT_EQ(five.compare(&keyDown), -1);
  EXPECT_EQ(keyDown.compare(&five), 1);
  String notACallBack("x");
  EXPECT_EQ(five.compare(&notACallBack), -1);
  EXPECT_EQ(five.compare(nullptr), -1);
  EXPECT_EQ(keyDown.hash(), 59u);
  EXPECT_EQ(five.isA(ctCallBack), 1);
  EXPECT_EQ(five.isA(ctObject), 0);
}

TEST(CallBack, AnswerProtocolLastCallbackCounts) {
  Receiver refuses(1);
  Receiver allows(0);
  Receiver other(1);
  List callbacks;
  callbacks.insert(new CallBack(&Receiver::take, &refuses, evOkClose));
  callbacks.insert(new CallBack(&Receiver::take, &other, evOkSave));
  callbacks.insert(new CallBack(&Receiver::take, &allows, evOkClose));

  Event close;
  // The flag goes 1, refuses writes 1, the flag is set to 1 again, allows writes 0. The evOkSave
  // callback in between is skipped.
  raise(callbacks, evOkClose, close);
  EXPECT_EQ(close.handled, 0) << "the form may close: the last answer counts";
  EXPECT_EQ(refuses.calls.size(), 1u);
  EXPECT_EQ(allows.calls.size(), 1u);
  EXPECT_TRUE(other.calls.empty());

  Event unregistered;
  raise(callbacks, evOkDelete, unregistered);
  EXPECT_EQ(unregistered.handled, 0) << "no callback: the flag keeps its value";

  List none;
  Event save;
  raise(none, evOkSave, save);
  EXPECT_EQ(save.handled, 0) << "evOkSave unanswered: the record may not be saved";
}

TEST(CallBack, FlagIsSetBeforeEachCallbackInRegistrationOrder) {
  Receiver first(0);
  Receiver watcher;
  List callbacks;
  callbacks.insert(new CallBack(&Receiver::take, &first, evIdle));
  callbacks.insert(new CallBack(&Receiver::look, &watcher, evIdle));
  callbacks.insert(new CallBack(&Receiver::look, nullptr, evIdle));
  Event idle;
  // The first receiver leaves 0, yet the watcher sees 1. Setting the flag just once before the
  // walk would show it 0.
  raise(callbacks, evIdle, idle);
  ASSERT_EQ(watcher.seen.size(), 1u);
  EXPECT_EQ(watcher.seen[0], 1);
  EXPECT_EQ(idle.handled, 1) << "an inert callback leaves the flag it was given";
}

TEST(CallBackEvent, NumbersAreFixed) {
  // An enumerator added in the middle would shift those after it; these samples along the range
  // would then fail.
  EXPECT_EQ(evDefault, 0);
  EXPECT_EQ(evCommand, 5);
  EXPECT_EQ(evPrepareSave, 21);
  EXPECT_EQ(evOkClose, 34);
  EXPECT_EQ(evOkDelete, 37);
  EXPECT_EQ(evValidate, 44);
  EXPECT_EQ(evIdle, 56);
  EXPECT_EQ(evOkAcceptFocus, 74);
  EXPECT_EQ(evPaintOver, 77);
  EXPECT_EQ(evRasError, 80);
  EXPECT_EQ(evVScroll, 100);
  EXPECT_EQ(evRegisteredMessage, 102);
}

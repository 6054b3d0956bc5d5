#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "app/documents/InboxProcessor.h"
#include "framework/core/Event.h"
#include "framework/core/Object.h"
#include "framework/core/Timer.h"

// The incoming-file processors of the communications station, one per
// kind, and the sweep that gives them their steps: on each tick of the
// processor timer the walk goes from the start of a sweep through the six
// kinds to its end, giving a step to the next processor that has work and
// ending the tick there. A tick that finds every processor done from start
// to end ends the passes: while a transmission cycle runs a new pass
// begins, otherwise the processors are deleted and the timer stops.
class InboxSweep : public Object {
 public:
  // The kinds in the order of the walk: code upgrades, the Ministry's
  // error reports, mail, laboratory results, the placeholder that reads
  // nothing, eligibility responses.
  static constexpr int kKinds = 6;
  static constexpr int kCodeUpgrades = 1;
  static constexpr int kEdtResponses = 2;
  static constexpr int kMail = 3;
  static constexpr int kLabResults = 4;
  static constexpr int kIdle = 5;
  static constexpr int kObecResponses = 6;
  static constexpr int kTickMilliseconds = 500;

  // The frame's processor timer and the position of its walk.
  InboxSweep(Timer& timer, std::int16_t& cursor);
  ~InboxSweep() override;
  InboxSweep(const InboxSweep&) = delete;
  InboxSweep& operator=(const InboxSweep&) = delete;

  // Makes the processor of a kind (1 to 6), set up once; null for a kind
  // that has no processor. The default makes the program's own.
  std::function<std::unique_ptr<InboxProcessor>(int kind)> makeProcessor;
  // 1 while a transmission cycle runs.
  std::function<int()> isTransmitting;

  // Makes the kinds that have no processor, begins a new pass on every
  // one, and starts the timer with the walk at its start.
  void start();
  // Stops the timer and deletes every processor.
  void stop();
  // One tick of the timer.
  void onTick(Event& e);
  void tick();

  int isRunning() const { return isStarted; }
  InboxProcessor* processor(int kind) const;

  static std::unique_ptr<InboxProcessor> makeProgramProcessor(int kind);

 private:
  void walk();

  Timer& timer;
  std::int16_t& cursor;
  std::array<std::unique_ptr<InboxProcessor>, kKinds> processors;
  int isStarted = 0;
  int isInTick = 0;
};

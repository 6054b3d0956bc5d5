/*
 * Shares one timer among the processors: each tick resumes the walk at the cursor, which lives
 * outside this class and counts 0 for the start, 1 to 6 for the kinds and 7 for the end. start
 * creates missing processors and opens a pass, tick guards against re-entry, and walk decides
 * whether to begin another pass or stop.
 */
#include "app/comms/InboxSweep.h"

#include "app/clinical/LabResultProcessor.h"
#include "app/comms/CodeUpgradeProcessor.h"
#include "app/comms/IdleProcessor.h"
#include "app/comms/MailProcessor.h"
#include "app/comms/ObecResponseProcessor.h"
#include "app/comms/SendMail.h"
#include "app/ministry/EdtResponseProcessor.h"
#include "app/ministry/FrameDataFolder.h"
#include "framework/ui/Message.h"

namespace {

constexpr std::int16_t kSweepStart = 0;
constexpr std::int16_t kSweepEnd = 7;

std::unique_ptr<InboxProcessor> labResultProcessor() {
  auto p = std::make_unique<LabResultProcessor>();
  p->dataDirectory = kvo::ministry::frameDataFolder;
  return p;
}

std::unique_ptr<InboxProcessor> codeUpgradeProcessor() {
  auto p = std::make_unique<CodeUpgradeProcessor>();
  p->sendMail = kvo::comms::sendMail;
  return p;
}

}  // namespace

InboxSweep::InboxSweep(Timer& processorTimer, std::int16_t& processorCursor)
    : makeProcessor(makeProgramProcessor), timer(processorTimer), cursor(processorCursor) {}

InboxSweep::~InboxSweep() { stop(); }

std::unique_ptr<InboxProcessor> InboxSweep::makeProgramProcessor(int kind) {
  switch (kind) {
    case kCodeUpgrades: return codeUpgradeProcessor();
    case kEdtResponses: return std::make_unique<EdtResponseProcessor>();
    case kMail: return std::make_unique<MailProcessor>();
    case kLabResults: return labResultProcessor();
    case kIdle: return std::make_unique<IdleProcessor>();
    case kObecResponses: return std::make_unique<ObecResponseProcessor>();
    default: return nullptr;
  }
}

InboxProcessor* InboxSweep::processor(int kind) const {
  if (kind < 1 || kind > kKinds) return nullptr;
  return processors[static_cast<std::size_t>(kind - 1)].get();
}

void InboxSweep::start() {
  for (int kind = 1; kind <= kKinds; ++kind) {
    std::unique_ptr<InboxProcessor>& entry = processors[static_cast<std::size_t>(kind - 1)];
    if (!entry && makeProcessor) {
      entry = makeProcessor(kind);
      // setUp runs once for a new processor, whereas beginPass below runs on every start, also for
      // processors kept from the pass before.
      if (entry) entry->setUp();
      // The lambda reads the sweep's own isTransmitting at each call, so that one may be set after
      // start. The captured pointer stays valid because the sweep owns the processor.
      if (auto* upgrades = dynamic_cast<CodeUpgradeProcessor*>(entry.get()))
        upgrades->isTransmitting = [this] { return isTransmitting && isTransmitting() ? 1 : 0; };
    }
    if (entry) entry->beginPass();
  }
  timer.callBack = CallBack(&InboxSweep::onTick, this, evDefault);
  timer.start(kTickMilliseconds);
  cursor = kSweepStart;
  isStarted = 1;
}

void InboxSweep::stop() {
  cursor = kSweepStart;
  timer.kill();
  for (std::unique_ptr<InboxProcessor>& entry : processors) entry.reset();
  isStarted = 0;
}

void InboxSweep::onTick(Event& e) {
  e.handled = 1;
  tick();
}

// A processor's message box stops the walk until it is closed: the ticks
// that come meanwhile are let go. So do the ticks while any other box or
// modal window is up, so that what a processor asks or tells comes after
// it, on top, and not behind or under it.
void InboxSweep::tick() {
  if (isInTick || Message::isBoxUp()) return;
  isInTick = 1;
  walk();
  isInTick = 0;
}

// If kind 3 still has work, its step ends the tick with the cursor at 4. The next tick goes from 4
// to the end, but as it did not begin at the start it goes round once more from 0; only a full
// round without unfinished work ends the pass.
void InboxSweep::walk() {
  int isGoingOn = 1;
  int isStartedHere = 0;
  int isSweepDone = 0;
  while (isGoingOn) {
    isGoingOn = 0;
    InboxProcessor* selected = nullptr;
    if (cursor == kSweepStart) {
      cursor = 1;
      isStartedHere = 1;
    } else if (cursor >= kSweepEnd) {
      cursor = kSweepStart;
      isSweepDone = isStartedHere;
    } else {
      selected = processors[static_cast<std::size_t>(cursor - 1)].get();
      ++cursor;
    }
    if (selected) {
      if (!selected->isDone()) selected->continueWork();
      // A processor that finishes in this very step lets the walk go on; one with work left ends
      // the tick. Kinds without a processor are passed over.
      isGoingOn = selected->isDone();
    } else {
      isGoingOn = !(isStartedHere && isSweepDone);
    }
  }
  // start and stop come after the loop, when no selected processor is in use any more, because
  // stop deletes them all.
  if (!(isStartedHere && isSweepDone)) return;
  if (isTransmitting && isTransmitting()) {
    start();
  } else {
    stop();
  }
}

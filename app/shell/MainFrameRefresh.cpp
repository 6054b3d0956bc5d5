/*
 * Refreshes the open documents at an interval while the refresh setting is on. A fast timer
 * compares the time of day with a deadline; once that is due, the tick refreshes the documents and
 * plans the next deadline.
 */
#include <cstddef>
#include <memory>
#include <vector>

#include "app/documents/StringIds.h"
#include "app/shell/MainFrame.h"
#include "app/shell/rules/RefreshSchedule.h"
#include "framework/core/Elements.h"
#include "framework/core/IniFile.h"
#include "framework/core/Qel.h"

namespace {

// How often the timer looks at the deadline.
constexpr int kTickMilliseconds = 15;
constexpr int kDefaultInterval = 15;

int refreshSetting(int keyId, int defaultValue) {
  const String section(str::kRefreshSection, 1);
  const String key(keyId, 1);
  return String::getProfileInt(section.pText(), key.pText(), defaultValue, IniFile::path().pText());
}

}  // namespace

void MainFrame::refreshAllDocuments() {
  Window* client = *Qel::pMdiClient();
  if (!client) return;
  const std::vector<Window*> documents = elementsOf<Window>(client->children);
  std::vector<std::unique_ptr<WindowGuard>> guards;
  // Refreshing one document may close another, so all guards are made before the first refresh and
  // each is asked just before its window's turn.
  for (Window* w : documents) guards.push_back(std::make_unique<WindowGuard>(w));
  for (std::size_t i = 0; i < documents.size(); ++i) {
    if (guards[i]->alive()) documents[i]->refresh();
  }
}

void MainFrame::startRefreshTimer() {
  if (refreshSetting(str::kRefreshEnable, 0) == 0) {
    refreshTimer.kill();
    return;
  }
  refreshDeadline.dosTime(0);
  refreshTimer.start(kTickMilliseconds);
}

// The deadline is kept as a time of day, so that one planned shortly before
// midnight falls due shortly after it.
void MainFrame::refreshTick(Event&) {
  Time now;
  now.dosTime(0);
  if (!kvo::shell::refreshDue(now.seconds, refreshDeadline.seconds)) return;
  refreshAllDocuments();
  // The interval is read again at each refresh, so a changed value counts from the next deadline
  // on. The enabling setting is read only in startRefreshTimer.
  const int interval = kvo::shell::refreshInterval(refreshSetting(str::kRefreshTime, kDefaultInterval));
  refreshDeadline.seconds = static_cast<std::int32_t>(kvo::shell::refreshDeadline(now.seconds, interval));
}

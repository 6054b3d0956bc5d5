/*
 * Builds a job in steps on the end of the jobs list: addJob appends it, setJobParameters fills it
 * and arm releases it. The preparing flag links the three calls.
 */
#include "app/admin/ReportQueue.h"

#include <memory>

#include "framework/core/Iter.h"

void ReportQueue::addJob(const String& docu, const String& description, std::int32_t requestId, int) {
  ReportJob job;
  job.docu = docu;
  job.description = description;
  job.requestId = requestId;
  jobs.push_back(job);
  preparing = 1;
}

void ReportQueue::setJobParameters(List& parameters) {
  if (!preparing || jobs.empty()) return;
  std::vector<String>& into = jobs.back().parameters;
  into.clear();
  std::unique_ptr<Iter> iter(parameters.newIter());
  if (!iter) return;
  iter->pContainer = &parameters;
  iter->init(1);
  while (Object* o = iter->getpObjectPostIterate(1)) {
    auto* text = dynamic_cast<String*>(o);
    into.push_back(text ? *text : String());
  }
}

void ReportQueue::arm() {
  if (!preparing || jobs.empty()) return;
  // Once preparing is cleared, further setJobParameters calls do nothing until another addJob.
  jobs.back().armed = 1;
  preparing = 0;
}

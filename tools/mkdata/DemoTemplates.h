#pragma once

#include <vector>

namespace mkdata {

// One of the system's report templates: its name (the file name without
// ".RPT") and its text.
struct DemoTemplate {
  const char* pName;
  const char* pText;
};

// The templates the demo practice's REPORT rows name, as the source tree
// holds them.
const std::vector<DemoTemplate>& demoTemplates();

}  // namespace mkdata

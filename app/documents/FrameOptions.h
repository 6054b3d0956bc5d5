#pragma once

#include <cstdint>

// The Options of the user interface: flags of the frame module, 1 at start
// and never saved. The Options commands flip them; documents read the two
// button flags when they build their forms.
namespace frame {

inline std::int16_t showToolBar = 1;
inline std::int16_t showStatusBar = 1;
inline std::int16_t showSideBar = 1;
inline std::int16_t showEditButtons = 1;
inline std::int16_t showFileButtons = 1;

}  // namespace frame

// Where an installed copy keeps its parts, relative to the folder of the running program. The build
// sets them from its install folders; nothing absolute is kept, so an installed tree can be moved.
#pragma once

#ifndef BLX_DATA_RELATIVE
#define BLX_DATA_RELATIVE "../share/blx"
#endif
#ifndef BLX_HELPER_RELATIVE
#define BLX_HELPER_RELATIVE "../libexec/blx"
#endif

namespace blx {

inline constexpr const char* InstalledDataFolder = BLX_DATA_RELATIVE;     // the data set
inline constexpr const char* InstalledHelperFolder = BLX_HELPER_RELATIVE; // the intro player

} // namespace blx

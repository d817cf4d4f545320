// The plug-in object's two settings. They live only in memory: every new
// plug-in object starts with these defaults.
#pragma once

#include <cstdint>

namespace tallix {

struct PluginSettings {
  bool m_bMarkBlank = false;   // count a blank value as "<Unknown>"
  int32_t m_nTrackWhen = 1;    // 0: when an item opens, 1: when it ends, other: never
};

}  // namespace tallix

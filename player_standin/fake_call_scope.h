// Marks the time spent inside a call the plug-in makes on the fake player, so
// that a test injecting allocation failures can leave the fake's own
// bookkeeping alone and fail only the plug-in's allocations.
#pragma once

namespace tallix {

class CFakeCallScope {
 public:
  CFakeCallScope() noexcept { ++s_nDepth; }
  ~CFakeCallScope() { --s_nDepth; }
  CFakeCallScope(const CFakeCallScope&) = delete;
  CFakeCallScope& operator=(const CFakeCallScope&) = delete;

  static bool InsideFakePlayer() noexcept { return s_nDepth > 0; }

 private:
  static inline thread_local int s_nDepth = 0;
};

}  // namespace tallix

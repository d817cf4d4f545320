// Timing for the benchmarks that run under Wine: the performance counter,
// and the best of several rounds, because the machine's other work only ever
// adds time.
#pragma once

#include <windows.h>

#include <algorithm>

namespace tallix::bench {

inline double Now() {
  static const LARGE_INTEGER frequency = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return f;
  }();
  LARGE_INTEGER counter;
  ::QueryPerformanceCounter(&counter);
  return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// `work` returns the seconds of one round.
template <typename Work>
double BestSeconds(int rounds, Work&& work) {
  double best = work();
  for (int round = 1; round < rounds; ++round) best = std::min(best, work());
  return best;
}

}  // namespace tallix::bench

// Timing for the benchmarks under Wine: the best of several rounds, since the
// machine's other work only ever adds time.
#pragma once

#include <windows.h>

#include <algorithm>

namespace tallix::bench {

constexpr int kRounds = 11;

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

// `work` returns the seconds of the part it measures.
template <typename Work>
double BestSeconds(Work&& work, int rounds = kRounds) {
  double best = work();
  for (int round = 1; round < rounds; ++round) best = std::min(best, work());
  return best;
}

}  // namespace tallix::bench

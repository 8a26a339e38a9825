// Helpers of the benchmarks that time a piece of the program beside its baseline in the
// same iteration: the seconds since a moment and the median of the times taken.
#pragma once
#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

inline double SecondsSince(std::chrono::steady_clock::time_point from) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - from).count();
}

inline double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const size_t half = v.size() / 2;
  return v.size() % 2 ? v[half] : (v[half - 1] + v[half]) / 2;
}

}  // namespace bench

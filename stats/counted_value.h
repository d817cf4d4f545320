// One value of a category with its play count: the element of a ranked list
// and of a count map.
#pragma once

#include <cstdint>
#include <utility>

#include "text/shared_string.h"

namespace tallix {

struct CountedValue {
  CSharedString strValue;
  int32_t nCount = 0;

  CountedValue() noexcept = default;
  // A value counted once.
  explicit CountedValue(CSharedString text) noexcept : strValue(std::move(text)), nCount(1) {}
  CountedValue(CSharedString text, int32_t count) noexcept : strValue(std::move(text)), nCount(count) {}
};

}  // namespace tallix

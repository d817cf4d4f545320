// Nothing thrown may cross into the player: every COM method and event
// handler runs its body through one of these.
#pragma once

#include <windows.h>

#include <new>

namespace tallix {

template <typename Body>
HRESULT ContainFailures(Body&& body) noexcept {
  try {
    return body();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

// Events have no result: a failure ends the handler and is forgotten.
template <typename Body>
void ContainEventFailures(Body&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

}  // namespace tallix

// Reading the player's library into a store of additions.
#include <windows.h>

#include "tools/library_import/library_import.h"

namespace tallix {

const char16_t* SkipReasonText(SkipReason reason) noexcept {
  switch (reason) {
    case SkipReason::kNotAudio: return u"not music or other audio";
    case SkipReason::kNoPlays: return u"never played";
    case SkipReason::kNegative: return u"a negative play count";
    case SkipReason::kNotANumber: return u"a play count that is not a number";
    case SkipReason::kCountUnreadable: return u"a play count that cannot be read";
    case SkipReason::kItemUnreadable: return u"an item that cannot be read";
  }
  return u"";
}

const char16_t* LibraryStepText(LibraryStep step) noexcept {
  switch (step) {
    case LibraryStep::kApartment: return u"the calling thread is not in a single-threaded apartment";
    case LibraryStep::kCreatePlayer: return u"the player's automation object cannot be created";
    case LibraryStep::kMediaCollection: return u"the player's library (its media collection) cannot be opened";
    case LibraryStep::kItemList: return u"the list of the library's audio items cannot be read";
  }
  return u"";
}

void ReadPlayerLibrary(LibraryReading& reading, const LibraryProgress&) {
  reading.outcome = ReadOutcome::kFailed;
  reading.failure = {LibraryStep::kCreatePlayer, E_NOTIMPL};
}

void ReadLibraryOf(IWMPCore*, LibraryReading& reading, const LibraryProgress&) {
  reading.outcome = ReadOutcome::kFailed;
  reading.failure = {LibraryStep::kMediaCollection, E_NOTIMPL};
}

}  // namespace tallix

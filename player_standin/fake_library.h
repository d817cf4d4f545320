// A library of fake music items with varied values, for long runs: titles
// are unique, while album artists, artists, composers, genres and languages
// repeat across items so that rankings form.
#pragma once

#include <vector>

#include "com/com_ptr.h"
#include "player_standin/fake_media.h"

namespace tallix {

std::vector<CComPtr<CFakeMedia>> MakeFakeLibrary(int nItems);

}  // namespace tallix

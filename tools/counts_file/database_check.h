// What `tallix-db check` tells about a counts file after loading it as the
// plug-in does: its size, version, what each category holds, and whether it
// is complete or where its damage starts.
#pragma once

#include <string>

#include "tools/counts_file/counts_file.h"

namespace tallix {

// The whole text of `tallix-db check`.
std::u16string CheckText(const CountsFile& file);

}  // namespace tallix

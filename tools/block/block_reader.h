// Reads the rankings out of a private copy of the shared block. The header is
// a client's to change, so it is reported when it is not the expected one and
// used only within the fixed geometry; a text field is read no further than
// its own units, whether or not it holds its NUL.
#pragma once

#include "snapshot/tallix_list.h"
#include "tools/formats/block_snapshot.h"

namespace tallix {

// `block` is a copy: the live block can change while it is read.
BlockSnapshot ReadBlock(const SharedListSnapshot& block);

}  // namespace tallix

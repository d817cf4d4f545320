// The publication of the rankings into the shared block, written against a
// plain view pointer so that it runs the same on a mapped view and on a test
// buffer of TALLIX_SHARED_LIST_SIZE bytes.
//
// Both functions follow the block's header as it stands at each step (a client
// may have changed it), each value taken as at most the fixed geometry, so no
// write ever leaves the block. A null view writes nothing.
#pragma once

namespace tallix {

class CPlayDatabase;

// Zeroes list blocks 0 up to the header's list count, leaving the header.
void ClearListBlocks(void* pView) noexcept;

// Rewrites the snapshot from the store's ranked lists: clears the blocks, then
// writes every category's title and its entries (text and count).
void PublishToView(void* pView, const CPlayDatabase& database) noexcept;

}  // namespace tallix

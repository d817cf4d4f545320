// The fake library of the tests of the import of the player's own play
// counts: one table of items on the player's stand-in, with single and
// several values, blanks, other media classes, a video, counts of 0 and
// counts that are no number, failing calls, a title longer than the block's
// 40 units and text beyond Latin. The fake automation server of the tests
// serves it, and the in-process tests read it directly.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "com/com_ptr.h"
#include "player_standin/fake_player.h"

namespace tallix::test {

// How the fake library answers, as the tests choose it in the environment
// variable TALLIX_FAKE_LIBRARY of the program that creates it.
enum class FakeLibraryMode {
  kQueries,            // "" or "queries": IWMPMediaCollection2 answers the query for plays above 0
  kNoQueries,          // "no-queries": only getByAttribute, as an older player
  kNoCollection,       // "no-collection": get_mediaCollection is not implemented
  kItemListFails,      // "list-fails": no queries, and getByAttribute fails
};
FakeLibraryMode FakeLibraryModeFromEnvironment();

// "N|FROM|TO" in the environment variable TALLIX_FAKE_LIBRARY_SAVE: when the
// reading asks for fixture item N (0 is the first, which every list holds),
// FROM is moved over TO, as the plug-in's save replaces the database file
// (an empty FROM deletes TO). Once, in the process that reads the library.
inline constexpr wchar_t kFakeSaveVariable[] = L"TALLIX_FAKE_LIBRARY_SAVE";
// Set to the name of an event: the reading stops at the first item until the
// event is set (ten seconds at most), so that a test sees it under way.
inline constexpr wchar_t kFakeHoldVariable[] = L"TALLIX_FAKE_LIBRARY_HOLD";

// A fixture item: the item itself and what the library knows of it.
struct FixtureItem {
  const wchar_t* pszName;  // what the item stands for, for failure messages
  FakeLibraryItem item;
};

// The whole table, each time made anew.
std::vector<FixtureItem> FixtureItems();

// A player core whose library holds the fixture, answering as `mode` says.
CComPtr<CFakeCore> MakeFixtureCore(FakeLibraryMode mode);

}  // namespace tallix::test

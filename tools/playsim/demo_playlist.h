// The demo's playlist: invented artists and titles, tagged the way a real
// library is tagged, with the awkward cases a real library has (several
// artists or genres on one item, a blank album, a video, a title too long for
// the block's fields, a spoken-word item).
#pragma once

#include <string>
#include <vector>

namespace tallix {

enum class DemoMediaClass { kMusic, kOtherAudio, kVideo };

struct DemoTrack {
  DemoMediaClass mediaClass;
  std::wstring strTitle;
  std::wstring strAlbum;  // may be blank
  std::vector<std::wstring> albumArtists;
  std::vector<std::wstring> composers;
  std::vector<std::wstring> artists;  // the player's "Author" attribute
  std::vector<std::wstring> genres;
  std::vector<std::wstring> languages;
};

// In play order; some tracks come back, as in a real listening session.
const std::vector<DemoTrack>& DemoPlaylist();

}  // namespace tallix

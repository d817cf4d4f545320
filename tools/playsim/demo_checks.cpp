#include "tools/playsim/demo_checks.h"

#include <algorithm>
#include <cwctype>

#include "snapshot/tallix_list.h"
#include "tools/formats/number_text.h"

namespace tallix {

namespace {

constexpr size_t kMaxPublishedUnits = TALLIX_CHARS_PER_TEXT - 1;

std::u16string FullTitle(const DemoTrack& track) {
  std::u16string title = TrimmedTag(track.strTitle);
  if (!track.albumArtists.empty()) {
    const std::u16string albumArtist = TrimmedTag(track.albumArtists.front());
    if (!albumArtist.empty()) title += u" (" + albumArtist + u")";
  }
  return title;
}

std::u16string Quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

const SnapshotEntry* FindEntry(const BlockSnapshot& snapshot, int list, const std::u16string& text) {
  if (list >= int(snapshot.lists.size())) return nullptr;
  for (const SnapshotEntry& entry : snapshot.lists[list].entries)
    if (entry.strText == text) return &entry;
  return nullptr;
}

// The track's values of category `list` (1 to 6), as the player gives them.
std::vector<std::wstring> ValuesOf(const DemoTrack& track, int list) {
  switch (list) {
    case 1: return {track.strAlbum};
    case 2: return track.albumArtists;
    case 3: return track.composers;
    case 4: return track.artists;
    case 5: return track.genres;
    case 6: return track.languages;
  }
  return {};
}

}  // namespace

std::u16string TrimmedTag(const std::wstring& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::iswspace(text[begin])) ++begin;
  while (end > begin && std::iswspace(text[end - 1])) --end;
  return std::u16string(text.begin() + begin, text.begin() + end);
}

std::u16string PublishedTitle(const DemoTrack& track) {
  std::u16string title = FullTitle(track);
  if (title.size() > kMaxPublishedUnits) title.resize(kMaxPublishedUnits);
  return title;
}

std::vector<DemoCheck> CheckDemoBlock(const std::vector<DemoTrack>& playlist, const BlockSnapshot& before,
                                      const BlockSnapshot& after) {
  std::vector<DemoCheck> checks;
  for (const DemoTrack& video : playlist) {
    if (video.mediaClass != DemoMediaClass::kVideo) continue;
    // The video's title, and each of its values that no counted item shares,
    // must be missing from the block.
    bool bCounted = FindEntry(after, 0, PublishedTitle(video)) != nullptr;
    for (int i = 1; i < int(after.lists.size()); ++i) {
      for (const std::wstring& value : ValuesOf(video, i)) {
        const std::u16string text = TrimmedTag(value);
        const bool bShared = std::any_of(playlist.begin(), playlist.end(), [&](const DemoTrack& track) {
          if (track.mediaClass == DemoMediaClass::kVideo) return false;
          const std::vector<std::wstring> values = ValuesOf(track, i);
          return std::any_of(values.begin(), values.end(),
                             [&](const std::wstring& v) { return TrimmedTag(v) == text; });
        });
        if (!bShared && FindEntry(after, i, text)) bCounted = true;
      }
    }
    checks.push_back({!bCounted, u"the video " + Quoted(TrimmedTag(video.strTitle)) + u" was not counted"});
  }

  // The longest title shows the cut best.
  const DemoTrack* pLongest = nullptr;
  for (const DemoTrack& track : playlist) {
    if (track.mediaClass != DemoMediaClass::kVideo &&
        (!pLongest || FullTitle(track).size() > FullTitle(*pLongest).size()))
      pLongest = &track;
  }
  if (pLongest && FullTitle(*pLongest).size() > kMaxPublishedUnits) {
    const std::u16string cut = PublishedTitle(*pLongest);
    checks.push_back({FindEntry(after, 0, cut) != nullptr,
                      u"the long title " + Quoted(FullTitle(*pLongest)) + u" is published cut to its first " +
                          DecimalText(kMaxPublishedUnits) + u" units: " + Quoted(cut)});
  }

  if (!after.lists.empty() && !after.lists[0].entries.empty()) {
    const SnapshotEntry& top = after.lists[0].entries.front();
    const SnapshotEntry* pBefore = FindEntry(before, 0, top.strText);
    const int32_t nBefore = pBefore ? pBefore->nCount : 0;
    checks.push_back({top.nCount > nBefore, u"the counts grew: " + Quoted(top.strText) + u" from " +
                                                DecimalText(nBefore) + u" to " + DecimalText(top.nCount) + u" plays"});
  } else {
    checks.push_back({false, u"the block shows no counted title"});
  }
  return checks;
}

}  // namespace tallix

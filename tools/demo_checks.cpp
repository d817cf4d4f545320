#include "tools/demo_checks.h"

#include <cwctype>

#include "snapshot/tallix_list.h"

namespace tallix {

namespace {

constexpr size_t kMaxPublishedUnits = TALLIX_CHARS_PER_TEXT - 1;

std::u16string Trimmed(const std::wstring& text) {
  size_t begin = 0, end = text.size();
  while (begin < end && std::iswspace(text[begin])) ++begin;
  while (end > begin && std::iswspace(text[end - 1])) --end;
  return std::u16string(text.begin() + begin, text.begin() + end);
}

std::u16string FullTitle(const DemoTrack& track) {
  std::u16string title = Trimmed(track.strTitle);
  if (!track.albumArtists.empty()) {
    const std::u16string albumArtist = Trimmed(track.albumArtists.front());
    if (!albumArtist.empty()) title += u" (" + albumArtist + u")";
  }
  return title;
}

std::u16string Quoted(const std::u16string& text) { return u"\"" + text + u"\""; }

std::u16string Number(long long value) {
  std::u16string out;
  for (char c : std::to_string(value)) out += char16_t(c);
  return out;
}

const SnapshotEntry* FindTitle(const BlockSnapshot& snapshot, const std::u16string& text) {
  if (snapshot.lists.empty()) return nullptr;
  for (const SnapshotEntry& entry : snapshot.lists[0].entries)
    if (entry.strText == text) return &entry;
  return nullptr;
}

}  // namespace

std::u16string PublishedTitle(const DemoTrack& track) {
  std::u16string title = FullTitle(track);
  if (title.size() > kMaxPublishedUnits) title.resize(kMaxPublishedUnits);
  return title;
}

std::vector<DemoCheck> CheckDemoBlock(const std::vector<DemoTrack>& playlist, const BlockSnapshot& before,
                                      const BlockSnapshot& after) {
  std::vector<DemoCheck> checks;
  for (const DemoTrack& track : playlist) {
    if (track.mediaClass != DemoMediaClass::kVideo) continue;
    checks.push_back({FindTitle(after, PublishedTitle(track)) == nullptr,
                      u"the video " + Quoted(Trimmed(track.strTitle)) + u" was not counted"});
  }
  for (const DemoTrack& track : playlist) {
    if (track.mediaClass == DemoMediaClass::kVideo || FullTitle(track).size() <= kMaxPublishedUnits) continue;
    const std::u16string cut = PublishedTitle(track);
    checks.push_back({FindTitle(after, cut) != nullptr, u"the long title " + Quoted(FullTitle(track)) +
                                                             u" is published cut to its first " +
                                                             Number(kMaxPublishedUnits) + u" units: " + Quoted(cut)});
    break;  // one long title is enough to show the cut
  }
  if (!after.lists.empty() && !after.lists[0].entries.empty()) {
    const SnapshotEntry& top = after.lists[0].entries.front();
    const SnapshotEntry* pBefore = FindTitle(before, top.strText);
    const int32_t nBefore = pBefore ? pBefore->nCount : 0;
    checks.push_back({top.nCount > nBefore, u"the counts grew: " + Quoted(top.strText) + u" from " +
                                                Number(nBefore) + u" to " + Number(top.nCount) + u" plays"});
  } else {
    checks.push_back({false, u"the block shows no counted title"});
  }
  return checks;
}

}  // namespace tallix

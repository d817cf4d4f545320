#include "tools/top/table_writer.h"

#include <string_view>

#include "snapshot/tallix_list.h"
#include "tools/formats/number_text.h"

namespace tallix {

namespace {

// Room for the longest text a field can hold, so that the counts line up.
constexpr size_t kTextColumn = TALLIX_CHARS_PER_TEXT - 1;

std::u16string PadLeft(std::u16string text, size_t width) {
  if (text.size() < width) text.insert(0, width - text.size(), u' ');
  return text;
}

// Any program can write the block: a control character in a text would reach
// the terminal as a command (an escape sequence, a line break inside the
// table), so it is shown as U+FFFD instead.
std::u16string Displayable(std::u16string_view text) {
  std::u16string out(text);
  for (char16_t& unit : out)
    if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F)) unit = u'\uFFFD';
  return out;
}

void AppendPadded(std::u16string& out, std::u16string_view text, size_t width) {
  out += Displayable(text);
  if (text.size() < width) out.append(width - text.size(), u' ');
}

}  // namespace

std::u16string HeaderWarning(const BlockSnapshot& snapshot) {
  if (snapshot.bHeaderExpected) return {};
  return u"warning: the block's header says " + DecimalText(snapshot.nListCount) + u" lists, " +
         DecimalText(snapshot.nItemsPerList) + u" items per list and " + DecimalText(snapshot.nCharsPerText) +
         u" characters per text, not " + DecimalText(TALLIX_LIST_COUNT) + u", " + DecimalText(TALLIX_ITEMS_PER_LIST) +
         u" and " + DecimalText(TALLIX_CHARS_PER_TEXT) + u"; it was read within the smaller of the two.\n";
}

std::u16string SnapshotToTable(const BlockSnapshot& snapshot) {
  std::u16string out = HeaderWarning(snapshot);
  for (const SnapshotList& list : snapshot.lists) {
    if (!out.empty()) out += u'\n';
    AppendPadded(out, list.strTitle, 6 + kTextColumn);
    out += u"  plays\n";
    if (list.entries.empty()) out += u"      (nothing counted yet)\n";
    for (const SnapshotEntry& entry : list.entries) {
      out += PadLeft(DecimalText(entry.nRank), 4) + u"  ";
      AppendPadded(out, entry.strText, kTextColumn);
      out += PadLeft(DecimalText(entry.nCount), 7);
      if (entry.bCut) out += u"  (no end in its field)";
      out += u'\n';
    }
  }
  if (snapshot.lists.empty()) out += u"The block holds no lists.\n";
  return out;
}

}  // namespace tallix

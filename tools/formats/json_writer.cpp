#include "tools/formats/json_writer.h"

#include <cstdio>

#include "tools/formats/utf8.h"

namespace tallix {

namespace {

void AppendEscape(std::string& out, char32_t unit) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "\\u%04X", unsigned(unit));
  out += buffer;
}

const char* Bool(bool b) { return b ? "true" : "false"; }

}  // namespace

std::string JsonString(std::u16string_view text) {
  std::string out;
  AppendJsonString(out, text);
  return out;
}

void AppendJsonString(std::string& out, std::u16string_view text) {
  out += '"';
  ForEachCodePoint(text, [&out](char32_t cp, bool bLone) {
    switch (cp) {
      case U'"': out += "\\\""; return;
      case U'\\': out += "\\\\"; return;
      case U'\b': out += "\\b"; return;
      case U'\f': out += "\\f"; return;
      case U'\n': out += "\\n"; return;
      case U'\r': out += "\\r"; return;
      case U'\t': out += "\\t"; return;
      default: break;
    }
    if (cp < 0x20 || bLone) {
      AppendEscape(out, cp);
    } else {
      AppendUtf8(out, cp);
    }
  });
  out += '"';
}

std::string SnapshotToJson(const BlockSnapshot& snapshot) {
  std::string out = "{\"header\":{\"listCount\":" + std::to_string(snapshot.nListCount) +
                    ",\"itemsPerList\":" + std::to_string(snapshot.nItemsPerList) +
                    ",\"charsPerText\":" + std::to_string(snapshot.nCharsPerText) +
                    ",\"expected\":" + Bool(snapshot.bHeaderExpected) + "},\"lists\":[";
  for (size_t i = 0; i < snapshot.lists.size(); ++i) {
    const SnapshotList& list = snapshot.lists[i];
    if (i) out += ',';
    out += "{\"title\":" + JsonString(list.strTitle) + ",\"items\":[";
    for (size_t j = 0; j < list.entries.size(); ++j) {
      const SnapshotEntry& entry = list.entries[j];
      if (j) out += ',';
      out += "{\"rank\":" + std::to_string(entry.nRank) + ",\"text\":" + JsonString(entry.strText) +
             ",\"count\":" + std::to_string(entry.nCount) + ",\"cut\":" + Bool(entry.bCut) + '}';
    }
    out += "]}";
  }
  out += "]}";
  return out;
}

}  // namespace tallix

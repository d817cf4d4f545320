// What tallix-db tells about a database file after loading it as the plug-in
// does: its size, version, what each category holds, and whether it is
// complete or where its damage starts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "stats/database_codec.h"
#include "stats/play_database.h"

namespace tallix {

enum class FileState { kComplete, kDamaged, kUnreadable, kOtherVersion };

// A file of `fileSize` bytes whose load gave `report`. An empty file is
// damaged: the plug-in loads nothing from it.
FileState StateOf(const DatabaseReadReport& report, uint64_t fileSize);

// One sentence on a file that is not complete, for every command that reads
// one: where the damage starts and what a load keeps, or the other version.
std::u16string DamageSentence(const DatabaseReadReport& report, uint64_t fileSize, const CPlayDatabase& db);

// The whole text of `tallix-db check`.
std::u16string CheckText(std::u16string_view path, uint64_t fileSize, const DatabaseReadReport& report,
                         const CPlayDatabase& db);

}  // namespace tallix

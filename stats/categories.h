// The seven categories, in their fixed order. The index is the position of a
// category's ranked list and count map in the store, of its section in the
// database file and of its block in the shared snapshot.
#pragma once

#include <array>

namespace tallix {

constexpr int kCategoryCount = 7;

struct CategoryInfo {
  const char16_t* pszAttribute;  // the player attribute that play recording reads
  const char16_t* pszTitle;      // the heading published in the snapshot
};

inline constexpr std::array<CategoryInfo, kCategoryCount> kCategories = {{
    {u"Title", u"Title"},
    {u"WM/AlbumTitle", u"Album Title"},
    {u"WM/AlbumArtist", u"Album Artist"},
    {u"WM/Composer", u"Composer"},
    {u"Author", u"Artist"},  // the Artist category is read from "Author"
    {u"WM/Genre", u"Genre"},
    {u"WM/Language", u"Language"},
}};

}  // namespace tallix

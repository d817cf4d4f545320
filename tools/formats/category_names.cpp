#include "tools/formats/category_names.h"

#include "stats/categories.h"
#include "stats/key_folding.h"

namespace tallix {

std::optional<int> FindCategory(std::u16string_view name) {
  for (int i = 0; i < kCategoryCount; ++i) {
    if (KeysEqual(name, kCategories[static_cast<size_t>(i)].pszTitle)) return i;
  }
  return std::nullopt;
}

std::u16string CategoryNameList() {
  std::u16string names;
  for (const CategoryInfo& category : kCategories) {
    if (!names.empty()) names += u", ";
    names += category.pszTitle;
  }
  return names;
}

}  // namespace tallix

// The categories by the names the system shows for them ("Title", "Album
// Title", ...), for the tools' command lines and files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tallix {

// The index of the category of that name; A to Z match in either case, so
// "album title" names Album Title.
std::optional<int> FindCategory(std::u16string_view name);

// The names in category order, for messages: "Title, Album Title, ...".
std::u16string CategoryNameList();

}  // namespace tallix

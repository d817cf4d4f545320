// The reading of a media item's values as a play counts them: whether the
// item counts at all, and its values in the seven categories, cleaned, with
// the title followed by the first album artist. A recorded play and the
// import of the player's own counts both read items with these functions
// only, so that the two always count the same values.
#pragma once

#include <windows.h>
#include <wmp.h>

#include <array>
#include <vector>

#include "com/com_bstr.h"
#include "com/com_ptr.h"
#include "stats/categories.h"
#include "stats/category_values.h"
#include "text/shared_string.h"

namespace tallix {

// The player attribute of each category, in category order.
using AttributeNames = std::array<CSharedString, kCategoryCount>;
AttributeNames MakeAttributeNames();

// The names a reading passes to the player, as COM strings made once for
// any number of items: the media-class attribute and the seven attributes.
// Throws std::bad_alloc.
class CItemReadNames {
 public:
  explicit CItemReadNames(const AttributeNames& names);
  BSTR MediaClass() const noexcept { return m_bstrMediaClass; }
  BSTR Attribute(int category) const noexcept { return m_bstrAttributes[static_cast<size_t>(category)]; }

 private:
  CComBSTR m_bstrMediaClass;
  std::array<CComBSTR, kCategoryCount> m_bstrAttributes;
};

enum class MediaCheck {
  kCounts,    // music or other audio, with IWMPMedia3
  kNoMedia3,  // without IWMPMedia3 nothing is counted, not even the single values
  kNotAudio,  // its primary media class is neither music nor other audio
};

// Whether a play of the item counts; for kCounts, `spMedia3` holds its
// IWMPMedia3 for ReadPlayValues.
MediaCheck CheckCountedMedia(const CComPtr<IWMPMedia>& spMedia, const CItemReadNames& names,
                             CComPtr<IWMPMedia3>& spMedia3);

// Fills `values` (seven empty arrays) with the item's values: the single
// values of title and album title, all values of the others; blanks are
// "<Unknown>" when bMarkBlank is set, and the title gets " (<first album
// artist>)" when both were read as they are. Throws std::bad_alloc; what was
// read by then stays in `values`.
void ReadPlayValues(const CComPtr<IWMPMedia>& spMedia, const CComPtr<IWMPMedia3>& spMedia3,
                    const CItemReadNames& names, bool bMarkBlank, CategoryValues& values);

// The steps of the above. IsAudioMedia: the item's primary media class is
// music or other audio. ReadSingleValue and ReadMultipleValues append the
// attribute's value or values to the empty array; false when a blank was
// counted as "<Unknown>", or (all values) the number of values could not be
// read. Each holds a reference of its own to the item for the call.
bool IsAudioMedia(CComPtr<IWMPMedia> spMedia, BSTR bstrMediaClassName);
bool ReadSingleValue(CComPtr<IWMPMedia> spMedia, BSTR bstrAttributeName, bool bMarkBlank,
                     std::vector<CSharedString>& values);
bool ReadMultipleValues(CComPtr<IWMPMedia3> spMedia3, BSTR bstrAttributeName, bool bMarkBlank,
                        std::vector<CSharedString>& values);

}  // namespace tallix

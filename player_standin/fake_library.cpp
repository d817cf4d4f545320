#include "player_standin/fake_library.h"

#include <string>

namespace tallix {

std::vector<CComPtr<CFakeMedia>> MakeFakeLibrary(int nItems) {
  std::vector<CComPtr<CFakeMedia>> library;
  library.reserve(static_cast<size_t>(nItems > 0 ? nItems : 0));
  for (int i = 0; i < nItems; ++i) {
    CComPtr<CFakeMedia> spMedia = CFakeMedia::CreateMusic();
    const std::wstring band = L"Band " + std::to_wstring(i % 23);
    spMedia->Set(L"Title", L"Song " + std::to_wstring(i));
    spMedia->Set(L"WM/AlbumTitle", L"Album " + std::to_wstring(i % 61));
    if (i % 5 == 0) {
      spMedia->SetValues(L"WM/AlbumArtist", {band, L"Guest " + std::to_wstring(i % 7)});
    } else {
      spMedia->Set(L"WM/AlbumArtist", band);
    }
    spMedia->Set(L"WM/Composer", L"Composer " + std::to_wstring(i % 13));
    spMedia->SetValues(L"Author", {band, L"Singer " + std::to_wstring(i % 31)});
    spMedia->Set(L"WM/Genre", i % 3 == 0 ? L"Rock" : (i % 3 == 1 ? L"Jazz" : L"Pop"));
    spMedia->Set(L"WM/Language", i % 4 == 0 ? L"de" : L"en");
    library.push_back(spMedia);
  }
  return library;
}

}  // namespace tallix

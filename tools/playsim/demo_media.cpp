#include "tools/playsim/demo_media.h"

namespace tallix {

namespace {

const wchar_t* MediaClassId(DemoMediaClass mediaClass) {
  switch (mediaClass) {
    case DemoMediaClass::kMusic: return kMediaClassMusic;
    case DemoMediaClass::kOtherAudio: return kMediaClassAudio;
    case DemoMediaClass::kVideo: return kMediaClassVideo;
  }
  return L"";
}

}  // namespace

CComPtr<CFakeMedia> MakeDemoMedia(const DemoTrack& track) {
  CComPtr<CFakeMedia> spMedia = CFakeMedia::Create();
  spMedia->Set(kMediaClassAttribute, MediaClassId(track.mediaClass));
  spMedia->Set(L"Title", track.strTitle);
  spMedia->Set(L"WM/AlbumTitle", track.strAlbum);
  spMedia->SetValues(L"WM/AlbumArtist", track.albumArtists);
  spMedia->SetValues(L"WM/Composer", track.composers);
  spMedia->SetValues(L"Author", track.artists);
  spMedia->SetValues(L"WM/Genre", track.genres);
  spMedia->SetValues(L"WM/Language", track.languages);
  return spMedia;
}

}  // namespace tallix

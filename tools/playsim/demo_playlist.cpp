#include "tools/playsim/demo_playlist.h"

namespace tallix {

namespace {

DemoTrack Song(std::wstring title, std::wstring album, std::vector<std::wstring> albumArtists,
               std::vector<std::wstring> composers, std::vector<std::wstring> artists, std::vector<std::wstring> genres,
               std::vector<std::wstring> languages) {
  return {DemoMediaClass::kMusic, std::move(title),   std::move(album),  std::move(albumArtists),
          std::move(composers),   std::move(artists), std::move(genres), std::move(languages)};
}

std::vector<DemoTrack> MakePlaylist() {
  const std::wstring orchard = L"The Glass Orchard";
  const std::wstring marla = L"Marla Quinn";
  const std::wstring tobias = L"Tobias Wren";
  const std::wstring sofia = L"Sof\u00EDa Amaral";
  const std::wstring kestrel = L"Kestrel & Vane";
  const std::wstring hugo = L"Hugo Brandt Trio";

  DemoTrack lanterns =
      Song(L"Paper Lanterns", L"Low Tide Almanac", {orchard}, {L"Ida Brekke"}, {orchard}, {L"Indie Folk"}, {L"en-us"});
  DemoTrack harbour = Song(L"Harbour at Four", L"Low Tide Almanac", {orchard}, {L"Ida Brekke"}, {orchard},
                           {L"Indie Folk", L"Acoustic"}, {L"en-us"});
  DemoTrack saltwind = Song(L"Saltwind", L"Low Tide Almanac", {orchard}, {L"Ida Brekke", L"Joss Harrow"},
                            {orchard, marla}, {L"Indie Folk"}, {L"en-us"});
  DemoTrack cartographer = Song(L"The Cartographer's Daughter", L"Quiet Engines", {marla}, {marla}, {marla},
                                {L"Singer-Songwriter"}, {L"en-us"});
  DemoTrack engines = Song(L"Quiet Engines", L"Quiet Engines", {marla}, {marla}, {marla},
                           {L"Singer-Songwriter", L"Acoustic"}, {L"en-us"});
  DemoTrack ferry = Song(L"Last Ferry Home", L"Quiet Engines", {marla}, {marla, tobias}, {marla, tobias},
                         {L"Singer-Songwriter"}, {L"en-us"});
  DemoTrack copper =
      Song(L"Copper Sky", L"Northbound Static", {tobias}, {tobias}, {tobias}, {L"Electronic", L"Ambient"}, {L"en-us"});
  DemoTrack static_ =
      Song(L"Northbound Static", L"Northbound Static", {tobias}, {tobias}, {tobias}, {L"Electronic"}, {L"en-us"});
  DemoTrack longTitle = Song(L"A Very Long Night on the Eastern Ring Road (Extended Mix)", L"Northbound Static",
                             {tobias}, {tobias}, {tobias, L"DJ Pellucid"}, {L"Electronic"}, {L"en-us"});
  DemoTrack azul =
      Song(L"Mar\u00E9 Azul", L"Casa de Vidro", {sofia}, {sofia}, {sofia}, {L"Fado", L"World"}, {L"pt-pt"});
  DemoTrack saudade =
      Song(L"Saudade em D\u00F3 Menor", L"Casa de Vidro", {sofia}, {L"Rui Caldeira"}, {sofia}, {L"Fado"}, {L"pt-pt"});
  DemoTrack lumiere = Song(L"Caf\u00E9 Lumi\u00E8re", L"Casa de Vidro", {sofia}, {L"Rui Caldeira"},
                           {sofia, L"Anne-Lise Vautrin"}, {L"World", L"Chanson"}, {L"fr-fr", L"pt-pt"});
  DemoTrack feathers = Song(L"Feathers in the Gearbox", L"Two Birds, One Engine", {kestrel}, {L"Kestrel"}, {kestrel},
                            {L"Alternative Rock"}, {L"en-us"});
  DemoTrack rust = Song(L"Rust Belt Lullaby", L"Two Birds, One Engine", {kestrel}, {L"Vane"}, {kestrel},
                        {L"Alternative Rock", L"Blues"}, {L"en-us"});
  // Instrumentals carry no language.
  DemoTrack tram = Song(L"Night Tram to Lindholm", L"Blue Hours", {hugo}, {L"Hugo Brandt"}, {hugo}, {L"Jazz"}, {});
  DemoTrack smoke =
      Song(L"Smoke Rings, Slowly", L"Blue Hours", {hugo}, {L"Hugo Brandt", L"Mette Alsing"}, {hugo}, {L"Jazz"}, {});
  DemoTrack yoru = Song(L"\u591C\u306E\u6E2F", L"Minato Sketches", {L"Aoi Kurosawa"}, {L"Aoi Kurosawa"},
                        {L"Aoi Kurosawa"}, {L"J-Pop", L"Ambient"}, {L"ja-jp"});
  // A single without an album; white space around tags, as some taggers leave it.
  DemoTrack demo =
      Song(L"  Bedroom Demo No. 3 ", L"", {L" Marla Quinn"}, {marla}, {marla}, {L"Singer-Songwriter"}, {L"en-us"});
  // A compilation: the album artist is not the performer.
  DemoTrack compilation = Song(L"Window Seat", L"Rainy Day Sampler, Vol. 2", {L"Various Artists"}, {L"Lena Ostrova"},
                               {L"Lena Ostrova"}, {L"Acoustic"}, {L"en-us"});

  DemoTrack podcast{DemoMediaClass::kOtherAudio,
                    L"Episode 12: Why We Count Songs",
                    L"The Listening Room",
                    {L"Listening Room Radio"},
                    {},
                    {L"Priya Castell\u00F3"},
                    {L"Podcast"},
                    {L"en-us"}};
  DemoTrack video{DemoMediaClass::kVideo, L"Harbour at Four (Official Video)",
                  L"Low Tide Almanac",    {orchard},
                  {L"Ida Brekke"},        {orchard},
                  {L"Music Video"},       {L"en-us"}};

  return {lanterns,  harbour,  cartographer, copper,  azul, feathers,    tram,    saltwind,  engines, video,
          longTitle, lanterns, yoru,         saudade, rust, harbour,     ferry,   static_,   demo,    smoke,
          lumiere,   podcast,  lanterns,     copper,  azul, compilation, harbour, longTitle, engines, lanterns};
}

}  // namespace

const std::vector<DemoTrack>& DemoPlaylist() {
  static const std::vector<DemoTrack> playlist = MakePlaylist();
  return playlist;
}

}  // namespace tallix

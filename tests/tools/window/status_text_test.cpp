#include "tools/window/status_text.h"

#include <gtest/gtest.h>

#include "tests/tools/testing/store_plays.h"
#include "tests/tools/window/window_test_files.h"

namespace tallix {
namespace {

TEST(StatusText, SaysWhenTheFileWasSaved) {
  EXPECT_EQ(SavedText(u"1/3/2027 9:15 AM"), u"Saved 1/3/2027 9:15 AM");
  EXPECT_EQ(SavedText(u""), u"Not saved yet");
}

TEST(StatusText, NoticeFitsTheFileAndThePlayer) {
  CPlayDatabase db;
  test::Play(db, 0, u"Paper Lanterns");
  std::string cut = test::StoreBytes(db);
  cut.resize(cut.size() - 1);

  CCountsModel complete, nothing, damaged;
  complete.Load(test::FileOf(db));
  nothing.Load(CountsFile());
  damaged.Load(test::FileWith(cut));

  EXPECT_EQ(NoticeText(complete, false, true), u"");
  EXPECT_NE(NoticeText(complete, true, true).find(u"the lists show the counts as saved when the player last closed"),
            std::u16string::npos);
  EXPECT_EQ(NoticeText(nothing, false, false).rfind(u"Nothing counted yet. ", 0), 0u);
  EXPECT_NE(NoticeText(nothing, false, true).find(u"Start from the Player's Counts"), std::u16string::npos);
  EXPECT_EQ(NoticeText(nothing, false, false).find(u"Start from the Player's Counts"), std::u16string::npos);
  EXPECT_EQ(NoticeText(damaged, false, true), u"Warning: " + damaged.DamageText());
  EXPECT_EQ(NoticeText(damaged, true, true), u"Warning: " + damaged.DamageText());
  EXPECT_EQ(std::u16string(StateWords(damaged.Kind())), u"Damaged");
  EXPECT_EQ(std::u16string(StateWords(nothing.Kind())), u"Nothing counted yet");
  EXPECT_EQ(std::u16string(StateWords(complete.Kind())), u"Complete");
}

}  // namespace
}  // namespace tallix

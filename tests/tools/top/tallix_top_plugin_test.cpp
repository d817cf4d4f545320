// tallix-top run as a separate client against the block that a live plug-in
// object publishes while the fake player plays to it.
#include <gtest/gtest.h>
#include <windows.h>

#include <sstream>

#include "tests/tools/testing/child_process.h"
#include "tests/tools/testing/json_value.h"
#include "tests/tools/testing/plugin_host.h"

namespace tallix {
namespace {

using test::BuildPath;
using test::ChildProcess;
using test::JsonValue;
using test::OutputWait;
using test::ParseJson;
using test::ProcessResult;

const std::wstring kLongTitle = L"An Unreasonably Long Song Title For Testing Cuts";  // 48 units

CComPtr<CFakeMedia> Song(const std::wstring& title, const std::wstring& artist,
                         const std::wstring& mediaClass = kMediaClassMusic) {
  CComPtr<CFakeMedia> spMedia = CFakeMedia::Create();
  spMedia->Set(kMediaClassAttribute, mediaClass);
  spMedia->Set(L"Title", title);
  spMedia->Set(L"WM/AlbumArtist", artist);
  spMedia->Set(L"Author", artist);
  spMedia->SetValues(L"WM/Genre", {L"Folk", L"Caf\u00E9 \U0001F3B5"});
  return spMedia;
}

class TallixTopWithPlugin : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(m_host.IsRunning());
    m_host.Play(Song(L"Alpha", L"Ann"));
    m_host.Play(Song(L"Alpha", L"Ann"));
    m_host.Play(Song(L"Beta", L"Ben"));
    m_host.Play(Song(kLongTitle, L"Ann"));
    m_host.Play(Song(L"Moving Picture", L"Vid", kMediaClassVideo));
  }

  static ProcessResult RunTop(const std::wstring& args) { return test::RunProcess(BuildPath(TALLIX_TOP_EXE), args); }

  test::PluginHost m_host;
};

// The line of the table that shows `text`, or an empty text.
std::string LineWith(const std::string& table, const std::string& text) {
  std::istringstream lines(table);
  for (std::string line; std::getline(lines, line);)
    if (line.find(text) != std::string::npos) return line;
  return {};
}

TEST_F(TallixTopWithPlugin, PrintsEachCategoryWithItsRankedCounts) {
  const ProcessResult result = RunTop(L"");
  ASSERT_EQ(result.dwExitCode, 0u) << result.strErr;
  const std::string table = "\n" + result.strOut;

  // The seven headings, in category order.
  size_t at = 0;
  for (const char* title : {"Title", "Album Title", "Album Artist", "Composer", "Artist", "Genre", "Language"}) {
    at = table.find(std::string("\n") + title + " ", at);
    EXPECT_NE(at, std::string::npos) << title << " in\n" << table;
  }
  const std::string alpha = LineWith(table, "Alpha (Ann)");
  const std::string beta = LineWith(table, "Beta (Ben)");
  EXPECT_EQ(alpha.substr(0, 6), "   1  ");
  EXPECT_EQ(alpha.substr(alpha.size() - 2), " 2");
  EXPECT_EQ(beta.substr(beta.size() - 2), " 1");
  EXPECT_EQ(alpha.size(), beta.size());
  EXPECT_EQ(LineWith(table, "Moving Picture"), "");
  EXPECT_EQ(LineWith(table, "Vid"), "");
  // UTF-8 on a pipe.
  EXPECT_NE(LineWith(table, "Caf\xC3\xA9 \xF0\x9F\x8E\xB5"), "");
  EXPECT_NE(table.find("(nothing counted yet)"), std::string::npos);  // the language category
}

TEST_F(TallixTopWithPlugin, PrintsJsonThatReadsBackToTheBlock) {
  const ProcessResult result = RunTop(L"--json");
  ASSERT_EQ(result.dwExitCode, 0u) << result.strErr;
  const std::optional<JsonValue> json = ParseJson(result.strOut);
  ASSERT_TRUE(json) << result.strOut;

  EXPECT_TRUE((*json)["header"]["expected"].bValue);
  const std::vector<JsonValue>& lists = (*json)["lists"].items;
  ASSERT_EQ(lists.size(), 7u);
  EXPECT_EQ(lists[4]["title"].strValue, u"Artist");

  const std::vector<JsonValue>& titles = lists[0]["items"].items;
  ASSERT_EQ(titles.size(), 3u);  // the video is not counted
  EXPECT_EQ(titles[0]["text"].strValue, u"Alpha (Ann)");
  EXPECT_EQ(titles[0]["count"].dValue, 2);
  EXPECT_EQ(titles[0]["rank"].dValue, 1);
  // Cut by the plug-in to the field's 39 units, with its NUL.
  const std::wstring full = kLongTitle + L" (Ann)";
  EXPECT_EQ(titles[2]["text"].strValue, std::u16string(full.begin(), full.begin() + 39));
  EXPECT_FALSE(titles[2]["cut"].bValue);

  const std::vector<JsonValue>& genres = lists[5]["items"].items;
  ASSERT_EQ(genres.size(), 2u);
  EXPECT_EQ(genres[0]["count"].dValue, 4);
  EXPECT_EQ(genres[1]["text"].strValue, u"Caf\u00E9 \U0001F3B5");
}

TEST_F(TallixTopWithPlugin, WatchRedrawsAsThePluginCountsAndEndsAtItsShutdown) {
  ChildProcess top;
  ASSERT_TRUE(top.Start(BuildPath(TALLIX_TOP_EXE), L"--watch --json --interval 1"));
  ASSERT_EQ(top.WaitForOutput("\"Alpha (Ann)\",\"count\":2"), OutputWait::kSeen);

  m_host.Play(Song(L"Alpha", L"Ann"));
  EXPECT_EQ(top.WaitForOutput("\"Alpha (Ann)\",\"count\":3"), OutputWait::kSeen);
  m_host.Release();

  const ProcessResult result = top.Wait();
  EXPECT_FALSE(result.bTimedOut);
  EXPECT_EQ(result.dwExitCode, 0u);
  EXPECT_NE(result.strErr.find("the plug-in has shut down"), std::string::npos) << result.strErr;
  // One JSON document per line; the last is the block as the plug-in left it.
  const std::string last = result.strOut.substr(result.strOut.rfind('\n', result.strOut.size() - 2) + 1);
  const std::optional<JsonValue> json = ParseJson(last);
  ASSERT_TRUE(json) << last;
  EXPECT_EQ((*json)["lists"].items[0]["items"].items[0]["count"].dValue, 3);
}

// The shutdown event resets when the first waiter sees it; the second
// watcher still notices that the plug-in has gone.
TEST_F(TallixTopWithPlugin, EveryWatcherEndsWhenThePluginShutsDown) {
  ChildProcess first, second;
  ASSERT_TRUE(first.Start(BuildPath(TALLIX_TOP_EXE), L"--watch --json --interval 1"));
  ASSERT_TRUE(second.Start(BuildPath(TALLIX_TOP_EXE), L"--watch --json --interval 1"));
  ASSERT_EQ(first.WaitForOutput("\"Alpha (Ann)\",\"count\":2"), OutputWait::kSeen);
  ASSERT_EQ(second.WaitForOutput("\"Alpha (Ann)\",\"count\":2"), OutputWait::kSeen);
  m_host.Release();

  for (ChildProcess* pTop : {&first, &second}) {
    const ProcessResult result = pTop->Wait(10000);
    EXPECT_FALSE(result.bTimedOut);
    EXPECT_EQ(result.dwExitCode, 0u);
    EXPECT_NE(result.strErr.find("the plug-in has shut down"), std::string::npos);
  }
}

// The client example of the README reads the same block.
TEST_F(TallixTopWithPlugin, ReadmeClientExampleListsTheSameRankings) {
  ProcessResult result = test::RunProcess(BuildPath(TALLIX_READ_BLOCK_EXAMPLE_EXE), L"");
  ASSERT_EQ(result.dwExitCode, 0u) << result.strErr;
  // The C runtime writes text-mode line ends.
  std::erase(result.strOut, '\r');
  EXPECT_EQ(result.strOut.find("Title:\n   1. Alpha (Ann)  2\n   2. Beta (Ben)  1\n"), 0u) << result.strOut;
  EXPECT_NE(result.strOut.find("Genre:\n   1. Folk  4\n   2. Caf\xC3\xA9 \xF0\x9F\x8E\xB5  4\n"), std::string::npos)
      << result.strOut;
  EXPECT_EQ(result.strOut.find("Moving Picture"), std::string::npos);
}

}  // namespace
}  // namespace tallix

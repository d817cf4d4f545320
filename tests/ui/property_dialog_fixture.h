// A plug-in object of TallixServer.dll with the fake player's core, a
// visible window standing in for the player's, and the properties dialog
// shown over it on the test's thread while a second thread drives it.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "com/com_ptr.h"
#include "player/wmp_plugin_ui.h"
#include "player_standin/fake_player.h"
#include "tests/ui/dialog_driver.h"
#include "tests/ui/server_module.h"
#include "win32/unique_handle.h"

namespace tallix::test {

inline constexpr wchar_t kDialogCaption[] = L"Tallix Properties";
inline constexpr wchar_t kErrorText[] = L"Either \"Song Starts\" or \"Song Ends\" must be checked, but not both";
inline constexpr wchar_t kConfirmText[] = L"Are you sure you want to clear all your playback information?";

// A plain top-level window of the test's thread, like the player's.
UniqueWindow CreatePlayerWindow(const RECT& rcWindow, bool bVisible);

using DriveFunction = std::function<void(CDialogDriver& driver, HWND hDlg)>;

// Calls `show`, which runs the properties dialog modally on this thread,
// while `drive` runs on a second thread once the dialog is open. Whatever
// `drive` leaves open is cancelled afterwards.
void ShowWhileDriving(const std::function<void()>& show, const DriveFunction& drive);

// Runs a function on the thread that made this object, inside whatever
// message loop that thread is in (the dialog's, say), when a driver asks:
// what a player does when it reacts to a message of its own.
class CMessageLoopCall {
 public:
  explicit CMessageLoopCall(std::function<void()> call);
  CMessageLoopCall(const CMessageLoopCall&) = delete;
  CMessageLoopCall& operator=(const CMessageLoopCall&) = delete;

  // From another thread: posts the call and waits, bounded, until it has
  // run. False when it did not run in time.
  bool Run();

 private:
  static LRESULT CALLBACK WindowProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam);

  std::function<void()> m_call;
  UniqueHandle m_done;
  UniqueWindow m_window;
};

// Steps of the driver thread.
// OK without exactly one choice: answers the error box; the dialog stays open.
void ExpectChoiceError(CDialogDriver& driver, HWND hDlg);
// Asks to clear and answers the confirmation with `nAnswer`; the dialog stays
// open.
void AnswerClear(CDialogDriver& driver, HWND hDlg, int nAnswer);
void PressAndWaitUntilClosed(CDialogDriver& driver, HWND hDlg, int nButtonId);

class PropertyDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A new plug-in object, as after a restart of the player; the database
  // file stays.
  void RestartPlugin();
  // Shows the dialog through DisplayPropertyPage over the player's window
  // while `drive` runs. Returns DisplayPropertyPage's result.
  HRESULT ShowDialog(const DriveFunction& drive);
  // Opens the dialog and reports its three states (check box, Starts, Ends).
  void ExpectShownSettings(LRESULT nMarkBlank, LRESULT nSongStarts, LRESULT nSongEnds);

  // The player's events for the current item.
  void ItemOpened(IWMPMedia* pMedia);
  void ItemEnded(IWMPMedia* pMedia);
  // The count of a title in the published snapshot.
  int32_t TitleCount(std::wstring_view title);

  CComPtr<IWMPPluginUI> m_spPlugin;
  CComPtr<CFakeCore> m_spCore;
  UniqueWindow m_playerWindow;
};

// A music item of the fake player with this title.
CComPtr<CFakeMedia> MusicItem(std::wstring_view title);

}  // namespace tallix::test

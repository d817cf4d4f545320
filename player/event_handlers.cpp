// The player's events. Two of them record a play, chosen by the track-when
// setting; the others do nothing.
#include "player/tallix_server.h"

#include "com/contain_failures.h"

namespace tallix {
namespace {

// m_nTrackWhen values.
constexpr int32_t kTrackWhenOpened = 0;
constexpr int32_t kTrackWhenEnded = 1;

}  // namespace

void CTallixServer::OpenStateChange(LONG NewState) noexcept {
  ContainEventFailures([&] {
    if (NewState == wmposMediaOpen && m_settings.m_nTrackWhen == kTrackWhenOpened) RecordPlay();
  });
}

void CTallixServer::PlayStateChange(LONG NewState) noexcept {
  ContainEventFailures([&] {
    if (NewState == wmppsMediaEnded && m_settings.m_nTrackWhen == kTrackWhenEnded) RecordPlay();
  });
}

void CTallixServer::AudioLanguageChange(LONG) noexcept {}
void CTallixServer::StatusChange() noexcept {}
void CTallixServer::ScriptCommand(BSTR, BSTR) noexcept {}
void CTallixServer::NewStream() noexcept {}
void CTallixServer::Disconnect(LONG) noexcept {}
void CTallixServer::Buffering(VARIANT_BOOL) noexcept {}
void CTallixServer::Error() noexcept {}
void CTallixServer::Warning(LONG, LONG, BSTR) noexcept {}
void CTallixServer::EndOfStream(LONG) noexcept {}
void CTallixServer::PositionChange(double, double) noexcept {}
void CTallixServer::MarkerHit(LONG) noexcept {}
void CTallixServer::DurationUnitChange(LONG) noexcept {}
void CTallixServer::CdromMediaChange(LONG) noexcept {}
void CTallixServer::PlaylistChange(IDispatch*, WMPPlaylistChangeEventType) noexcept {}
void CTallixServer::CurrentPlaylistChange(WMPPlaylistChangeEventType) noexcept {}
void CTallixServer::CurrentPlaylistItemAvailable(BSTR) noexcept {}
void CTallixServer::MediaChange(IDispatch*) noexcept {}
void CTallixServer::CurrentMediaItemAvailable(BSTR) noexcept {}
void CTallixServer::CurrentItemChange(IDispatch*) noexcept {}
void CTallixServer::MediaCollectionChange() noexcept {}
void CTallixServer::MediaCollectionAttributeStringAdded(BSTR, BSTR) noexcept {}
void CTallixServer::MediaCollectionAttributeStringRemoved(BSTR, BSTR) noexcept {}
void CTallixServer::MediaCollectionAttributeStringChanged(BSTR, BSTR, BSTR) noexcept {}
void CTallixServer::PlaylistCollectionChange() noexcept {}
void CTallixServer::PlaylistCollectionPlaylistAdded(BSTR) noexcept {}
void CTallixServer::PlaylistCollectionPlaylistRemoved(BSTR) noexcept {}
void CTallixServer::PlaylistCollectionPlaylistSetAsDeleted(BSTR, VARIANT_BOOL) noexcept {}
void CTallixServer::ModeChange(BSTR, VARIANT_BOOL) noexcept {}
void CTallixServer::MediaError(IDispatch*) noexcept {}
void CTallixServer::OpenPlaylistSwitch(IDispatch*) noexcept {}
void CTallixServer::DomainChange(BSTR) noexcept {}
void CTallixServer::SwitchedToPlayerApplication() noexcept {}
void CTallixServer::SwitchedToControl() noexcept {}
void CTallixServer::PlayerDockedStateChange() noexcept {}
void CTallixServer::PlayerReconnect() noexcept {}
void CTallixServer::Click(short, short, LONG, LONG) noexcept {}
void CTallixServer::DoubleClick(short, short, LONG, LONG) noexcept {}
void CTallixServer::KeyDown(short, short) noexcept {}
void CTallixServer::KeyPress(short) noexcept {}
void CTallixServer::KeyUp(short, short) noexcept {}
void CTallixServer::MouseDown(short, short, LONG, LONG) noexcept {}
void CTallixServer::MouseMove(short, short, LONG, LONG) noexcept {}
void CTallixServer::MouseUp(short, short, LONG, LONG) noexcept {}

}  // namespace tallix

// Play recording: one player event becomes one counted play of the current
// item's values in the seven categories.
#include "player/tallix_server.h"

#include <atomic>
#include <memory>

#include "player/media_values.h"

namespace tallix {
namespace {

// The arrays of one play's values, kept from one play to the next, so that a
// play makes none of them: each is a trip to the heap, together about a fifth
// of a play. Plays come on the player's thread; should two recordings ever
// overlap, the second makes arrays of its own. What is kept goes with the
// module.
class CSpareValues {
 public:
  constexpr CSpareValues() noexcept = default;
  CSpareValues(const CSpareValues&) = delete;
  CSpareValues& operator=(const CSpareValues&) = delete;
  ~CSpareValues() { delete m_pSpare.exchange(nullptr); }

  std::unique_ptr<CategoryValues> Take() {
    std::unique_ptr<CategoryValues> pValues(m_pSpare.exchange(nullptr));
    return pValues ? std::move(pValues) : std::make_unique<CategoryValues>();
  }
  // Empties the arrays, keeping their room, and keeps them for the next play.
  void GiveBack(std::unique_ptr<CategoryValues> pValues) noexcept {
    for (std::vector<CSharedString>& texts : *pValues) texts.clear();
    delete m_pSpare.exchange(pValues.release());
  }

 private:
  std::atomic<CategoryValues*> m_pSpare{nullptr};
};

CSpareValues g_spareValues;

// The arrays of the play under way, given back when it ends in any way.
class CPlayValues {
 public:
  CPlayValues() : m_pValues(g_spareValues.Take()) {}
  CPlayValues(const CPlayValues&) = delete;
  CPlayValues& operator=(const CPlayValues&) = delete;
  ~CPlayValues() { g_spareValues.GiveBack(std::move(m_pValues)); }
  CategoryValues& Get() noexcept { return *m_pValues; }

 private:
  std::unique_ptr<CategoryValues> m_pValues;
};

}  // namespace

void CTallixServer::InitAttributeNames() { m_strAttributeNames = MakeAttributeNames(); }

void CTallixServer::RecordPlay() {
  if (!m_pDatabase || !m_spCore) return;
  // The player may let the object go from inside any of the calls below: it
  // lives until the play is recorded, and the last release then saves it.
  CComPtr<IWMPEvents> spKeepAlive(this);
  CComPtr<IWMPMedia> spMedia;
  if (FAILED(m_spCore->get_currentMedia(&spMedia)) || !spMedia) return;
  // The names go to the player as COM strings of this play, freed with it.
  const CItemReadNames names(m_strAttributeNames);
  CComPtr<IWMPMedia3> spMedia3;
  if (CheckCountedMedia(spMedia, names, spMedia3) != MediaCheck::kCounts) return;

  CPlayValues playValues;
  CategoryValues& values = playValues.Get();
  ReadPlayValues(spMedia, spMedia3, names, m_settings.m_bMarkBlank, values);
  m_pDatabase->RecordValues(values);
  // A play rewrites the snapshot but does not signal the refresh event.
  PublishSnapshot();
}

}  // namespace tallix

#include "tools/history/history_after_write.h"

#include <exception>

#include "tools/counts_file/counts_file_reading.h"
#include "tools/history/history_path.h"
#include "tools/history/local_time.h"

namespace tallix {

HistoryUpdate UpdateHistoryAfterWrite(const CountsFile& before, const std::vector<HistoryValueChange>& values,
                                      std::u16string_view mergedFile, std::string* pError) noexcept {
  try {
    if (!CHistoryStore::Exists(HistoryPathFor(before.strPath))) return HistoryUpdate::kNoHistory;
    const CountsFile written = ReadCountsFile(CSharedString(before.strPath));
    if (!IsComplete(written.state)) {
      if (pError) *pError = "the file written cannot be read back";
      return HistoryUpdate::kFailed;
    }
    const CountsFileChange change{&before, written.strBytes, written.nLastWrite, values, std::u16string(mergedFile)};
    return BringHistoryUpToDate(written.strPath, change, TicksNow(), pError);
  } catch (const std::exception& error) {
    if (pError) *pError = error.what();
    return HistoryUpdate::kFailed;
  }
}

}  // namespace tallix

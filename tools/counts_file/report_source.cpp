#include "tools/db/report_source.h"

#include "tools/db/database_check.h"

namespace tallix {

ReportSource MakeReportSource(std::u16string_view fullPath, uint64_t fileSize, const DatabaseReadReport& report,
                              const CPlayDatabase& db, const ReportTime& made) {
  ReportSource source;
  source.strPath = std::u16string(fullPath);
  source.nFileSize = fileSize;
  source.bComplete = StateOf(report, fileSize) == FileState::kComplete;
  if (!source.bComplete) source.strDamage = DamageSentence(report, fileSize, db);
  source.made = made;
  return source;
}

}  // namespace tallix

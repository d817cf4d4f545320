#include "tools/counts_file/report_source.h"

namespace tallix {

ReportSource FileReportSource(const CountsFile& file, const ReportTime& made) {
  ReportSource source;
  source.strPath = file.strPath;
  source.nFileSize = file.nSize;
  source.bComplete = IsComplete(file.state);
  if (!source.bComplete) source.strDamage = DamageSentence(file);
  source.made = made;
  return source;
}

}  // namespace tallix

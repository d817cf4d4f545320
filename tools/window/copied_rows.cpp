#include "tools/window/copied_rows.h"

#include "tools/formats/counts_csv.h"
#include "tools/formats/number_text.h"
#include "tools/window/display_text.h"

namespace tallix {

CopiedRows CopyRows(int category, const std::vector<ValueRow>& rows) {
  CopiedRows copied;
  copied.strTabbed = u"Rank\tValue\tPlays\r\n";
  for (const ValueRow& row : rows) {
    if (row.nRank != 0) copied.strTabbed += DecimalText(row.nRank);
    copied.strTabbed += u'\t';
    copied.strTabbed += DisplayText(row.pValue->strValue.View());
    copied.strTabbed += u'\t';
    copied.strTabbed += DecimalText(row.pValue->nCount);
    copied.strTabbed += u"\r\n";
  }
  copied.strCsv = RowsToCsv(category, rows).strText;
  return copied;
}

}  // namespace tallix

#include "tools/db/command_output.h"

#include "tools/counts_file/whole_file.h"
#include "tools/formats/number_text.h"

namespace tallix {

bool DeliverOutput(const std::u16string& output, const std::string& bytes, const ConsoleOutput& out,
                   const ConsoleOutput& err) {
  if (output.empty()) {
    out.WriteUtf8(bytes);
    return true;
  }
  const CSharedString file(output);
  if (WriteWholeFile(file, bytes)) return true;
  // Read before FullPath, which may set another.
  const DWORD dwError = ::GetLastError();
  err.Write(u"tallix-db: could not write " + std::u16string(FullPath(file).View()) + u" (error " +
            DecimalText(dwError) + u")\n");
  return false;
}

}  // namespace tallix

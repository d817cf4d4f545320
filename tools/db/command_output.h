// Where a tallix-db command's output goes: standard output, or the file of
// its --output, replaced whole.
#pragma once

#include <string>

#include "tools/console/console_output.h"

namespace tallix {

// False once `err` has said why the file could not be written.
bool DeliverOutput(const std::u16string& output, const std::string& bytes, const ConsoleOutput& out,
                   const ConsoleOutput& err);

}  // namespace tallix

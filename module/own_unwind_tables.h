// Makes sure the DLL's own exception unwinder knows the DLL's own unwind
// tables (own_unwind_tables.cpp says why). Called first at process attach and
// last at process detach.
#pragma once

namespace tallix {

void RegisterOwnUnwindTables() noexcept;
void DeregisterOwnUnwindTables() noexcept;

}  // namespace tallix

// The 32-bit build unwinds C++ exceptions through DWARF tables (.eh_frame)
// that must be registered with an unwinder before the first throw. The
// start-up code the compiler links into the DLL (libgcc's crtbegin,
// __gcc_register_frame) registers them, but it first looks for the
// compiler's runtime DLL, libgcc_s_dw2-1.dll, by name: when a codec or
// another plug-in of the player's process has loaded that DLL, the tables go
// to that foreign copy. The C++ runtime linked statically into this DLL
// throws with its own unwinder, whose list of tables is then empty, so the
// first std::bad_alloc ends in std::terminate instead of reaching the catch
// that turns it into E_OUTOFMEMORY.
//
// At process attach this asks the DLL's own unwinder whether it knows the
// code of operator new, the first frame every bad_alloc unwinds through. If
// not, the DLL's .eh_frame section, found through its own section headers,
// is registered with it, and deregistered again at process detach. The
// foreign copy's registration is left as it is: crtbegin undoes it itself.
//
// The 64-bit build unwinds through the system's SEH tables, and there is
// nothing to do.
#include "module/own_unwind_tables.h"

#if defined(__MINGW32__) && !defined(__SEH__) && !defined(__USING_SJLJ_EXCEPTIONS__)

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <new>

// The linker places this at the start of every image it makes.
extern "C" IMAGE_DOS_HEADER __ImageBase;

// libgcc's DWARF unwinder, linked statically into this DLL.
extern "C" {
struct dwarf_eh_bases {
  void* tbase;
  void* dbase;
  void* func;
};
const void* _Unwind_Find_FDE(void* pc, dwarf_eh_bases* bases);
void __register_frame_info(const void* begin, void* object);
void* __deregister_frame_info(const void* begin);
}

namespace tallix {
namespace {

// libgcc's bookkeeping for one registered table (its `struct object`, seven
// pointers on this target), with room to spare. It must stay put while the
// table is registered.
alignas(void*) unsigned char g_frameObject[16 * sizeof(void*)];
const void* g_pRegisteredFrames = nullptr;

// Without symbols, as every release build is linked, the image carries the
// section's name cut to the eight characters a PE section header holds.
const void* FindOwnEhFrame() noexcept {
  const auto* pBase = reinterpret_cast<const unsigned char*>(&__ImageBase);
  const auto* pNtHeaders = reinterpret_cast<const IMAGE_NT_HEADERS*>(pBase + __ImageBase.e_lfanew);
  const IMAGE_SECTION_HEADER* pSection = IMAGE_FIRST_SECTION(pNtHeaders);
  for (WORD i = 0; i < pNtHeaders->FileHeader.NumberOfSections; ++i, ++pSection) {
    if (std::memcmp(pSection->Name, ".eh_fram", IMAGE_SIZEOF_SHORT_NAME) == 0 && pSection->Misc.VirtualSize >= 4) {
      return pBase + pSection->VirtualAddress;
    }
  }
  return nullptr;
}

void* CodeThatThrowsBadAlloc() noexcept {
  void* (*pfnNew)(std::size_t) = &::operator new;
  return reinterpret_cast<void*>(pfnNew);
}

}  // namespace

void RegisterOwnUnwindTables() noexcept {
  dwarf_eh_bases bases{};
  if (_Unwind_Find_FDE(CodeThatThrowsBadAlloc(), &bases)) return;
  const void* pFrames = FindOwnEhFrame();
  if (!pFrames) return;
  __register_frame_info(pFrames, g_frameObject);
  g_pRegisteredFrames = pFrames;
}

void DeregisterOwnUnwindTables() noexcept {
  if (!g_pRegisteredFrames) return;
  __deregister_frame_info(g_pRegisteredFrames);
  g_pRegisteredFrames = nullptr;
}

}  // namespace tallix

#else

namespace tallix {

void RegisterOwnUnwindTables() noexcept {}
void DeregisterOwnUnwindTables() noexcept {}

}  // namespace tallix

#endif

/* The public header must build as C, as a client on Windows builds it. */
#include "snapshot/tallix_list.h"

#if defined(_WIN32)
#include <windows.h>
/* The texts are usable as WCHAR strings and the names as WCHAR literals. */
static const WCHAR* TitleOf(const SharedListSnapshot* pSnapshot) { return pSnapshot->lists[0].szTitle; }
static const WCHAR kName[] = TALLIX_SHARED_LIST_NAME;
#endif

size_t TallixListSizeSeenFromC(void) {
#if defined(_WIN32)
  (void)TitleOf;
  (void)kName;
#endif
  return sizeof(SharedListSnapshot);
}

/*
 * tallix_list.h: the shared block "TALLIXLIST" and the named objects that go
 * with it. This is a fixed external format: the plug-in writes it through these
 * very records, and client programs read it through them. The header compiles
 * as C and as C++.
 *
 * Layout (all integers 32-bit little-endian, texts UTF-16LE):
 *
 *   offset 0     SharedListHeader   nListCount 7, nItemsPerList 10, nCharsPerText 40
 *   offset 12    SharedListBlock 0  (category 0, "Title")
 *   ...          block i starts at 12 + 920 * i
 *   offset 5532  SharedListBlock 6  (category 6, "Language"), ends at 6452
 *
 *   within a block:  szTitle at 0 (80 bytes), then entry j at 80 + 84 * j:
 *                    szText (80 bytes), then nCount (int32) at 160 + 84 * j.
 *
 * Every text field holds at most 39 units followed by a NUL, and is zero after
 * the NUL. An entry the category does not fill holds an empty text and count 0.
 * The categories, in block order: "Title", "Album Title", "Album Artist",
 * "Composer", "Artist", "Genre", "Language".
 *
 * How a client reads the block safely:
 *   - Open the mapping by name (OpenFileMappingW(FILE_MAP_READ, FALSE,
 *     TALLIX_SHARED_LIST_NAME)) and map exactly TALLIX_SHARED_LIST_SIZE bytes
 *     read-only. Never map "the whole section" (length 0): a smaller object of
 *     that name must fail to map, not be read past its end.
 *   - Never trust the header beyond the fixed geometry below: take each header
 *     value as at most TALLIX_LIST_COUNT, TALLIX_ITEMS_PER_LIST and
 *     TALLIX_CHARS_PER_TEXT, and never rely on a field holding its NUL (copy at
 *     most TALLIX_CHARS_PER_TEXT units and terminate the copy yourself).
 *   - The block is written without any lock. A read that overlaps a
 *     publication can see a partly rewritten snapshot; read again when the
 *     refresh event fires.
 *   - TALLIX_REFRESH_EVENT_NAME (auto-reset event): set when the plug-in has
 *     published a snapshot worth reading again (start-up, counts cleared).
 *     Plays are republished without setting it, so poll as well if needed.
 *   - TALLIX_SHUTDOWN_EVENT_NAME: set once when the plug-in goes away. The
 *     block then keeps its last snapshot for as long as a client holds it.
 *   - TALLIX_SERVER_MUTEX_NAME: created owned by the plug-in, held for its
 *     whole life and never released. It does not guard the block: never wait
 *     on it before reading. While OpenMutexW finds it, a plug-in has been
 *     running; the shutdown event, not the mutex, tells that it has gone (the
 *     ownership outlasts the plug-in until the player's thread ends).
 */
#ifndef TALLIX_SNAPSHOT_TALLIX_LIST_H
#define TALLIX_SNAPSHOT_TALLIX_LIST_H

#include <stddef.h>
#include <stdint.h>

/* The fixed geometry: what the server writes into the header, and the limit
 * of every write and every read. */
#define TALLIX_LIST_COUNT 7
#define TALLIX_ITEMS_PER_LIST 10
#define TALLIX_CHARS_PER_TEXT 40
#define TALLIX_SHARED_LIST_SIZE 6452

/* The named objects. Wide literals, for the Win32 "W" calls. */
#define TALLIX_SHARED_LIST_NAME L"TALLIXLIST"
#define TALLIX_REFRESH_EVENT_NAME L"TALLIX_REFRESH_EVENT"
#define TALLIX_SHUTDOWN_EVENT_NAME L"TALLIX_SERVERSHUTDOWN_EVENT"
#define TALLIX_SERVER_MUTEX_NAME L"TALLIX_SERVER_MUTEX"

/* One UTF-16 code unit: WCHAR on Windows, char16_t in the portable C++ core. */
#if defined(_WIN32)
typedef wchar_t TallixTextUnit;
#elif defined(__cplusplus)
typedef char16_t TallixTextUnit;
#else
typedef uint16_t TallixTextUnit;
#endif

#ifdef __cplusplus
namespace tallix {
#endif

typedef struct SharedListHeader {
  uint32_t nListCount;
  uint32_t nItemsPerList;
  uint32_t nCharsPerText;
} SharedListHeader;

typedef struct SharedListItem {
  TallixTextUnit szText[TALLIX_CHARS_PER_TEXT];
  int32_t nCount;
} SharedListItem;

typedef struct SharedListBlock {
  TallixTextUnit szTitle[TALLIX_CHARS_PER_TEXT];
  SharedListItem items[TALLIX_ITEMS_PER_LIST];
} SharedListBlock;

/* The whole shared block. */
typedef struct SharedListSnapshot {
  SharedListHeader header;
  SharedListBlock lists[TALLIX_LIST_COUNT];
} SharedListSnapshot;

#ifdef __cplusplus
}  // namespace tallix
#define TALLIX_LIST_STATIC_ASSERT(condition, message) static_assert(condition, message)
#define TALLIX_LIST_TYPE(name) tallix::name
#else
#define TALLIX_LIST_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#define TALLIX_LIST_TYPE(name) name
#endif

/* The layout is an external format: every size and offset is checked. */
TALLIX_LIST_STATIC_ASSERT(sizeof(TallixTextUnit) == 2, "texts are UTF-16 units");
TALLIX_LIST_STATIC_ASSERT(sizeof(TALLIX_LIST_TYPE(SharedListHeader)) == 12, "header size");
TALLIX_LIST_STATIC_ASSERT(offsetof(TALLIX_LIST_TYPE(SharedListHeader), nListCount) == 0, "nListCount");
TALLIX_LIST_STATIC_ASSERT(offsetof(TALLIX_LIST_TYPE(SharedListHeader), nItemsPerList) == 4, "nItemsPerList");
TALLIX_LIST_STATIC_ASSERT(offsetof(TALLIX_LIST_TYPE(SharedListHeader), nCharsPerText) == 8, "nCharsPerText");
TALLIX_LIST_STATIC_ASSERT(sizeof(TALLIX_LIST_TYPE(SharedListItem)) == 84, "entry size");
TALLIX_LIST_STATIC_ASSERT(offsetof(TALLIX_LIST_TYPE(SharedListItem), szText) == 0, "szText");
TALLIX_LIST_STATIC_ASSERT(offsetof(TALLIX_LIST_TYPE(SharedListItem), nCount) == 80, "nCount");
TALLIX_LIST_STATIC_ASSERT(sizeof(TALLIX_LIST_TYPE(SharedListBlock)) == 920, "list block size");
TALLIX_LIST_STATIC_ASSERT(offsetof(TALLIX_LIST_TYPE(SharedListBlock), szTitle) == 0, "szTitle");
TALLIX_LIST_STATIC_ASSERT(offsetof(TALLIX_LIST_TYPE(SharedListBlock), items) == 80, "entries follow the title");
TALLIX_LIST_STATIC_ASSERT(offsetof(TALLIX_LIST_TYPE(SharedListBlock), items[9]) == 836, "entry 9 text");
TALLIX_LIST_STATIC_ASSERT(offsetof(TALLIX_LIST_TYPE(SharedListBlock), items[9].nCount) == 916, "entry 9 count");
TALLIX_LIST_STATIC_ASSERT(offsetof(TALLIX_LIST_TYPE(SharedListSnapshot), header) == 0, "header first");
TALLIX_LIST_STATIC_ASSERT(offsetof(TALLIX_LIST_TYPE(SharedListSnapshot), lists) == 12, "block 0");
TALLIX_LIST_STATIC_ASSERT(offsetof(TALLIX_LIST_TYPE(SharedListSnapshot), lists[6]) == 5532, "block 6");
TALLIX_LIST_STATIC_ASSERT(offsetof(TALLIX_LIST_TYPE(SharedListSnapshot), lists[6].items[9].nCount) == 6448,
                          "last count");
TALLIX_LIST_STATIC_ASSERT(sizeof(TALLIX_LIST_TYPE(SharedListSnapshot)) == TALLIX_SHARED_LIST_SIZE, "block size");
TALLIX_LIST_STATIC_ASSERT(12 + TALLIX_LIST_COUNT * 920 == TALLIX_SHARED_LIST_SIZE, "geometry and size agree");

#undef TALLIX_LIST_TYPE
#undef TALLIX_LIST_STATIC_ASSERT

#endif /* TALLIX_SNAPSHOT_TALLIX_LIST_H */

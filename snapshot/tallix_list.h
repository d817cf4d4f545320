/*
 * tallix_list.h: the shared block "TALLIXLIST" and the named objects that go
 * with it. This is a fixed external format: the plug-in writes it through these
 * very records, and client programs read it through them. The header compiles
 * as C89, as later C and as C++, with any compiler of a 32-bit or 64-bit
 * Windows (older Microsoft compilers included).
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

/* The 32-bit integers of the block. <stdint.h> where the language has it;
 * a C89 compiler (older Microsoft C among them) may lack it, and then int is
 * the 32-bit type, as on every Windows. The checks below hold either way. */
#if defined(__cplusplus) || (defined(__STDC_VERSION__) && __STDC_VERSION__ >= 199901L) || \
    (defined(_MSC_VER) && _MSC_VER >= 1600)
#include <stdint.h>
typedef uint32_t TallixUInt32;
typedef int32_t TallixInt32;
#else
typedef unsigned int TallixUInt32;
typedef int TallixInt32;
#endif

/* One UTF-16 code unit: WCHAR on Windows, char16_t in the portable C++ core. */
#if defined(_WIN32)
typedef wchar_t TallixTextUnit;
#elif defined(__cplusplus)
typedef char16_t TallixTextUnit;
#else
typedef unsigned short TallixTextUnit;
#endif

#ifdef __cplusplus
namespace tallix {
#endif

typedef struct SharedListHeader {
  TallixUInt32 nListCount;
  TallixUInt32 nItemsPerList;
  TallixUInt32 nCharsPerText;
} SharedListHeader;

typedef struct SharedListItem {
  TallixTextUnit szText[TALLIX_CHARS_PER_TEXT];
  TallixInt32 nCount;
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

/* The layout is an external format: every size and offset is checked at
 * compile time. Each check is an array type whose size turns negative when
 * the check fails, which every C and C++ compiler refuses. Offsets inside the
 * arrays are built from plain member offsets, which C89 allows. */
#define TALLIX_LIST_CHECK(name, condition) typedef char TallixListCheck_##name[(condition) ? 1 : -1]
#define TALLIX_LIST_ENTRY(j) (offsetof(SharedListBlock, items) + (j) * sizeof(SharedListItem))
#define TALLIX_LIST_BLOCK(i) (offsetof(SharedListSnapshot, lists) + (i) * sizeof(SharedListBlock))

TALLIX_LIST_CHECK(UnitIsUtf16, sizeof(TallixTextUnit) == 2);
TALLIX_LIST_CHECK(IntegersAre32Bit, sizeof(TallixUInt32) == 4 && sizeof(TallixInt32) == 4);
TALLIX_LIST_CHECK(HeaderSize, sizeof(SharedListHeader) == 12);
TALLIX_LIST_CHECK(ListCount, offsetof(SharedListHeader, nListCount) == 0);
TALLIX_LIST_CHECK(ItemsPerList, offsetof(SharedListHeader, nItemsPerList) == 4);
TALLIX_LIST_CHECK(CharsPerText, offsetof(SharedListHeader, nCharsPerText) == 8);
TALLIX_LIST_CHECK(EntrySize, sizeof(SharedListItem) == 84);
TALLIX_LIST_CHECK(EntryText, offsetof(SharedListItem, szText) == 0);
TALLIX_LIST_CHECK(EntryCount, offsetof(SharedListItem, nCount) == 80);
TALLIX_LIST_CHECK(BlockSize, sizeof(SharedListBlock) == 920);
TALLIX_LIST_CHECK(Title, offsetof(SharedListBlock, szTitle) == 0);
TALLIX_LIST_CHECK(EntriesFollowTheTitle, offsetof(SharedListBlock, items) == 80);
TALLIX_LIST_CHECK(Entry9Text, TALLIX_LIST_ENTRY(9) == 836);
TALLIX_LIST_CHECK(Entry9Count, TALLIX_LIST_ENTRY(9) + offsetof(SharedListItem, nCount) == 916);
TALLIX_LIST_CHECK(HeaderFirst, offsetof(SharedListSnapshot, header) == 0);
TALLIX_LIST_CHECK(Block0, TALLIX_LIST_BLOCK(0) == 12);
TALLIX_LIST_CHECK(Block6, TALLIX_LIST_BLOCK(6) == 5532);
TALLIX_LIST_CHECK(LastCount, TALLIX_LIST_BLOCK(6) + TALLIX_LIST_ENTRY(9) + offsetof(SharedListItem, nCount) == 6448);
TALLIX_LIST_CHECK(SnapshotSize, sizeof(SharedListSnapshot) == TALLIX_SHARED_LIST_SIZE);
TALLIX_LIST_CHECK(GeometryAndSizeAgree, 12 + TALLIX_LIST_COUNT * 920 == TALLIX_SHARED_LIST_SIZE);

#undef TALLIX_LIST_BLOCK
#undef TALLIX_LIST_ENTRY
#undef TALLIX_LIST_CHECK

#ifdef __cplusplus
} /* namespace tallix */
#endif

#endif /* TALLIX_SNAPSHOT_TALLIX_LIST_H */

/* The smallest client of the shared block: prints every category's ranking
 * once. tallix-top does the same with more care for output; this is the
 * version to copy into a program of your own (see README.md). */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include "snapshot/tallix_list.h"

static unsigned AtMost(uint32_t value, unsigned limit) { return value < limit ? (unsigned)value : limit; }

/* The length of a field's text, counted no further than `units`: a field
 * that a hostile program filled has no NUL to stop at. */
static unsigned TextLength(const TallixTextUnit* field, unsigned units) {
  unsigned n = 0;
  while (n < units && field[n] != 0) n++;
  return n;
}

/* The first `n` units of a field, as UTF-8. */
static void PrintText(const TallixTextUnit* field, unsigned n) {
  const int size = n ? WideCharToMultiByte(CP_UTF8, 0, field, (int)n, NULL, 0, NULL, NULL) : 0;
  char* utf8 = size > 0 ? malloc((size_t)size) : NULL;
  if (utf8 && WideCharToMultiByte(CP_UTF8, 0, field, (int)n, utf8, size, NULL, NULL) == size)
    fwrite(utf8, 1, (size_t)size, stdout);
  free(utf8);
}

int main(void) {
  HANDLE mapping = OpenFileMappingW(FILE_MAP_READ, FALSE, TALLIX_SHARED_LIST_NAME);
  if (!mapping) {
    fputs("Tallix is not running: there is no block TALLIXLIST.\n", stderr);
    return 1;
  }
  /* Exactly the block's size: a smaller object of that name fails here. */
  const void* view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, TALLIX_SHARED_LIST_SIZE);
  if (!view) {
    CloseHandle(mapping);
    fputs("TALLIXLIST is not a Tallix block.\n", stderr);
    return 1;
  }
  /* Work on a copy: the plug-in rewrites the block without a lock. */
  SharedListSnapshot block;
  CopyMemory(&block, view, sizeof block);
  UnmapViewOfFile(view);
  CloseHandle(mapping);

  /* The header is a client's to change: use it only within the geometry. */
  const unsigned lists = AtMost(block.header.nListCount, TALLIX_LIST_COUNT);
  const unsigned items = AtMost(block.header.nItemsPerList, TALLIX_ITEMS_PER_LIST);
  const unsigned units = AtMost(block.header.nCharsPerText, TALLIX_CHARS_PER_TEXT);
  for (unsigned i = 0; i < lists; i++) {
    PrintText(block.lists[i].szTitle, TextLength(block.lists[i].szTitle, units));
    fputs(":\n", stdout);
    for (unsigned j = 0; j < items; j++) {
      const SharedListItem* item = &block.lists[i].items[j];
      const unsigned n = TextLength(item->szText, units);
      if (n == 0 && item->nCount == 0) continue; /* not filled */
      printf("  %2u. ", j + 1);
      PrintText(item->szText, n);
      printf("  %ld\n", (long)item->nCount);
    }
  }
  return 0;
}

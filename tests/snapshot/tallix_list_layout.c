/* The client header as a strict C client compiles it: the build compiles
 * this file as C89 and as C99 with -pedantic-errors, each under its own name
 * for the function below. Compiling is the first check (the header's own
 * checks); the function reports where this compiler put a few fields. */
#include "snapshot/tallix_list.h"

/* Offsets measured on a real object, in the order of TallixListLayout. */
void TALLIX_LAYOUT_FUNCTION(size_t* pOffsets);

void TALLIX_LAYOUT_FUNCTION(size_t* pOffsets) {
  static SharedListSnapshot snapshot;
  const char* pStart = (const char*)&snapshot;
  pOffsets[0] = sizeof snapshot;
  pOffsets[1] = (size_t)((const char*)&snapshot.header.nCharsPerText - pStart);
  pOffsets[2] = (size_t)((const char*)snapshot.lists[1].szTitle - pStart);
  pOffsets[3] = (size_t)((const char*)snapshot.lists[2].items[1].szText - pStart);
  pOffsets[4] = (size_t)((const char*)&snapshot.lists[6].items[9].nCount - pStart);
  pOffsets[5] = sizeof snapshot.lists[0].items[0].szText[0];
}

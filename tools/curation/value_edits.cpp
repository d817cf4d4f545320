#include "tools/curation/value_edits.h"

#include "stats/categories.h"
#include "stats/key_folding.h"
#include "tools/curation/ranked_places.h"

namespace tallix {

namespace {

bool IsCategory(int category) { return category >= 0 && category < kCategoryCount; }

// The list's entries of the value take its new text and keep their places.
void RetextListed(COrderedList& list, std::u16string_view oldText, const CSharedString& newText) {
  for (CountedValue& entry : list.m_entries) {
    if (KeysEqual(entry.strValue.View(), oldText)) entry.strValue = newText;
  }
}

}  // namespace

RenamePlan PlanRename(const CPlayDatabase& db, int category, std::u16string_view oldText,
                      std::u16string_view newText) {
  RenamePlan plan;
  if (!IsCategory(category)) {
    plan.refusal = EditRefusal::kNoSuchCategory;
    return plan;
  }
  const CountMap& map = db.m_maps[static_cast<size_t>(category)];
  const CountedValue* pFrom = map.Find(oldText);
  if (!pFrom) {
    plan.refusal = EditRefusal::kNoSuchValue;
  } else if (newText.empty()) {
    plan.refusal = EditRefusal::kNewTextEmpty;
  } else if (newText.size() > kMaxValueLength) {
    plan.refusal = EditRefusal::kNewTextTooLong;
  }
  if (plan.refusal != EditRefusal::kNone) return plan;
  plan.from = *pFrom;
  plan.strNewText = std::u16string(newText);
  plan.nCountAfter = pFrom->nCount;
  if (KeysEqual(pFrom->strValue.View(), newText)) {
    plan.kind = RenameKind::kCaseFix;
  } else if (const CountedValue* pInto = map.Find(newText)) {
    plan.kind = RenameKind::kMerge;
    plan.into = *pInto;
    const int64_t sum = int64_t{pInto->nCount} + pFrom->nCount;
    plan.nCountAfter = static_cast<int32_t>(sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : sum);
  } else {
    plan.kind = RenameKind::kNewName;
  }
  return plan;
}

RenamePlan RenameValue(CPlayDatabase& db, int category, std::u16string_view oldText, std::u16string_view newText) {
  const RenamePlan plan = PlanRename(db, category, oldText, newText);
  if (plan.refusal != EditRefusal::kNone) return plan;
  CountMap& map = db.m_maps[static_cast<size_t>(category)];
  COrderedList& list = db.m_lists[static_cast<size_t>(category)];
  const CSharedString newValue(newText);
  switch (plan.kind) {
    case RenameKind::kCaseFix:
      map.SetEntry(newValue, plan.from.nCount);
      RetextListed(list, oldText, newValue);
      break;
    case RenameKind::kNewName:
      map.Remove(oldText);
      map.Add(newValue, map.HashOf(newText), plan.from.nCount);
      RetextListed(list, oldText, newValue);
      break;
    case RenameKind::kMerge: {
      map.Remove(oldText);
      list.Remove(oldText);
      const CountedValue& into = map.Add(plan.into.strValue, map.HashOf(newText), plan.from.nCount);
      PlaceChangedValue(list, into, plan.into.nCount);
      FillFreePlaces(list, map);
      break;
    }
  }
  db.m_bDirty = true;
  return plan;
}

RemoveResult RemoveValue(CPlayDatabase& db, int category, std::u16string_view text) {
  RemoveResult result;
  if (!IsCategory(category)) {
    result.refusal = EditRefusal::kNoSuchCategory;
    return result;
  }
  CountMap& map = db.m_maps[static_cast<size_t>(category)];
  const CountedValue* pValue = map.Find(text);
  if (!pValue) {
    result.refusal = EditRefusal::kNoSuchValue;
    return result;
  }
  result.removed = *pValue;
  map.Remove(text);
  COrderedList& list = db.m_lists[static_cast<size_t>(category)];
  list.Remove(text);
  FillFreePlaces(list, map);
  db.m_bDirty = true;
  return result;
}

}  // namespace tallix

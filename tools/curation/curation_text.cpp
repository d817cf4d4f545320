#include "tools/curation/curation_text.h"

#include "stats/categories.h"
#include "tools/formats/number_text.h"

namespace tallix {

namespace {

std::u16string Quoted(std::u16string_view text) {
  std::u16string quoted;
  quoted.reserve(text.size() + 2);
  quoted += u'"';
  quoted += text;
  quoted += u'"';
  return quoted;
}

std::u16string Plays(long long count) { return DecimalText(count) + (count == 1 ? u" play" : u" plays"); }

std::u16string CategoryName(int category) { return kCategories[static_cast<size_t>(category)].pszTitle; }

// `text` right-aligned in `width` units.
void AppendColumn(std::u16string& line, const std::u16string& text, size_t width) {
  line.append(text.size() < width ? width - text.size() : 1, u' ');
  line += text;
}

}  // namespace

std::u16string MergeSummaryText(const MergeSummary& summary) {
  constexpr size_t kNameWidth = 14;
  constexpr size_t kColumnWidth = 15;
  std::u16string text = u"Category";
  text.append(kNameWidth - 8, u' ');
  AppendColumn(text, u"Values added", kColumnWidth);
  AppendColumn(text, u"Values raised", kColumnWidth);
  AppendColumn(text, u"Plays added", kColumnWidth);
  text += u'\n';
  for (int c = 0; c < kCategoryCount; ++c) {
    const CategoryMerge& merge = summary[static_cast<size_t>(c)];
    const std::u16string name = CategoryName(c);
    text += name;
    text.append(kNameWidth - name.size(), u' ');
    AppendColumn(text, DecimalText(merge.nValuesAdded), kColumnWidth);
    AppendColumn(text, DecimalText(merge.nValuesRaised), kColumnWidth);
    AppendColumn(text, DecimalText(merge.nPlaysAdded), kColumnWidth);
    text += u'\n';
  }
  return text;
}

std::u16string RenameText(const RenamePlan& plan, int category) {
  const std::u16string from = Quoted(plan.from.strValue.View());
  std::u16string text = CategoryName(category) + u": ";
  switch (plan.kind) {
    case RenameKind::kCaseFix:
      return text + from + u" (" + Plays(plan.from.nCount) + u") is written " + Quoted(plan.strNewText) + u".";
    case RenameKind::kNewName:
      return text + from + u" (" + Plays(plan.from.nCount) + u") is renamed " + Quoted(plan.strNewText) + u".";
    case RenameKind::kMerge:
      return text + from + u" (" + Plays(plan.from.nCount) + u") merges into " + Quoted(plan.into.strValue.View()) +
             u" (" + Plays(plan.into.nCount) + u"), which then has " + Plays(plan.nCountAfter) + u".";
  }
  return text;
}

std::u16string RemoveText(const RemoveResult& result, int category) {
  return CategoryName(category) + u": " + Quoted(result.removed.strValue.View()) + u" is removed with its " +
         Plays(result.removed.nCount) + u".";
}

std::u16string RefusalText(EditRefusal refusal, int category, std::u16string_view text) {
  switch (refusal) {
    case EditRefusal::kNone: break;
    case EditRefusal::kNoSuchCategory: return u"there is no such category";
    case EditRefusal::kNoSuchValue:
      return CategoryName(category) + u" has no value " + Quoted(text) + u" (A to Z match in either case)";
    case EditRefusal::kNewTextEmpty: return u"the new text is empty";
    case EditRefusal::kNewTextTooLong:
      return u"the new text is longer than " + DecimalText(static_cast<long long>(kMaxValueLength)) +
             u" characters, which is as long as a value can be";
  }
  return {};
}

std::u16string RefusalSentence(EditRefusal refusal, int category, std::u16string_view text) {
  std::u16string sentence = RefusalText(refusal, category, text);
  // The texts start with a lowercase letter of A to Z, or a category's name.
  if (!sentence.empty() && sentence[0] >= u'a' && sentence[0] <= u'z') {
    sentence[0] = static_cast<char16_t>(sentence[0] - u'a' + u'A');
  }
  return sentence + u".";
}

}  // namespace tallix

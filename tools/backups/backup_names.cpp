#include "tools/backups/backup_names.h"

#include <algorithm>
#include <tuple>

namespace tallix {

namespace {

constexpr std::u16string_view kPrefix = u"TallixDB-";
constexpr std::u16string_view kExtension = u".dat";

void AppendDigits(std::u16string& text, int value, int width) {
  std::u16string digits;
  for (int i = 0; i < width || value > 0; ++i, value /= 10) digits.insert(digits.begin(), static_cast<char16_t>(u'0' + value % 10));
  text += digits;
}

char16_t Folded(char16_t unit) { return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + 32) : unit; }

bool StartsFolded(std::u16string_view text, std::u16string_view start) {
  if (text.size() < start.size()) return false;
  for (size_t i = 0; i < start.size(); ++i) {
    if (Folded(text[i]) != Folded(start[i])) return false;
  }
  return true;
}

// `count` digits at `text`'s start, taken off it.
std::optional<int> TakeNumber(std::u16string_view& text, size_t count) {
  if (text.size() < count) return std::nullopt;
  int value = 0;
  for (size_t i = 0; i < count; ++i) {
    if (text[i] < u'0' || text[i] > u'9') return std::nullopt;
    value = value * 10 + (text[i] - u'0');
  }
  text.remove_prefix(count);
  return value;
}

auto Order(const BackupName& name) {
  const BackupTime& t = name.time;
  return std::make_tuple(t.nYear, t.nMonth, t.nDay, t.nHour, t.nMinute, t.nSecond, name.nNumber);
}

}  // namespace

std::u16string BackupFileName(const BackupTime& time, int number) {
  std::u16string name(kPrefix);
  AppendDigits(name, time.nYear, 4);
  AppendDigits(name, time.nMonth, 2);
  AppendDigits(name, time.nDay, 2);
  name += u'-';
  AppendDigits(name, time.nHour, 2);
  AppendDigits(name, time.nMinute, 2);
  AppendDigits(name, time.nSecond, 2);
  if (number > 1) {
    name += u'-';
    AppendDigits(name, number, 1);
  }
  name += kExtension;
  return name;
}

std::optional<BackupName> ParseBackupFileName(std::u16string_view name) {
  if (!StartsFolded(name, kPrefix)) return std::nullopt;
  name.remove_prefix(kPrefix.size());
  BackupName backup;
  BackupTime& t = backup.time;
  const auto year = TakeNumber(name, 4), month = TakeNumber(name, 2), day = TakeNumber(name, 2);
  if (!year || !month || !day || name.empty() || name[0] != u'-') return std::nullopt;
  name.remove_prefix(1);
  const auto hour = TakeNumber(name, 2), minute = TakeNumber(name, 2), second = TakeNumber(name, 2);
  if (!hour || !minute || !second) return std::nullopt;
  t = {*year, *month, *day, *hour, *minute, *second};
  if (!name.empty() && name[0] == u'-') {
    name.remove_prefix(1);
    size_t digits = 0;
    while (digits < name.size() && digits < 9 && name[digits] >= u'0' && name[digits] <= u'9') ++digits;
    const auto number = digits != 0 && name[0] != u'0' ? TakeNumber(name, digits) : std::nullopt;
    if (!number || *number < 2) return std::nullopt;
    backup.nNumber = *number;
  }
  if (name.size() != kExtension.size() || !StartsFolded(name, kExtension)) return std::nullopt;
  return backup;
}

bool IsNewer(const BackupName& a, const BackupName& b) noexcept { return Order(a) > Order(b); }

std::u16string FreeBackupName(const BackupTime& time, const std::vector<std::u16string>& existing) {
  for (int number = 1;; ++number) {
    const std::u16string name = BackupFileName(time, number);
    const bool bTaken = std::any_of(existing.begin(), existing.end(), [&](const std::u16string& other) {
      return other.size() == name.size() && StartsFolded(other, name);
    });
    if (!bTaken) return name;
  }
}

std::vector<std::u16string> NewestFirst(const std::vector<std::u16string>& names) {
  std::vector<std::pair<BackupName, std::u16string>> backups;
  for (const std::u16string& name : names) {
    if (const std::optional<BackupName> parsed = ParseBackupFileName(name)) backups.emplace_back(*parsed, name);
  }
  std::stable_sort(backups.begin(), backups.end(),
                   [](const auto& a, const auto& b) { return IsNewer(a.first, b.first); });
  std::vector<std::u16string> sorted;
  for (auto& backup : backups) sorted.push_back(std::move(backup.second));
  return sorted;
}

std::vector<std::u16string> BackupsBeyond(const std::vector<std::u16string>& names, std::u16string_view made,
                                          size_t kept) {
  std::vector<std::u16string> others = NewestFirst(names);
  others.erase(std::remove(others.begin(), others.end(), made), others.end());
  const size_t keptOthers = kept == 0 ? 0 : kept - 1;
  if (others.size() <= keptOthers) return {};
  return std::vector<std::u16string>(others.begin() + static_cast<std::ptrdiff_t>(keptOthers), others.end());
}

std::u16string BackupTimeText(const BackupTime& time) {
  std::u16string text;
  AppendDigits(text, time.nYear, 4);
  text += u'-';
  AppendDigits(text, time.nMonth, 2);
  text += u'-';
  AppendDigits(text, time.nDay, 2);
  text += u' ';
  AppendDigits(text, time.nHour, 2);
  text += u':';
  AppendDigits(text, time.nMinute, 2);
  text += u':';
  AppendDigits(text, time.nSecond, 2);
  text += u" UTC";
  return text;
}

}  // namespace tallix

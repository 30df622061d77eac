/*
 * Keeps a fixed number of recent paths, newest first, and copies them to and from the profile. An
 * empty string marks a free slot, so the vector never changes its length after construction.
 * ReadList and WriteList share the value names made by EntryName; Add and Remove only change
 * memory until WriteList is called.
 */
#include "platform/winui/recent_file_list.h"

#include <cstdio>

namespace winui {

bool EqualNoCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // Only A to Z are folded, whatever the locale; other bytes must match exactly.
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

RecentFileList::RecentFileList(int first_index, std::string section, std::string entry_format, int size,
                               int display_length)
    : first_index_(first_index),
      section_(std::move(section)),
      format_(std::move(entry_format)),
      display_length_(display_length),
      entries_(static_cast<size_t>(size > 0 ? size : 0)) {}

std::string RecentFileList::EntryName(int i) const {
  // The format takes one integer ("file%d"); it comes from code, never from data.
  char buf[64];
  // Value names count from 1: index 0 with "file%d" gives "file1".
  std::snprintf(buf, sizeof buf, format_.c_str(), i + 1);
  return buf;
}

void RecentFileList::ReadList(const Profile& profile) {
  for (int i = 0; i < size(); ++i) entries_[static_cast<size_t>(i)] = profile.GetString(section_, EntryName(i));
}

void RecentFileList::WriteList(const Profile& profile) const {
  for (int i = 0; i < size(); ++i) {
    const std::string& e = entries_[static_cast<size_t>(i)];
    if (e.empty()) {
      profile.DeleteEntry(section_, EntryName(i));
    } else {
      profile.WriteString(section_, EntryName(i), e);
    }
  }
}

void RecentFileList::Add(const std::string& path) {
  if (path.empty() || entries_.empty()) return;
  size_t at = entries_.size() - 1;  // dropped when the path is new
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (EqualNoCase(entries_[i], path)) {
      at = i;
      break;
    }
  }
  // Closes the gap at `at` and frees slot 0. From a, b, c, adding b gives b, a, c; adding d gives
  // d, a, b.
  for (size_t i = at; i > 0; --i) entries_[i] = std::move(entries_[i - 1]);
  entries_[0] = path;
}

void RecentFileList::Remove(int index) {
  if (index < 0 || index >= size()) return;
  entries_.erase(entries_.begin() + index);
  // The added empty slot keeps size() at the configured count.
  entries_.emplace_back();
}

std::string RecentFileList::DisplayName(int i) const {
  if (i < 0 || i >= size()) return {};
  const std::string& p = entries_[static_cast<size_t>(i)];
  const size_t max = static_cast<size_t>(display_length_ > 0 ? display_length_ : 0);
  if (p.size() <= max) return p;
  // With a display length of 10, "C:\docs\a.txt" (13 characters) is shown as "a.txt".
  const size_t slash = p.find_last_of("\\/");
  const std::string name = slash == std::string::npos ? p : p.substr(slash + 1);
  return name.size() <= max ? name : name.substr(0, max);
}

}  // namespace winui

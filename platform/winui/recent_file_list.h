// The most-recently-used file list kept in the application profile: entries
// are REG_SZ values of one section named by `entry_format` with 1..size
// ("file1" .. "file10"); the first entry is the most recent.
#pragma once

#include <string>
#include <vector>

#include "platform/winui/profile.h"

namespace winui {

class RecentFileList {
 public:
  // first_index: offset of the first menu command; display_length: longest
  // display name.
  RecentFileList(int first_index, std::string section, std::string entry_format, int size, int display_length);

  void ReadList(const Profile& profile);
  // Writes every entry; empty entries remove their value.
  void WriteList(const Profile& profile) const;

  // Puts `path` first; an entry equal to it without regard to ASCII case is
  // moved rather than repeated. Empty paths are ignored.
  void Add(const std::string& path);
  void Remove(int index);

  int size() const { return static_cast<int>(entries_.size()); }
  const std::string& operator[](int i) const { return entries_[static_cast<size_t>(i)]; }
  int first_index() const { return first_index_; }
  std::string EntryName(int i) const;  // value name of entry i (0-based)
  // The entry shortened for a menu: the whole path when it fits the display
  // length, else the file name when that fits, else the file name cut to the
  // display length.
  std::string DisplayName(int i) const;

 private:
  int first_index_;
  std::string section_, format_;
  int display_length_;
  std::vector<std::string> entries_;
};

// ASCII case folding compare of two byte strings.
bool EqualNoCase(const std::string& a, const std::string& b);

}  // namespace winui

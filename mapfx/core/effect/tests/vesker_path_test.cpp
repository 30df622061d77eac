/*
 * Runs Resolve against a fake file system, a set of two paths whose lookups are counted. That lets
 * the test check both the rewritten buffer and how often existence was asked, without touching a
 * disk.
 */
#include "mapfx/core/effect/vesker_path.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

namespace {

TEST(VeskerPath, ResolvesTheFolderMacroAndMovedFiles) {
  std::set<std::string> files = {"c:\\prog\\vedazaz\\veskers\\set1\\b.jpg", "e:\\mine\\a.bmp"};
  int asked = 0;
  auto exists = [&](const std::string& p) {
    ++asked;
    return files.count(p) > 0;
  };
  // The first row expands although the file is not in the set. Of the two moved files, b.jpg is in
  // the set and gets its new path, while c.jpg is not and stays as stored. In the last row the
  // hint wins because the names differ only in case.
  struct Case {
    std::string folder, path, hint, result;
  } cases[] = {
      {"c:\\prog\\vedazaz", "<RAVodira>\\veskers\\a.bmp", "", "c:\\prog\\vedazaz\\veskers\\a.bmp"},
      {"", "<RAVodira>\\veskers\\a.bmp", "", ""},
      {"c:\\prog\\vedazaz", "d:\\old\\vuriroz\\vedazaz\\veskers\\set1\\b.jpg", "",
       "c:\\prog\\vedazaz\\veskers\\set1\\b.jpg"},
      {"c:\\prog\\vedazaz", "d:\\old\\vuriroz\\vedazaz\\veskers\\set1\\c.jpg", "",
       "d:\\old\\vuriroz\\vedazaz\\veskers\\set1\\c.jpg"},
      {"c:\\prog\\vedazaz", "<RAVodira>\\veskers\\A.bmp", "e:\\mine\\a.bmp", "e:\\mine\\a.bmp"},
  };
  // A new resolver for each row keeps a remembered result from answering the next one.
  for (const auto& c : cases) {
    CFxVeskerPath r(c.folder, exists);
    char buf[262] = {};
    std::strcpy(buf, c.path.c_str());
    r.Resolve(buf, c.hint.c_str());
    EXPECT_EQ(std::string(buf), c.result) << c.path;
  }
  // Remembered: the same request asks the file system no more.
  CFxVeskerPath r("c:\\prog\\vedazaz", exists);
  char buf[262] = "d:\\old\\vuriroz\\vedazaz\\veskers\\set1\\b.jpg";
  r.Resolve(buf, "");
  const int before = asked;
  // Only the case differs, and requests are compared in lower case.
  std::strcpy(buf, "D:\\OLD\\vuriroz\\vedazaz\\veskers\\set1\\b.jpg");
  r.Resolve(buf, "");
  EXPECT_EQ(asked, before);
  EXPECT_STREQ(buf, "c:\\prog\\vedazaz\\veskers\\set1\\b.jpg");
  // A result that does not fit leaves the buffer as it was.
  CFxVeskerPath longer(std::string(290, 'x'), exists);
  char shortPath[262] = "<RAVodira>\\a.bmp";
  longer.Resolve(shortPath, "");
  EXPECT_STREQ(shortPath, "<RAVodira>\\a.bmp");
  r.Resolve(nullptr, "");
}

}  // namespace

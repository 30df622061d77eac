/*
 * Holds the library's byte encoding to literal streams and checks how reading answers damaged
 * data. Small builders spell out the expected bytes, so the writer is measured against them and
 * not only against its own reader. The Archive tests work on ArchiveWriter and ArchiveReader
 * directly, while the LibraryFile tests go through WriteLibrary and ReadLibrary in the current and
 * older formats. Several of them share SmallLibrary, so a change to that sample also changes the
 * bytes spelled out in the format tests.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "veskerlib/archive.h"
#include "veskerlib/library_file.h"

namespace veskerlib {
namespace {

using Bytes = std::vector<uint8_t>;

// In a call, a bare {5} is a Bytes holding the single byte 5, not five zero bytes; the tests use
// it as a string's length prefix.
Bytes Concat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}
Bytes Text(std::string_view s) { return Bytes(s.begin(), s.end()); }
// Low byte first, as in Dword: 0x8003 becomes 03 80.
Bytes Word(uint16_t v) { return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)}; }
Bytes Dword(uint32_t v) {
  return {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v >> 16),
          static_cast<uint8_t>(v >> 24)};
}

// A length takes one byte up to 254, then 0xFF and a word up to 0xFFFD, then 0xFF, 0xFFFF and a
// double word. 0xFFFE already needs the longest form, because that word is reserved;
// MalformedInputsFail expects BadString for it. 70000 is 0x11170, hence 70 11 01 00.
TEST(Archive, StringLengthForms) {
  struct Case {
    size_t length;
    Bytes prefix;
  } cases[] = {
      {0, {0x00}},
      {254, {0xFE}},
      {255, {0xFF, 0xFF, 0x00}},
      {0xFFFD, {0xFF, 0xFD, 0xFF}},
      {0xFFFE, {0xFF, 0xFF, 0xFF, 0xFE, 0xFF, 0x00, 0x00}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    const std::string s(c.length, 'x');
    ArchiveWriter w;
    w.String(s);
    const Bytes& out = w.bytes();
    // An assertion, since the iterator range below needs at least the prefix's bytes in out.
    ASSERT_EQ(out.size(), c.prefix.size() + c.length) << c.length;
    EXPECT_EQ(Bytes(out.begin(), out.begin() + c.prefix.size()), c.prefix) << c.length;
    ArchiveReader r(out, {});
    EXPECT_EQ(r.String(), s);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
  }
}

// Counts have no one-byte form: a word serves up to 0xFFFE, and 0xFFFF announces a double word.
// Unlike in a string length, 0xFFFE is an ordinary value here.
TEST(Archive, CountForms) {
  struct Case {
    size_t n;
    Bytes bytes;
  } cases[] = {
      {0, {0x00, 0x00}},
      {0xFFFE, {0xFE, 0xFF}},
      {0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00}},
      {70000, {0xFF, 0xFF, 0x70, 0x11, 0x01, 0x00}},
  };
  for (const Case& c : cases) {
    ArchiveWriter w;
    w.Count(c.n);
    EXPECT_EQ(w.bytes(), c.bytes) << c.n;
    ArchiveReader r(w.bytes(), {});
    EXPECT_EQ(r.Count(0), c.n);
    EXPECT_TRUE(r.ok());
  }
}

// Two folders, the first with two entries, the second empty.
LibraryBody SmallLibrary() {
  // The lengths of these strings reappear as prefixes in the expected bytes: 5 for both folder
  // names, 10 for each entry path.
  LibraryBody b;
  b.flags = 1;
  b.reverse_preview = 0;
  b.toolbar = 3;
  b.left_pane_width = 180;
  b.folder_name = "Wipes";
  b.hidden_size_mask = 0x11;
  CPageData wipes;
  wipes.name = "Wipes";
  wipes.path = "C:\\V";
  wipes.tree_state = 0x20;
  wipes.entries = {{"C:\\V\\a.vkg", 0x004000}, {"C:\\V\\b.bmp", 0x0000FF}};
  CPageData mine;
  // path, tree state and entries stay at their defaults, which puts an empty list and an empty
  // string into the stream.
  mine.name = " Mine";
  b.folders = {wipes, mine};
  return b;
}

TEST(LibraryFile, CurrentFormatBytes) {
  // Classes and objects draw their indices from one sequence. The first use of a class writes
  // 0xFFFF, schema, name length and name; later uses write 0x8000 plus the class index. A folder's
  // entries are written before its own name, path and tree state, which is why they take 3 to 5
  // and the second folder takes 6.
  const Bytes expected = Concat({
      Dword(1), Dword(0), Dword(1), Dword(0), Dword(3), Dword(1), Dword(1), Dword(180),  //
      {5}, Text("Wipes"), Dword(0x11),                                                    //
      Word(2),                                                                            // folders
      Word(0xFFFF), Word(0), Word(9), Text("CPageData"),                                  // class 1, object 2
      Word(2),                                                                            // entries
      Word(0xFFFF), Word(0), Word(11), Text("CVeskerData"),                               // class 3, object 4
      {10}, Text("C:\\V\\a.vkg"), Dword(0x004000),                                        //
      Word(0x8003),                                                                       // object 5
      {10}, Text("C:\\V\\b.bmp"), Dword(0x0000FF),                                        //
      {5}, Text("Wipes"), {4}, Text("C:\\V"), Dword(0x20),                                //
      Word(0x8001),                                                                       // object 6
      Word(0), {5}, Text(" Mine"), {0}, Dword(0),                                         //
  });
  EXPECT_EQ(WriteLibrary(SmallLibrary(), LibraryFormat::Current), expected);

  LibraryBody back;
  ASSERT_EQ(ReadLibrary(expected, LibraryFormat::Current, back), ArchiveError::None);
  // Writing the result again compares every stored field at once, including those not checked by
  // name below.
  EXPECT_EQ(WriteLibrary(back, LibraryFormat::Current), expected);
  EXPECT_EQ(back.toolbar, 3u);
  EXPECT_EQ(back.folders[0].entries[1].colour, 0x0000FFu);
}

TEST(LibraryFile, OlderFormatHasNoToolbarMaskOrColours) {
  const Bytes bytes = WriteLibrary(SmallLibrary(), LibraryFormat::Older);
  // Against the current format, the double word 3 for the toolbar is gone, and the folder count
  // follows the name directly, without the mask.
  const Bytes head = Concat({Dword(1), Dword(0), Dword(1), Dword(0), Dword(1), Dword(1), Dword(180), {5},
                             Text("Wipes"), Word(2)});
  ASSERT_GT(bytes.size(), head.size());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + head.size()), head);

  LibraryBody back;
  ASSERT_EQ(ReadLibrary(bytes, LibraryFormat::Older, back), ArchiveError::None);
  // The sample has toolbar 3 and mask 0x11; as the older format does not carry them, the reader
  // fills in 1 and 0.
  EXPECT_EQ(back.toolbar, 1u);
  EXPECT_EQ(back.hidden_size_mask, 0u);
  ASSERT_EQ(back.folders.size(), 2u);
  for (const CVeskerData& e : back.folders[0].entries) EXPECT_EQ(e.colour, kOlderFormatColour);
  EXPECT_EQ(back.folders[0].entries[1].path, "C:\\V\\b.bmp");
}

TEST(LibraryFile, SeventyThousandEntriesUseTheLongCount) {
  LibraryBody b;
  CPageData f;
  // Object indices run past 0x7FFF here, yet the entry class has index 3, so each later entry
  // still refers to it in one word.
  f.entries.resize(70000, CVeskerData{"p", 1});
  b.folders = {f};
  const Bytes bytes = WriteLibrary(b, LibraryFormat::Current);
  // body head (37 bytes), folder count, CPageData class (15), then the entry count
  const size_t at = 37 + 2 + 15;
  // The 37 bytes are 8 double words, one byte for the empty name and 4 for the mask. The 15 are
  // three words and the 9 letters of the class name, so the count starts at 54.
  EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 6), Concat({Word(0xFFFF), Dword(70000)}));
  LibraryBody back;
  ASSERT_EQ(ReadLibrary(bytes, LibraryFormat::Current, back), ArchiveError::None);
  EXPECT_EQ(back.folders[0].entries.size(), 70000u);
}

// The one-word form cannot hold index 0x7FFF, since 0x8000 + 0x7FFF is 0xFFFF, the mark of a new
// class. Larger indices do not fit either, so the long form is the word 0x7FFF and a double word
// with the top bit set: 0x80008000 for B.
TEST(Archive, ClassIndexFromOx7FFFUsesTheLongReference) {
  constexpr ArchiveClass kA{"A", 0}, kB{"B", 0};
  ArchiveWriter w;
  // A takes index 1, its objects 2..0x7FFF; B then takes 0x8000.
  w.ObjectList(kA, 0x7FFE, [](size_t) {});
  w.ObjectList(kB, 2, [](size_t) {});
  const Bytes& out = w.bytes();
  const Bytes tail = Concat({Word(2), Word(0xFFFF), Word(0), Word(1), Text("B"), Word(0x7FFF), Dword(0x80008000)});
  ASSERT_GT(out.size(), tail.size());
  EXPECT_EQ(Bytes(out.end() - tail.size(), out.end()), tail);
  // the second A object refers to index 1 in one word
  EXPECT_EQ(Bytes(out.begin() + 9, out.begin() + 11), Word(0x8001));

  const ArchiveClass table[] = {kA, kB};
  // The position in this table is the number given to ObjectList: 0 for A, 1 for B. Both lists
  // need the same reader, because B's index continues from A's objects.
  ArchiveReader r(out, table);
  int as = 0, bs = 0;
  EXPECT_TRUE(r.ObjectList(0, [&](uint32_t) { ++as; }));
  EXPECT_TRUE(r.ObjectList(1, [&](uint32_t) { ++bs; }));
  EXPECT_EQ(as, 0x7FFE);
  EXPECT_EQ(bs, 2);
  EXPECT_EQ(r.remaining(), 0u);
}

TEST(LibraryFile, EveryTruncationFailsCleanly) {
  const Bytes good = WriteLibrary(SmallLibrary(), LibraryFormat::Current);
  for (size_t n = 0; n < good.size(); ++n) {
    // Starts out filled, so the check for empty folders shows that a failed read does not leave
    // old contents behind.
    LibraryBody out = SmallLibrary();
    // a cut inside a list leaves its count larger than the bytes can hold
    const ArchiveError e = ReadLibrary(std::span(good.data(), n), LibraryFormat::Current, out);
    EXPECT_TRUE(e == ArchiveError::Truncated || e == ArchiveError::BadCount) << n;
    EXPECT_TRUE(out.folders.empty());
  }
}

TEST(LibraryFile, MalformedInputsFail) {
  // A complete 37-byte body head with zero fields and an empty name, so each case's bytes begin at
  // the folder count.
  const Bytes head = Concat({Dword(0), Dword(0), Dword(0), Dword(0), Dword(0), Dword(0), Dword(0), Dword(0), {0},
                             Dword(0)});
  // Defines the folder class as index 1 and opens the first folder as object 2. With Word(0) for
  // no entries and folder_tail it makes one whole folder, so the bytes after that are read as the
  // second folder's class reference. 0x8005 then names an index not yet given out, and 0x8002
  // names the folder itself instead of a class.
  const Bytes page = Concat({Word(0xFFFF), Word(0), Word(9), Text("CPageData")});
  const Bytes folder_tail = Concat({{0}, {0}, Dword(0)});
  struct Case {
    const char* what;
    Bytes body;
    ArchiveError error;
  } cases[] = {
      {"wrong class name", Concat({Word(1), Word(0xFFFF), Word(0), Word(9), Text("CPageDatX")}),
       ArchiveError::UnknownClass},
      {"bad schema", Concat({Word(1), Word(0xFFFF), Word(1), Word(9), Text("CPageData")}), ArchiveError::BadSchema},
      {"entry class where a folder belongs", Concat({Word(1), Word(0xFFFF), Word(0), Word(11), Text("CVeskerData")}),
       ArchiveError::WrongClass},
      {"reference to an undefined index", Concat({Word(2), page, Word(0), folder_tail, Word(0x8005)}),
       ArchiveError::BadReference},
      {"reference to an object index", Concat({Word(2), page, Word(0), folder_tail, Word(0x8002)}),
       ArchiveError::BadReference},
      {"object back-reference", Concat({Word(2), page, Word(0), folder_tail, Word(0x0002)}),
       ArchiveError::BadReference},
      {"null object", Concat({Word(1), Word(0x0000)}), ArchiveError::BadReference},
      {"long reference without the class bit", Concat({Word(2), page, Word(0), folder_tail, Word(0x7FFF), Dword(1)}),
       ArchiveError::BadReference},
      {"long reference to index 0", Concat({Word(1), Word(0x7FFF), Dword(0x80000000)}), ArchiveError::BadReference},
      {"huge count", Concat({Word(0xFFFF), Dword(0xFFFFFFFF), page}), ArchiveError::BadCount},
      {"huge string", Concat({Word(1), page, Word(0), {0xFF}, Word(0xFFFF), Dword(0xFFFFFFF0)}),
       ArchiveError::Truncated},
      {"reserved string length", Concat({Word(1), page, Word(0), {0xFF}, Word(0xFFFE)}), ArchiveError::BadString},
      {"huge class name", Concat({Word(1), Word(0xFFFF), Word(0), Word(0xFFFF)}), ArchiveError::Truncated},
  };
  for (const Case& c : cases) {
    LibraryBody out;
    EXPECT_EQ(ReadLibrary(Concat({head, c.body}), LibraryFormat::Current, out), c.error) << c.what;
  }
}

}  // namespace
}  // namespace veskerlib

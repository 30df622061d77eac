/*
 * Checks the link's logic without a real program or window. The first tests call the quoting and
 * record functions directly with tables of input and expected result. The session tests drive a
 * LinkSession against FakeLinkSystem, where windows 10 to 19 count as the program's while it runs,
 * and then compare the notices, the running reports and the calls the fake has noted. A session
 * test has to start the program before it sends records, since an idle session ignores them.
 */
#include "mapfx/editor/link/link_core.h"

#include "mapfx/editor/link/tests/fake_link_system.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fxlink {
namespace {

// Whether a final backslash is doubled depends on the quotes around it: "C:\dir with blank\" needs
// quotes, so its last backslash would otherwise escape the closing one, while "C:\no\blank\" needs
// none and passes through unchanged.
TEST(LinkCommandLine, QuotesByTheSplittingRules) {
  struct Case {
    const char* arg;
    const char* quoted;
  } cases[] = {
      {"plain", "plain"},
      {"", "\"\""},
      {"C:\\Program Files\\Zadure.exe", "\"C:\\Program Files\\Zadure.exe\""},
      {"a\tb", "\"a\tb\""},
      {"a\"b", "\"a\\\"b\""},
      {"a\\\"b", "\"a\\\\\\\"b\""},
      {"C:\\dir with blank\\", "\"C:\\dir with blank\\\\\""},
      {"C:\\no\\blank\\", "C:\\no\\blank\\"},
  };
  for (const Case& c : cases) EXPECT_EQ(QuoteArgument(c.arg), c.quoted) << c.arg;
}

// The vesker path is quoted even without a blank. Two backslashes inside a path stay two, as no
// quote follows them, while the one that ends a path becomes two. The bytes 0xC3 and 0xA9 pass
// because PathCanBePassed compares unsigned values; as negative chars they would fall below 0x20
// and be refused.
TEST(LinkCommandLine, KeepsTheVeskerFormAndRefusesQuotesAndControlCharacters) {
  struct Case {
    const char* path;
    const char* line;  // null: refused
  } cases[] = {
      {"C:\\Veskers\\A B\\wave.vkg", "\"C:\\My Tools\\Zadure.exe\" /exitp /vesker\"C:\\Veskers\\A B\\wave.vkg\""},
      {"", "\"C:\\My Tools\\Zadure.exe\" /exitp /vesker\"\""},
      {"C:\\ends\\in\\", "\"C:\\My Tools\\Zadure.exe\" /exitp /vesker\"C:\\ends\\in\\\\\""},
      {"C:\\a\\\\b.bmp", "\"C:\\My Tools\\Zadure.exe\" /exitp /vesker\"C:\\a\\\\b.bmp\""},
      {"C:\\caf\xc3\xa9.bmp", "\"C:\\My Tools\\Zadure.exe\" /exitp /vesker\"C:\\caf\xc3\xa9.bmp\""},
      {"C:\\a\".bmp\" /evil", nullptr},
      {"C:\\a\nb.bmp", nullptr},
      {"C:\\a\tb.bmp", nullptr},
      {"C:\\a\x1f" "b.bmp", nullptr},
      {"C:\\a\x7f" "b.bmp", nullptr},
  };
  for (const Case& c : cases) {
    const auto line = CommandLine("C:\\My Tools\\Zadure.exe", c.path);
    if (c.line) {
      ASSERT_TRUE(line) << c.path;
      EXPECT_EQ(*line, c.line);
    } else {
      EXPECT_FALSE(line) << c.path;
      EXPECT_FALSE(PathCanBePassed(c.path));
    }
  }
  // The path is acceptable here, so the refusal comes from the quote in the program's name, which
  // is held to the same check.
  EXPECT_FALSE(CommandLine("C:\\x\"y\\Zadure.exe", "a.bmp"));
  EXPECT_EQ(ProgramInFolder(""), "");
  EXPECT_EQ(ProgramInFolder("c:\\a b"), "c:\\a b\\Zadure.exe");
}

TEST(LinkRecord, PathRecordsNeedOneTo261BytesWithTheirTerminator) {
  // Larger than the biggest size in the table, 5000, so no case claims more bytes than the buffer
  // has.
  std::vector<char> data(6000, 'x');
  // The buffer is shared by the cases, so it is filled again first; the NUL of an earlier case
  // would otherwise end a later path too soon.
  auto with_nul_at = [&](size_t n) {
    std::fill(data.begin(), data.end(), 'x');
    data[n] = '\0';
    return data.data();
  };
  // The limits sit side by side: 261 bytes with the NUL at index 260 give the longest path, 260
  // characters, and 262 bytes are refused for their size. With 5 bytes and the NUL at index 5 the
  // terminator lies just past the record, so it does not count.
  struct Case {
    uint64_t code;
    uint32_t cb;
    long nul;  // index of the NUL in the data, -1 none, -2 null data
    bool taken;
    size_t path_length;
  } cases[] = {
      {1, 4, 3, true, 3},       {2, 4, 3, true, 3},        {1, 1, 0, true, 0},
      {2, 261, 260, true, 260}, {2, 261, 10, true, 10},    {1, 262, 261, false, 0},
      {1, 5000, 20, false, 0},  {1, 0, 0, false, 0},       {2, 5, -1, false, 0},
      {1, 5, 5, false, 0},      {2, 4, -2, false, 0},      {5, 4, 3, false, 0},
      {0xFFFFFFFF, 4, 3, false, 0}, {0x100000001ull, 4, 3, false, 0},
  };
  for (const Case& c : cases) {
    const void* p = c.nul == -2 ? nullptr : c.nul == -1 ? (std::fill(data.begin(), data.end(), 'x'), data.data())
                                                         : with_nul_at(static_cast<size_t>(c.nul));
    const auto r = ReadRecord(c.code, c.cb, p);
    ASSERT_EQ(r.has_value(), c.taken) << c.code << " " << c.cb << " " << c.nul;
    if (r) {
      EXPECT_EQ(r->code, c.code);
      EXPECT_EQ(r->path, std::string(c.path_length, 'x'));
    }
  }
}

TEST(LinkRecord, CodesWithoutPathIgnoreTheirData) {
  // Three bytes without a NUL, while one round claims 5000: for these codes ReadRecord has to
  // return before it looks at the data.
  const char junk[3] = {'a', 'b', 'c'};
  for (uint64_t code : {kCodeClosing, kCodeLeft, kCodeStarted}) {
    for (uint32_t cb : {0u, 3u, 5000u}) {
      const auto r = ReadRecord(code, cb, cb ? junk : nullptr);
      ASSERT_TRUE(r);
      EXPECT_EQ(r->code, code);
      EXPECT_EQ(r->path, "");
    }
  }
}

// Pairs a notice with a path, so one comparison of lists checks the numbers, the paths and their
// order.
struct Notice {
  int notice;
  std::string path;
  bool operator==(const Notice&) const = default;
};

// Joins a session to the fake system and records what its two sinks are told.
class LinkSessionTest : public testing::Test {
 protected:
  LinkSessionTest() {
    // Reads the path while the notice is being given, which shows that the session changes
    // current_ before it notifies.
    session.SetNoticeSink([this](int n) { notices.push_back({n, session.current_path()}); });
    session.SetRunningSink([this](bool r) { running.push_back(r); });
  }
  // The empty name and the missing file stand first, so a start through this helper also needs
  // StartLibrary to pass over them.
  int Start(const std::string& path) { return session.StartLibrary({"", "C:\\missing.exe", "C:\\p\\Zadure.exe"}, path); }
  // An empty path becomes a record with null data and size 0; otherwise the size counts the NUL as
  // well.
  bool Send(WindowId from, uint64_t code, const std::string& path = {}) {
    return session.OnCopyData(from, code, path.empty() ? 0 : static_cast<uint32_t>(path.size() + 1),
                              path.empty() ? nullptr : path.c_str());
  }

  // Stands before session, which keeps a reference to it: members are built in this order and
  // destroyed in reverse.
  FakeLinkSystem sys;
  LinkSession session{sys};
  std::vector<Notice> notices;
  std::vector<bool> running;
};

TEST_F(LinkSessionTest, StartsTheFirstProgramFoundOnce) {
  EXPECT_EQ(Start("C:\\v\\start.bmp"), 1);
  ASSERT_EQ(sys.starts.size(), 1u);
  EXPECT_EQ(sys.starts[0].program, "C:\\p\\Zadure.exe");
  // The program's name has no blank and stays unquoted; the vesker path is quoted all the same.
  EXPECT_EQ(sys.starts[0].line, "C:\\p\\Zadure.exe /exitp /vesker\"C:\\v\\start.bmp\"");
  EXPECT_TRUE(session.started());
  EXPECT_EQ(running, std::vector<bool>{true});
  // before the program has reported: nothing to show, no second copy
  EXPECT_EQ(Start("C:\\v\\other.bmp"), 1);
  EXPECT_TRUE(sys.shown.empty());
  EXPECT_TRUE(Send(11, kCodeStarted));
  EXPECT_EQ(Start("C:\\v\\other.bmp"), 1);
  EXPECT_EQ(sys.shown, std::vector<WindowId>{11});
  EXPECT_EQ(sys.starts.size(), 1u);
  // the path of a start that only shows is not taken
  EXPECT_EQ(session.current_path(), "C:\\v\\start.bmp");
}

TEST_F(LinkSessionTest, NothingStartsWithoutAProgramOrForAPathThatCannotBePassed) {
  EXPECT_EQ(session.StartLibrary({"", "C:\\missing.exe"}, "C:\\v\\a.bmp"), 0);
  EXPECT_EQ(session.current_path(), "C:\\v\\a.bmp");  // taken even so
  EXPECT_EQ(Start("C:\\v\\a\"b.bmp"), 0);
  EXPECT_EQ(Start("C:\\v\\a\rb.bmp"), 0);
  // The quote and the carriage return are caught while the command line is built, before the
  // system is asked to start anything.
  EXPECT_TRUE(sys.starts.empty());
  sys.refuse = true;
  EXPECT_EQ(Start("C:\\v\\a.bmp"), 0);
  EXPECT_FALSE(session.started());
  sys.refuse = false;  // a later click tries again
  EXPECT_EQ(Start("C:\\v\\a.bmp"), 1);
  // The fake notes a start before it refuses it, so the refused try and the good one make two,
  // while the running sink below hears of the good one alone.
  EXPECT_EQ(sys.starts.size(), 2u);
  EXPECT_EQ(running, std::vector<bool>{true});
}

TEST_F(LinkSessionTest, PreviewsThenLeavingRestoresThePathOfTheStart) {
  ASSERT_EQ(Start("C:\\v\\start.bmp"), 1);
  EXPECT_TRUE(Send(10, kCodeStarted));
  EXPECT_EQ(session.saved_path(), "C:\\v\\start.bmp");
  EXPECT_TRUE(Send(10, kCodePreview, "C:\\v\\a.bmp"));
  EXPECT_TRUE(Send(10, kCodePreview, "C:\\v\\gone.bmp"));  // missing: nothing
  EXPECT_TRUE(Send(10, kCodePreview, "C:\\v\\b.bmp"));
  EXPECT_TRUE(Send(10, kCodePreview, "C:\\v\\c.bmp"));
  // Sent from 12 where 10 reported the start: code 3 makes its sender the program window.
  EXPECT_TRUE(Send(12, kCodeLeft));
  EXPECT_EQ(session.program_window(), 12u);
  EXPECT_TRUE(Send(12, kCodeClosing));
  EXPECT_EQ(notices, (std::vector<Notice>{{0, "C:\\v\\a.bmp"},
                                          {0, "C:\\v\\b.bmp"},
                                          {0, "C:\\v\\c.bmp"},
                                          {1, "C:\\v\\start.bmp"},
                                          {2, "C:\\v\\start.bmp"}}));
  EXPECT_FALSE(session.started());
  EXPECT_EQ(session.program_window(), 0u);
  EXPECT_EQ(running, (std::vector<bool>{true, false}));
  // idle again: the next click starts afresh, and nothing goes to the old window
  EXPECT_FALSE(session.SendExit());
  EXPECT_TRUE(sys.exits.empty());
}

// An apply gives its notice whether or not the file is found, where a preview of a missing file
// stays silent. The first notice therefore carries the path of the start.
TEST_F(LinkSessionTest, ApplyNamingAMissingFileKeepsThePathAndStillNotifies) {
  ASSERT_EQ(Start("C:\\v\\start.bmp"), 1);
  Send(10, kCodeStarted);
  EXPECT_TRUE(Send(10, kCodeApply, "C:\\v\\deleted.bmp"));
  EXPECT_TRUE(Send(10, kCodeApply, "C:\\v\\b.bmp"));
  EXPECT_EQ(notices, (std::vector<Notice>{{1, "C:\\v\\start.bmp"}, {1, "C:\\v\\b.bmp"}}));
}

TEST_F(LinkSessionTest, HearsOnlyTheStartedProcessAndCheckedRecords) {
  const std::string a = "C:\\v\\a.bmp";
  // before any start, even from a window that will be the program's
  EXPECT_FALSE(Send(10, kCodePreview, a));
  ASSERT_EQ(Start("C:\\v\\start.bmp"), 1);
  EXPECT_FALSE(Send(20, kCodeStarted));  // another process
  EXPECT_FALSE(Send(0, kCodeStarted));
  EXPECT_EQ(session.program_window(), 0u);
  EXPECT_FALSE(Send(20, kCodePreview, a));
  EXPECT_FALSE(Send(20, kCodeClosing));
  EXPECT_TRUE(session.started());
  // From here the sender is a window of the program, so the records fail on their own: size 0,
  // size 5000, a size that leaves out the NUL, and the unknown code 7.
  EXPECT_FALSE(session.OnCopyData(10, kCodePreview, 0, a.c_str()));
  EXPECT_FALSE(session.OnCopyData(10, kCodeApply, 5000, a.c_str()));
  EXPECT_FALSE(session.OnCopyData(10, kCodeApply, static_cast<uint32_t>(a.size()), a.c_str()));
  EXPECT_FALSE(session.OnCopyData(10, 7, 0, nullptr));
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(session.current_path(), "C:\\v\\start.bmp");
}

TEST_F(LinkSessionTest, ClosingFromNoWindowIsHeardOnlyOnceTheProgramWindowIsGone) {
  EXPECT_FALSE(Send(0, kCodeClosing));
  ASSERT_EQ(Start("C:\\v\\start.bmp"), 1);
  EXPECT_FALSE(Send(0, kCodeClosing));  // no window reported yet
  Send(10, kCodeStarted);
  EXPECT_FALSE(Send(0, kCodeClosing));  // the window still stands
  // The exception for a record from no window covers code 0 alone, so code 3 is refused here and
  // the preview below is refused even with the window gone.
  EXPECT_FALSE(Send(0, kCodeLeft));
  sys.gone.insert(10);
  EXPECT_FALSE(Send(0, kCodePreview, "C:\\v\\a.bmp"));
  EXPECT_TRUE(Send(0, kCodeClosing));
  EXPECT_EQ(notices, (std::vector<Notice>{{2, "C:\\v\\start.bmp"}}));
  EXPECT_FALSE(session.started());
}

TEST_F(LinkSessionTest, ExitGoesOnceToTheCheckedWindow) {
  ASSERT_EQ(Start(""), 1);
  EXPECT_EQ(sys.starts[0].line, "C:\\p\\Zadure.exe /exitp /vesker\"\"");
  EXPECT_FALSE(session.SendExit());  // no window known yet
  Send(13, kCodeStarted);
  EXPECT_TRUE(session.SendExit());
  EXPECT_EQ(session.program_window(), 0u);
  EXPECT_FALSE(session.SendExit());
  EXPECT_EQ(sys.exits, std::vector<WindowId>{13});
  // a window that is no longer the program's is not sent anything
  Send(14, kCodeLeft);
  // Code 3 has just given the session window 14, so what stops this exit is the check that the
  // window is still the program's.
  sys.running = false;
  EXPECT_FALSE(session.SendExit());
  EXPECT_EQ(sys.exits, std::vector<WindowId>{13});
}

TEST_F(LinkSessionTest, AProgramThatEndedUnreportedLetsTheNextStartBeginAfresh) {
  ASSERT_EQ(Start("C:\\v\\a.bmp"), 1);
  Send(10, kCodeStarted);
  sys.running = false;  // killed: no code 0
  EXPECT_TRUE(session.started());
  EXPECT_EQ(Start("C:\\v\\b.bmp"), 1);
  EXPECT_EQ(sys.starts.size(), 2u);
  EXPECT_EQ(sys.starts[1].line, "C:\\p\\Zadure.exe /exitp /vesker\"C:\\v\\b.bmp\"");
  EXPECT_EQ(session.program_window(), 0u);
  EXPECT_TRUE(sys.shown.empty());
  // The false in the middle comes from StartLibrary, which returns to idle on finding the process
  // ended and then starts the new one.
  EXPECT_EQ(running, (std::vector<bool>{true, false, true}));
}

}  // namespace
}  // namespace fxlink

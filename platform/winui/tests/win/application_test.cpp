/*
 * Takes one Application through initialisation, paths, help and the message loop. TestApp counts
 * the virtual calls and records what ShellOpen receives, so no viewer is started. The loop ends by
 * itself because OnIdle posts a quit message.
 */
#include <gtest/gtest.h>

#include "platform/winui/application.h"

namespace winui {
namespace {

class TestApp : public Application {
 public:
  bool InitInstance() override {
    ++inits;
    SetRegistryKey("Vuriroz Software");
    return true;
  }
  int ExitInstance() override {
    ++exits;
    return 9;
  }
  void ShellOpen(const std::string& file, const std::string& folder) override {
    opened = file;
    opened_in = folder;
  }
  void OnIdle() override {
    ++idles;
    Application::OnIdle();
    PostQuitMessage(3);  // the loop ends once it has been idle
  }
  int inits = 0, exits = 0, idles = 0;
  std::string opened, opened_in;
};

TEST(Application, PathsProfileHelpAndLoop) {
  TestApp app;
  EXPECT_EQ(Application::Current(), &app);
  EXPECT_TRUE(app.EnsureInitialised());
  // The second call must succeed without running InitInstance again.
  EXPECT_TRUE(app.EnsureInitialised());
  EXPECT_EQ(app.inits, 1);

  const std::string path = app.ModulePath();
  ASSERT_GT(path.size(), 4u);
  EXPECT_EQ(app.ProfileName(), "winui_tests");
  // Drops the four characters of the extension, such as ".exe", before adding ".hlp".
  EXPECT_EQ(app.HelpFilePath(), path.substr(0, path.size() - 4) + ".hlp");
  EXPECT_EQ(app.profile().SectionPath("MRU"), "Software\\Vuriroz Software\\winui_tests\\MRU");

  app.WinHelp(0, HELP_FINDER);
  EXPECT_EQ(app.opened, app.ModuleFolder() + "\\help\\help.htm");
  EXPECT_EQ(app.opened_in, app.ModuleFolder() + "\\help");

  FrameWindow frame;
  ASSERT_TRUE(frame.Create("main", WS_OVERLAPPEDWINDOW, RECT{0, 0, 200, 100}));
  app.SetMainFrame(&frame);
  // Run returns the code given to PostQuitMessage, not the 9 from ExitInstance.
  EXPECT_EQ(app.Run(), 3);
  EXPECT_GE(app.idles, 1);
  EXPECT_EQ(app.exits, 1);
}

}  // namespace
}  // namespace winui
